#pragma once

#include <optional>
#include <string>

#include "tests/e2e/harness/image.h"
#include "tests/e2e/harness/scene_geometry.h"

namespace u235 {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kDarkRed{192, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kLightRed{255, 128, 128};
inline constexpr Rgb kLightOrange{255, 192, 128};

/// Text and strokes: black, or nearly so where they are anti-aliased.
inline bool isInk(Rgb c) {
    return c.r < 100 && c.g < 100 && c.b < 100;
}

/// Collects what a snapshot fails to show; the first failure says why a wait timed out.
class SceneChecks {
public:
    explicit SceneChecks(const Image& image) : m_image(image) {}

    /// The 3x3 pixels around the point have that colour.
    SceneChecks& colour(geometry::Point p, Rgb expected, const std::string& what);
    /// At least minimum pixels of ink in the rectangle.
    SceneChecks& ink(PixelRect area, const std::string& what, int minimum = 6);
    /// No ink at all in the rectangle.
    SceneChecks& noInk(PixelRect area, const std::string& what);
    /// Every pixel of the rectangle has that colour.
    SceneChecks& plain(PixelRect area, Rgb expected, const std::string& what);
    /// The burst picture: white corners, grey inside, darker than white on the whole.
    SceneChecks& picture(const std::string& what);
    /// The caption of a button is drawn in the enabled (black) or disabled (grey) text colour.
    SceneChecks& buttonEnabled(const geometry::Box& button, bool enabled, const std::string& what);

    bool ok() const { return m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

private:
    void fail(const std::string& why);
    const Image& m_image;
    std::string m_failure;
};

/// The state of the window, as the scene table and the handlers make it: an empty string when
/// the snapshot shows it, else the first thing that differs.
std::string initialScene(const Image& image);
std::string startedScene(
    const Image& image);  // just after a Start, before the neutron nears the arrow
std::string capturedScene(const Image& image);
std::string burstScene(const Image& image);
std::string flightScene(const Image& image);  // phase 3 between the first and the last tick
std::string closingScene(const Image& image);

/// The slow neutron's centre along its row (pixels), from a 1-pixel-high grab of the row
/// starting at x 0 and looked at up to end; nothing when no whole neutron lies there. Once the
/// arrow is hidden the row is clear up to the nucleus, a little beyond x 300.
std::optional<double> neutronCentre(const Image& row, int end = geometry::kNeutronRowEnd);

/// How many columns of a button's face hold ink of its caption.
int captionWidth(const Image& image, const geometry::Box& button);

/// A column of the window below the burst picture that the lower fragment (Shape1) crosses on
/// its way down, clear of its arrow's shaft.
PixelRect lowerFragmentColumn();

/// The tick of phase 3 (2 to 15) whose place of the lower fragment a grab of that column shows,
/// if any.
std::optional<int> lowerFragmentTick(const Image& column);

}  // namespace u235
