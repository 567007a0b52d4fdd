#pragma once

#include <span>
#include <vector>

#include "scene/device.h"
#include "scene/drawing.h"

namespace u235 {

/// Device pixels around a step's bounds that its anti-aliased edges may still touch.
inline constexpr int kRepaintMarginPixels = 2;

/// The whole device pixels a step with these bounds (in twips) may touch: its bounds widened to
/// whole pixels, and the margin around them.
PixelRect inkArea(const Rect& bounds, DeviceScale scale);

/// Where two lists of steps paint differently, in device pixels: the ink areas of every step
/// that only one of them has, clipped to the device, each grown until it holds the whole ink
/// area of every step of `after` that it touches. Empty when they paint the same; the whole
/// device when a step that covers everything (the window's colour) changed. Both the clip of a
/// partial repaint and the choice of its steps (touches) derive from these areas, so the two
/// cannot disagree; and no area's edge cuts through a shape it repaints (the canvas and Qt
/// anti-alias a shape cut by a clip a little differently than a whole one, so a shape repainted
/// in part would not match the same shape painted whole).
std::vector<PixelRect> changedAreas(const std::vector<draw::Step>& before,
                                    const std::vector<draw::Step>& after, DeviceScale scale,
                                    const PixelRect& device);

/// The whole device pixels a picture fills: each edge of its box on the nearest pixel boundary.
/// A backend scales the picture once into exactly these and copies it 1:1, so that the smoothing
/// sees every source pixel and both backends fill the same pixels. The offset is where the scene's
/// origin lies on the device, in device pixels.
PixelRect picturePixels(const draw::DrawPicture& step, DeviceScale scale, double offsetX = 0,
                        double offsetY = 0);

/// Whether a step may paint a pixel of the areas: a partial repaint must carry out exactly the
/// steps for which this holds.
bool touches(const draw::Step& step, std::span<const PixelRect> areas, DeviceScale scale);

}  // namespace u235
