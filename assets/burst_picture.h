#pragma once

#include <QImage>

namespace u235 {

/// The resource path of the embedded burst picture.
inline constexpr const char* kBurstPicturePath = ":/pictures/burst.jpg";

/// Decodes the embedded burst picture as 8-bit grey; a null image when it cannot be decoded.
QImage loadBurstPicture();

}  // namespace u235
