#pragma once

#include <QImage>

namespace u235 {

/// Pixel width of the burst picture.
inline constexpr int kBurstWidth = 1056;
/// Pixel height of the burst picture.
inline constexpr int kBurstHeight = 1048;
/// Resolution recorded in the burst picture, in dots per inch.
inline constexpr int kBurstDotsPerInch = 300;

/// Draws the burst picture (8-bit grey, 300 dpi recorded); the same pixels on every call.
/// Needs a QGuiApplication, since the lettering comes from the embedded bold face.
/// Returns a null image when the embedded face cannot be loaded.
QImage drawBurstPicture();

}  // namespace u235
