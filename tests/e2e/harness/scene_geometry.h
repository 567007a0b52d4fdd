#pragma once

// Where the window shows what, in pixels, worked out from the scene table's own numbers: twips
// (15 to a pixel), and scene units of 1.1928 twips for what a handler places horizontally. The
// tests compute their expectations from here, never from the program's code.

#include <algorithm>
#include <cmath>

#include "tests/e2e/harness/image.h"

namespace u235::geometry {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kTwipsPerSceneUnit = 1.1928;

constexpr double px(double twips) {
    return twips / kTwipsPerPixel;
}
constexpr double unitsToTwips(double units) {
    return units * kTwipsPerSceneUnit;
}

/// A rectangle in pixels (fractional, as the twips give it).
struct Box {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    /// The whole pixels at least margin pixels inside the box.
    PixelRect inner(int margin) const {
        const int x0 = static_cast<int>(std::ceil(x)) + margin;
        const int y0 = static_cast<int>(std::ceil(y)) + margin;
        const int x1 = static_cast<int>(std::floor(x + w)) - margin;
        const int y1 = static_cast<int>(std::floor(y + h)) - margin;
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

/// A box given in twips on both axes, as the scene table lists it.
constexpr Box twips(double left, double top, double width, double height) {
    return {px(left), px(top), px(width), px(height)};
}

struct Point {
    double x = 0;
    double y = 0;
};

/// A filled circle: the smaller side of its box (both in twips), centred in the box.
struct Disc {
    Point centre;
    double radius = 0;
};

constexpr Disc discInTwipsBox(double left, double top, double width, double height) {
    const double d = std::min(width, height);
    return {{px(left + width / 2), px(top + height / 2)}, px(d) / 2};
}

/// A shape whose Left and Width a handler set in scene units, Top and Height in twips.
constexpr Disc discInSceneUnits(double left, double top, double width, double height) {
    return discInTwipsBox(unitsToTwips(left), top, unitsToTwips(width), height);
}

/// A point at an angle (degrees, 0 = right, 90 = down) and a share of the radius from a disc's
/// centre: somewhere well inside it, away from the anti-aliased rim.
inline Point inside(const Disc& d, double degrees, double share = 0.6) {
    const double a = degrees * 3.14159265358979 / 180.0;
    return {d.centre.x + std::cos(a) * d.radius * share,
            d.centre.y + std::sin(a) * d.radius * share};
}

/// The midpoint of a line given in twips.
constexpr Point midpoint(double x1, double y1, double x2, double y2) {
    return {px((x1 + x2) / 2), px((y1 + y2) / 2)};
}

// The scene table ------------------------------------------------------------------------------

inline constexpr int kClientWidth = 994;   // 14910 twips
inline constexpr int kClientHeight = 760;  // 11400 twips

inline constexpr Box kCommand1 = twips(960, 9360, 1695, 855);
inline constexpr Box kCommand2 = twips(2760, 9360, 1815, 855);

// The teacher's status line, shown only while the run is paused or slowed.
inline constexpr Box kStatusLine = twips(120, 10980, 7200, 300);

inline constexpr Box kTitleText = twips(2280, 120, 9855, 615);     // the title (Label1)
inline constexpr Box kPhase1Text = twips(480, 3720, 3855, 975);    // the phase-1 text (Label4)
inline constexpr Box kPhase2Text = twips(8280, 4440, 4935, 1575);  // the phase-2 text (Label13)
// Closing text at Top 5000: its third and fourth lines, below the slow neutron's path and left of
// the lower-left arrow.
inline constexpr Box kClosingTextLines = twips(120, 5580, 4230, 480);
// Mass number: the part of "236" (20 pt, Left 4000 units, Top 4650) left of where "235"
// (Left 4225 units) starts, so ink there means the capture's caption.
inline constexpr Box kMassNumber236Only = {px(unitsToTwips(4000)), px(4650),
                                           px(unitsToTwips(4225)) - px(unitsToTwips(4000)),
                                           px(4650 + 495) - px(4650)};
inline constexpr Box kMassNumber235 = {px(unitsToTwips(4225)), px(4800), px(855), px(495)};

// Nuclide labels of the fragments.
inline constexpr Box kFragmentLabels[] = {twips(6360, 1080, 375, 255), twips(6600, 1200, 495, 375),
                                          twips(6360, 1440, 375, 255), twips(6240, 9120, 495, 255),
                                          twips(6360, 9480, 375, 255), twips(6600, 9240, 495, 375)};

// The nucleus: as the Start handler leaves it (dark red) and after the capture (pure red).
inline constexpr Disc kNucleusAtStart = discInTwipsBox(4560, 4320, 1740, 1620);
inline constexpr Disc kNucleusReset = discInSceneUnits(3820, 4320, 1460, 1620);
inline constexpr Disc kNucleusCaptured = discInSceneUnits(3700, 4300, 1700, 1700);

/// The slow neutron at Left (scene units); its box is 735 x 300 twips at Top 5040.
constexpr Disc neutronAt(double left) {
    return discInTwipsBox(unitsToTwips(left), 5040, 735, 300);
}
/// The row of pixels through the slow neutron's path.
inline constexpr int kNeutronRow = static_cast<int>(px(5190));
/// Left of this the neutron's row holds nothing but the neutron (the arrow's head starts at
/// 3720 twips).
inline constexpr int kNeutronRowEnd = static_cast<int>(px(3720)) - 4;

// The arrow ahead of the slow neutron: its shaft Line1 at y 5160 from x 3000 to 3960.
inline constexpr Box kApproachArrowShaft = {px(3000) + 4, px(5160) - 2, px(3960 - 3000) - 24, 4};

// The burst picture: Left 4600 units, Top 4000, 1875 x 1935 twips.
inline constexpr Box kBurstPicture = {px(unitsToTwips(4600)), px(4000), px(1875), px(1935)};

// The part of the burst picture's place that no nucleus covers: white while it is hidden.
inline constexpr Box kBurstPictureBesideNucleus = {
    kNucleusCaptured.centre.x + kNucleusCaptured.radius + 3, kBurstPicture.y,
    kBurstPicture.x + kBurstPicture.w - (kNucleusCaptured.centre.x + kNucleusCaptured.radius + 3),
    kBurstPicture.h};
// Where the table puts the picture before its first burst.
inline constexpr Box kBurstPictureAtStart = twips(7560, 8160, 1875, 1935);

// Phase 3: the places of the fragments and neutrons at tick n (1 to 15).
constexpr Disc lowerFragmentAt(int n) {
    return discInTwipsBox(unitsToTwips(5100), 4800 + 277 * n, 1095, 855);
}
constexpr Disc upperFragmentAt(int n) {
    return discInTwipsBox(unitsToTwips(4900), 4600 - 255 * n, 1455, 1095);
}
constexpr Disc lowerLeftNeutronAt(int n) {
    return discInTwipsBox(unitsToTwips(5100 - 350 * n), 5000 + 250 * n, 735, 300);
}
constexpr Disc lowerRightNeutronAt(int n) {
    return discInTwipsBox(unitsToTwips(5000 + 460 * n), 5000 + 300 * n, 735, 300);
}
constexpr Disc upperRightNeutronAt(int n) {
    return discInTwipsBox(unitsToTwips(5000 + 390 * n), 5000 - 210 * n, 855, 300);
}

// The five arrows' shafts, shown in the closing scene.
inline constexpr Point kArrowShaftMidpoints[] = {
    midpoint(7560, 4560, 13080, 2160),  // Line4, upper right (mask pen)
    midpoint(5880, 5760, 720, 8640),    // Line7, lower left
    midpoint(7200, 5520, 14160, 9360),  // Line10, lower right
    midpoint(6600, 1920, 6600, 4200),   // Line13, up
    midpoint(6600, 6000, 6600, 8880),   // Line16, down
};

// Places where nothing but the window's background is ever painted.
inline constexpr Point kBackgroundProbes[] = {
    {20, 100}, {250, 500}, {700, 550}, {900, 720}, {980, 20}};

}  // namespace u235::geometry
