#pragma once

#include <vector>

#include "scene/device.h"
#include "scene/drawing.h"

namespace u235 {

/// One row of device pixels: [left, right) at row.
struct PixelSpan {
    int row = 0;
    int left = 0;
    int right = 0;
    friend constexpr bool operator==(const PixelSpan&, const PixelSpan&) = default;
};

/// The device pixels that a mask-pen stroke (round ends, not anti-aliased) covers: every pixel
/// whose centre lies within half the pen's width of the segment, row by row from the top. A
/// backend without raster operations ANDs the pen into exactly these pixels.
std::vector<PixelSpan> maskPenSpans(const draw::StrokeLine& line, DeviceScale scale);

}  // namespace u235
