#pragma once

#include <QImage>
#include <QSize>

namespace u235 {

/// The resource path of the burst picture as committed, a JPEG.
inline constexpr const char* kBurstPicturePath = ":/pictures/burst.jpg";

/// The committed picture's own size.
inline constexpr QSize kBurstPictureSize{1056, 1048};

/// The size the program carries the picture at, decoded at build time: the fraction of its own
/// that the build chose for the window and the page alike (assets/shared.cmake).
inline constexpr QSize kBurstDecodeSize{kBurstPictureSize.width() / U235_BURST_SCALE,
                                        kBurstPictureSize.height() / U235_BURST_SCALE};

/// Decodes the JPEG as 8-bit grey, at its own size or at `size`; a null image when it cannot be
/// decoded.
QImage loadBurstPicture(QSize size = QSize());

}  // namespace u235
