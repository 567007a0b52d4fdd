/*
 * Judges snapshots of the program's window against the places worked out in the scene geometry,
 * and takes a few measurements from narrow grabs of it. Each scene function wraps one image in a
 * SceneChecks, runs a chain of checks on it and returns the failure text, which is empty when all
 * of them hold. A failed check does not stop the chain, but only the first message is kept, so the
 * order of the checks decides what gets reported. SceneChecks holds the image by reference, so the
 * image must outlive it. The functions at the end work without SceneChecks and return plain
 * numbers.
 */
#include "tests/e2e/harness/scene_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace u235 {

namespace g = geometry;

namespace {

// Largest difference allowed in each channel: 251 to 255 all pass for 255, while pure red (255)
// and dark red (192) stay far apart.
constexpr int kTolerance = 4;

bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

std::string describe(Rgb c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

std::string describe(g::Point p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

std::string describe(PixelRect r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

// Clamps both edges rather than the origin and the size, so the result never has a negative width
// or height. In an image 100 wide, x 90 with width 20 becomes width 10, and a rectangle starting
// at x 120 becomes width 0, which the pixel loops simply skip.
PixelRect clipped(const Image& image, PixelRect r) {
    const int x0 = std::clamp(r.x, 0, image.width());
    const int y0 = std::clamp(r.y, 0, image.height());
    const int x1 = std::clamp(r.x + r.width, 0, image.width());
    const int y1 = std::clamp(r.y + r.height, 0, image.height());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every label box that can lie over a disc of the scene, with both places of the mass number.
const std::vector<g::Box>& labelBoxes() {
    // Built on the first call and shared afterwards. The boxes are those of all scenes together,
    // hidden labels included, so a disc gets the same probe points whichever labels happen to be
    // showing.
    static const std::vector<g::Box> boxes = [] {
        std::vector<g::Box> b = {
            g::twips(5040, 4800, 855, 495),  // Label2 as the table places it
            g::kMassNumber235,
            {g::px(g::unitsToTwips(4000)), g::px(4650), g::px(855), g::px(495)},  // after capture
            g::twips(5400, 4920, 495, 495),                                       // Label3 "U"
            g::twips(5160, 5160, 255, 255),                                       // Label5 "92"
            g::twips(120, 5000, 5175, 1815),  // Label12, the closing text
            g::kPhase1Text,
            g::kPhase2Text,
        };
        b.insert(b.end(), std::begin(g::kFragmentLabels), std::end(g::kFragmentLabels));
        return b;
    }();
    return boxes;
}

bool clearOf(g::Point p, const g::Box& box, double margin) {
    return p.x < box.x - margin || p.x > box.x + box.w + margin || p.y < box.y - margin ||
           p.y > box.y + box.h + margin;
}

// Points well inside a disc that no label box (nor the extra box) comes near, so that only the
// disc's own colour can be seen there.
std::vector<g::Point> discProbes(const g::Disc& disc, const std::vector<g::Box>& extra = {}) {
    std::vector<g::Point> points;
    // Rings at these shares of the radius, with a point every 30 degrees: at most 1 + 3 * 12 = 37
    // points. The largest share still leaves a fifth of the radius to the rim, about 11 pixels for
    // a nucleus of radius 54.
    for (const double share : {0.0, 0.35, 0.6, 0.8}) {
        for (int degrees = 0; degrees < 360; degrees += 30) {
            const g::Point p = g::inside(disc, degrees, share);
            const auto clear = [&](const g::Box& b) { return clearOf(p, b, 3.0); };
            if (std::ranges::all_of(labelBoxes(), clear) && std::ranges::all_of(extra, clear)) {
                points.push_back(p);
            }
            // At share 0 every angle gives the centre again, so one pass is enough; more would add
            // duplicates and defeat the caller's test for at least two points.
            if (share == 0.0) {
                break;
            }
        }
    }
    return points;
}

SceneChecks& disc(SceneChecks& checks, const g::Disc& d, Rgb colour, const std::string& what,
                  const std::vector<g::Box>& extra = {}) {
    const auto points = discProbes(d, extra);
    // With fewer than two free points the centre is tested instead, even if a label box covers it.
    // The suffix in the message tells the reader that a label's pixels may have caused the
    // failure.
    if (points.size() < 2) {
        return checks.colour(d.centre, colour, what + " (no free probe point)");
    }
    for (const g::Point& p : points) {
        checks.colour(p, colour, what);
    }
    return checks;
}

SceneChecks& background(SceneChecks& checks, Rgb colour) {
    for (const g::Point& p : g::kBackgroundProbes) {
        checks.colour(p, colour, "the window's background");
    }
    return checks;
}

// A square with an odd side, so that the pixel holding the point is its exact middle: half 2 gives
// 5x5 pixels.
PixelRect around(g::Point p, int half) {
    return {static_cast<int>(p.x) - half, static_cast<int>(p.y) - half, 2 * half + 1, 2 * half + 1};
}

}  // namespace

void SceneChecks::fail(const std::string& why) {
    // Later failures are dropped, because the checks go on after the first one and would otherwise
    // overwrite it.
    if (m_failure.empty()) {
        m_failure = why;
    }
}

SceneChecks& SceneChecks::colour(g::Point p, Rgb expected, const std::string& what) {
    // Truncation picks the pixel that contains the point: x 24.5 lies in pixel 24, so columns 23
    // to 25 are compared. All nine must match, so a point on an anti-aliased rim fails.
    const int cx = static_cast<int>(p.x);
    const int cy = static_cast<int>(p.y);
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            // Pixels outside the image are passed over, not counted as failures; a point wholly
            // outside it therefore raises no objection here.
            if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) {
                continue;
            }
            if (!near(m_image.at(x, y), expected)) {
                fail(what + ": " + describe(m_image.at(x, y)) + " at " + describe(p) +
                     " instead of " + describe(expected));
                return *this;
            }
        }
    }
    return *this;
}

// Counts over the clipped area, so a part outside the image adds nothing. This lower bound is what
// fails an empty image, in which colour, noInk and plain find no pixel to object to.
SceneChecks& SceneChecks::ink(PixelRect area, const std::string& what, int minimum) {
    const PixelRect r = clipped(m_image, area);
    int count = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            count += isInk(m_image.at(x, y)) ? 1 : 0;
        }
    }
    if (count < minimum) {
        fail(what + ": " + std::to_string(count) + " dark pixels in " + describe(r));
    }
    return *this;
}

SceneChecks& SceneChecks::noInk(PixelRect area, const std::string& what) {
    const PixelRect r = clipped(m_image, area);
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (isInk(m_image.at(x, y))) {
                fail(what + ": dark pixel " + describe(m_image.at(x, y)) + " at (" +
                     std::to_string(x) + ", " + std::to_string(y) + ")");
                return *this;
            }
        }
    }
    return *this;
}

SceneChecks& SceneChecks::plain(PixelRect area, Rgb expected, const std::string& what) {
    const PixelRect r = clipped(m_image, area);
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (!near(m_image.at(x, y), expected)) {
                fail(what + ": " + describe(m_image.at(x, y)) + " at (" + std::to_string(x) + ", " +
                     std::to_string(y) + ") instead of " + describe(expected));
                return *this;
            }
        }
    }
    return *this;
}

SceneChecks& SceneChecks::picture(const std::string& what) {
    // Two pixels are left off inside the edge because the picture's place is fractional (x 365.79,
    // y 266.67). The result is 120x124 pixels from (368, 269), and the 3x3 squares at the corner
    // points below just fit into it.
    const PixelRect r = g::kBurstPicture.inner(2);
    // The cloud stays clear of the picture's corners, which are white whatever lies beneath.
    for (const g::Point corner :
         {g::Point{r.x + 1.0, r.y + 1.0}, g::Point{r.x + r.width - 2.0, r.y + 1.0},
          g::Point{r.x + 1.0, r.y + r.height - 2.0},
          g::Point{r.x + r.width - 2.0, r.y + r.height - 2.0}}) {
        colour(corner, kWhite, what + ", corner");
    }
    long sum = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const Rgb c = m_image.at(x, y);
            // Comparing red with green and green with blue finds a tint, such as the magenta
            // background or a red disc showing through. It also lets the green channel alone stand
            // for the grey value in the sum.
            if (std::abs(c.r - c.g) > 16 || std::abs(c.g - c.b) > 16) {
                fail(what + ": coloured pixel " + describe(c) + " at (" + std::to_string(x) + ", " +
                     std::to_string(y) + ") in a grey picture");
                return *this;
            }
            sum += c.g;
        }
    }
    const double mean = static_cast<double>(sum) / std::max(1, r.width * r.height);
    // A blank white area passes the corner and grey tests but has a mean of 255, so the upper
    // limit catches it; the lower one catches an almost black area.
    if (mean > 235 || mean < 40) {
        fail(what + ": mean grey " + std::to_string(mean) + " is no drawing");
    }
    return *this;
}

SceneChecks& SceneChecks::buttonEnabled(const g::Box& button, bool enabled,
                                        const std::string& what) {
    const PixelRect r = clipped(m_image, button.inner(4));
    // A pixel counts by its brightest channel, so a strong colour such as (255, 0, 0) is not taken
    // for dark. With no pixels to look at this stays 255, which reads as disabled.
    int darkest = 255;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const Rgb c = m_image.at(x, y);
            darkest = std::min(darkest, std::max({c.r, c.g, c.b}));
        }
    }
    // The limits leave a gap on purpose of certainty: a darkest value from 80 to 99 fails both the
    // enabled and the disabled check.
    if (enabled && darkest >= 80) {
        fail(what + ": caption drawn grey (darkest " + std::to_string(darkest) + "), not enabled");
    } else if (!enabled && darkest < 100) {
        fail(what + ": caption drawn dark (darkest " + std::to_string(darkest) + "), not disabled");
    }
    return *this;
}

std::string initialScene(const Image& image) {
    SceneChecks c(image);
    background(c, kWhite);
    disc(c, g::kNucleusAtStart, kDarkRed, "the dark red nucleus");
    // With Left 0 the disc's centre is at (24.5, 346), not at the window's edge, because the disc
    // is centred in a box 49 pixels wide.
    c.colour(g::neutronAt(0).centre, kBlack, "the slow neutron at the left edge")
        .ink(g::kTitleText.inner(0), "the title", 100)
        .ink(g::kPhase1Text.inner(0), "the phase-1 text", 100)
        .ink(g::kMassNumber235.inner(0), "235", 10)
        .noInk(g::kPhase2Text.inner(0), "the hidden phase-2 text")
        .noInk(g::kApproachArrowShaft.inner(0), "the hidden arrow ahead of the neutron")
        .plain(g::kBurstPictureBesideNucleus.inner(0), kWhite, "the hidden burst picture")
        .plain(g::kBurstPictureAtStart.inner(0), kWhite,
               "the hidden burst picture at its first place")
        .buttonEnabled(g::kCommand1, true, "Start")
        .buttonEnabled(g::kCommand2, false, "Ende");
    return c.failure();
}

// Differs from the initial scene in the visible arrow and the enabled second button. Most of the
// other checks look for remains of an earlier run, since a Start can also follow a closing scene.
std::string startedScene(const Image& image) {
    SceneChecks c(image);
    background(c, kWhite);
    disc(c, g::kNucleusReset, kDarkRed, "the dark red nucleus");
    c.ink(g::kApproachArrowShaft.inner(0), "the arrow ahead of the neutron", 20)
        .ink(g::kPhase1Text.inner(0), "the phase-1 text", 100)
        .ink(g::kMassNumber235.inner(0), "235", 10)
        .noInk(g::kMassNumber236Only.inner(1), "236")
        .noInk(g::kPhase2Text.inner(0), "the hidden phase-2 text")
        .noInk(g::kClosingTextLines.inner(0), "the hidden closing text")
        .plain(g::kBurstPictureBesideNucleus.inner(0), kWhite, "the hidden burst picture")
        .buttonEnabled(g::kCommand1, true, "Nochmal")
        .buttonEnabled(g::kCommand2, true, "Ende");
    for (const g::Box& b : g::kFragmentLabels) {
        c.noInk(b.inner(0), "a hidden nuclide label of a fragment");
    }
    // Where the fragments fly and end, outside the picture, nothing is left from a run before.
    for (const int n : {8, 11, 15}) {
        c.colour(g::lowerFragmentAt(n).centre, kWhite, "a hidden lower fragment");
    }
    for (const int n : {10, 12, 15}) {
        c.colour(g::upperFragmentAt(n).centre, kWhite, "a hidden upper fragment");
    }
    for (const g::Point& p : g::kArrowShaftMidpoints) {
        c.noInk(around(p, 2), "a hidden arrow of the closing scene");
    }
    return c.failure();
}

std::string capturedScene(const Image& image) {
    SceneChecks c(image);
    background(c, kWhite);
    disc(c, g::kNucleusCaptured, kRed, "the pure red compound nucleus");
    // Only columns 320 to 333 are looked at. "235" starts at about x 336, so its ink cannot pass
    // for that of "236".
    c.ink(g::kMassNumber236Only.inner(1), "236 in large type", 20)
        .ink(g::kPhase2Text.inner(0), "the phase-2 text", 100)
        .noInk(g::kPhase1Text.inner(0), "the hidden phase-1 text")
        .noInk({0, g::kNeutronRow - 10, g::kNeutronRowEnd, 20}, "the captured neutron")
        .noInk(g::kApproachArrowShaft.inner(0), "the hidden arrow")
        .buttonEnabled(g::kCommand2, true, "Ende");
    return c.failure();
}

std::string burstScene(const Image& image) {
    SceneChecks c(image);
    background(c, kMagenta);
    // The picture overlaps the right part of the nucleus's place, so its box is passed as an extra
    // one and the probes stay to its left.
    disc(c, g::kNucleusCaptured, kMagenta, "where the nucleus was", {g::kBurstPicture});
    c.picture("the burst picture")
        .noInk(g::kMassNumber236Only.inner(1), "the hidden mass number")
        .ink(g::kPhase2Text.inner(0), "the phase-2 text", 100)
        .noInk(g::kPhase1Text.inner(0), "the hidden phase-1 text");
    return c.failure();
}

// Checks no position of a fragment or flying neutron, so the result does not hang on which tick
// the snapshot caught.
std::string flightScene(const Image& image) {
    SceneChecks c(image);
    background(c, kWhite);
    // The neutrons cross the nucleus's place on their way out, so it is not looked at here.
    c.picture("the burst picture")
        .ink(g::kPhase2Text.inner(0), "the phase-2 text", 100)
        .noInk(g::kClosingTextLines.inner(0), "the closing text, not yet")
        .noInk(g::kPhase1Text.inner(0), "the hidden phase-1 text");
    for (const g::Box& b : g::kFragmentLabels) {
        c.noInk(b.inner(0), "a nuclide label of a fragment, not yet");
    }
    return c.failure();
}

std::string closingScene(const Image& image) {
    SceneChecks c(image);
    background(c, kWhite);
    // Nuclide labels lie over both fragments here, so these two checks depend on discProbes to
    // leave out the covered points.
    disc(c, g::lowerFragmentAt(15), kLightRed, "the barium fragment at its last place");
    disc(c, g::upperFragmentAt(15), kLightOrange, "the krypton fragment at its last place");
    c.colour(g::lowerLeftNeutronAt(15).centre, kBlack, "the neutron flying to the lower left")
        .colour(g::lowerRightNeutronAt(15).centre, kBlack, "the neutron flying to the lower right")
        .colour(g::upperRightNeutronAt(15).centre, kBlack, "the neutron flying to the upper right");
    for (const g::Point& p : g::kArrowShaftMidpoints) {
        // A shaft one pixel wide through the middle of the 5x5 square already gives five dark
        // pixels, which is the minimum asked for.
        c.ink(around(p, 2), "an arrow's shaft", 5);
    }
    for (const g::Box& b : g::kFragmentLabels) {
        c.ink(b.inner(0), "a nuclide label of a fragment", 8);
    }
    disc(c, g::kNucleusCaptured, kWhite, "where the nucleus was", {g::kBurstPicture});
    c.picture("the burst picture")
        .ink(g::kClosingTextLines.inner(0), "the closing text", 60)
        .noInk(g::kPhase2Text.inner(0), "the hidden phase-2 text")
        .noInk(g::kPhase1Text.inner(0), "the hidden phase-1 text")
        .buttonEnabled(g::kCommand1, true, "Nochmal")
        .buttonEnabled(g::kCommand2, true, "Ende");
    return c.failure();
}

std::optional<double> neutronCentre(const Image& row, int end) {
    double weight = 0;
    double moment = 0;
    int first = -1;
    int last = -1;
    for (int x = 0; x < std::min(row.width(), end); ++x) {
        const Rgb c = row.at(x, 0);
        const double darkness = 255.0 - (c.r + c.g + c.b) / 3.0;
        // Leaves out the almost white pixels, so faint ones far from the neutron cannot pull the
        // centre away or move the first and last columns.
        if (darkness < 24) {
            continue;
        }
        if (first < 0) {
            first = x;
        }
        last = x;
        weight += darkness;
        // Pixel x reaches from x to x + 1, hence the half. Weighting by darkness gives fractions
        // of a pixel: column 10 with darkness 255 and column 11 with 85 give 3655 / 340 = 10.75.
        moment += darkness * (x + 0.5);
    }
    // A neutron cut by the end of the row would give a wrong centre.
    if (first < 0 || last >= end - 1) {
        return std::nullopt;
    }
    // The weight cannot be zero here, as at least one column with a darkness of 24 or more was
    // added.
    return moment / weight;
}

int captionWidth(const Image& image, const g::Box& button) {
    // The middle third of the face, where the caption is: the focus frame's top and bottom
    // edges would put ink in every column.
    PixelRect face = button.inner(4);
    // The start must move before the height is divided, since both use the full height. For the
    // first button the face is 49 rows from 628, which leaves the 16 rows from 644.
    face.y += face.height / 3;
    face.height /= 3;
    const PixelRect r = clipped(image, face);
    int columns = 0;
    for (int x = r.x; x < r.x + r.width; ++x) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            if (isInk(image.at(x, y))) {
                ++columns;
                // One dark pixel is enough for a column, so the result is a count of columns and
                // not of ink.
                break;
            }
        }
    }
    return columns;
}

PixelRect lowerFragmentColumn() {
    // A little right of the fragment's centre, clear of the downward arrow's shaft.
    const int x = static_cast<int>(g::lowerFragmentAt(1).centre.x + 5);
    const int top = static_cast<int>(g::kBurstPicture.y + g::kBurstPicture.h) + 2;
    return {x, top, 1, g::kClientHeight - top};
}

std::optional<int> lowerFragmentTick(const Image& column) {
    // Rows of the grab count from 0, so the column's top is added to get window rows. The grab
    // must therefore be of exactly the rectangle that lowerFragmentColumn returns.
    const int top = lowerFragmentColumn().y;
    int lastRed = -1;
    for (int y = 0; y < column.height(); ++y) {
        if (near(column.at(0, y), kLightRed)) {
            // Overwritten on each match, so it ends as the lowest row in the fragment's full
            // colour; blended rim pixels do not match.
            lastRed = top + y;
        }
    }
    if (lastRed < 0) {
        return std::nullopt;
    }
    // The disc's lower edge is Top + 855 twips, Top being 4800 + 277 n.
    const double n = ((lastRed + 1) * g::kTwipsPerPixel - 4800 - 855) / 277.0;
    // At tick 2 the edge is at 6209 twips. With row 412 as the last red one, n is (413 * 15 -
    // 5655) / 277 = 1.95, which rounds to 2.
    const int tick = static_cast<int>(std::lround(n));
    // Ticks are about 18.5 pixels apart, so an edge more than about 6.5 pixels from a tick's place
    // is rejected. Tick 1 ends at 5932 twips, above the column's first row, and so leaves no red
    // to find.
    if (std::abs(n - tick) > 0.35 || tick < 1 || tick > 15) {
        return std::nullopt;
    }
    return tick;
}

}  // namespace u235
