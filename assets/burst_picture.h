#pragma once

#include <QImage>
#include <QSize>

namespace u235 {

/// The resource path of the burst picture as committed, a JPEG.
inline constexpr const char* kBurstPicturePath = ":/pictures/burst.jpg";

/// The size the program carries the picture at, decoded at build time: half its own, which the
/// JPEG decoder produces directly. The window shows it at 125 x 129 logical pixels, so this stays
/// sharp up to a device pixel ratio of 4 while start-up and memory spare three quarters of the
/// pixels.
inline constexpr QSize kBurstDecodeSize{528, 524};

/// Decodes the JPEG as 8-bit grey, at its own size or at `size`; a null image when it cannot be
/// decoded.
QImage loadBurstPicture(QSize size = QSize());

}  // namespace u235
