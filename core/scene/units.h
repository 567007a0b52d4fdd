#pragma once

namespace u235 {

/// Twips per logical pixel: one twip is 1/1440 inch, and a logical pixel is 1/96 inch.
inline constexpr double kTwipsPerPixel = 15.0;

/// The window scale's horizontal unit in twips, held in single precision as the window holds it:
/// the designed client width of 14910 twips measures 12500 scene units.
inline constexpr float kTwipsPerSceneUnit = 14910.0f / 12500.0f;

/// The designed client area of the window, in twips.
inline constexpr double kClientWidthTwips = 14910.0;
inline constexpr double kClientHeightTwips = 11400.0;

/// A horizontal position or size that a handler gives in scene units, in twips.
constexpr double sceneUnitsToTwips(float units) {
    return static_cast<double>(units) * static_cast<double>(kTwipsPerSceneUnit);
}

/// Twips in the window's vertical unit: the identity, spelt out where a handler sets Top or Height.
constexpr double verticalUnitsToTwips(float units) {
    return static_cast<double>(units);
}

/// Twips per point of a font's size: a point is 1/72 inch.
inline constexpr double kTwipsPerPoint = 20.0;

/// Logical pixels per point: fonts are sized at 96 dpi, whatever the desktop's font DPI.
inline constexpr double kPixelsPerPoint = kTwipsPerPoint / kTwipsPerPixel;

/// Twips in logical pixels.
constexpr double twipsToPixels(double twips) {
    return twips / kTwipsPerPixel;
}

}  // namespace u235
