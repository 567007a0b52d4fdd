#pragma once

#include <QImage>

namespace u235 {

/// The resource path of the burst picture as the program carries it: decoded at build time at
/// kBurstDecodeSize, in 8-bit grey, one row after the other.
inline constexpr const char* kEmbeddedBurstPath = ":/pictures/burst.grey";

/// The embedded burst picture, shown from the program file's own bytes without a copy; a null image
/// when the embedded pixels are missing, stored compressed or not of the picture's size.
QImage embeddedBurstPicture();

}  // namespace u235
