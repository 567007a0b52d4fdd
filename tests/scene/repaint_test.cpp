// The one rule for what a partial repaint covers: the areas that changed between two lists of
// steps, in device pixels, and the steps that a repaint of those areas must carry out.
#include "scene/repaint.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

// Rectangles below are in logical pixels, read off the scene table's twips (15 to a pixel).
struct RepaintCase {
    std::string name;
    std::function<void(Scene&)> change;
    std::vector<PixelRect> covered;  // each lies wholly inside one changed area
    std::vector<PixelRect> spared;   // none meets a changed area
    bool whole = false;              // the one area is the whole device
};

void PrintTo(const RepaintCase& c, std::ostream* os) {
    *os << c.name;
}

void show(Scene& scene, ElementName name, bool visible = true) {
    ASSERT_EQ(scene.set(name, Property::Visible, visible ? Boolean::True : Boolean::False),
              Status::Ok);
}

// The title, far from everything the cases change.
constexpr PixelRect kTitle{152, 8, 714, 40};

const std::vector<RepaintCase>& repaintCases() {
    static const std::vector<RepaintCase> cases = {
        {"NothingChanged", [](Scene&) {}, {}, {PixelRect{0, 0, 994, 760}}},
        // The neutron's disc, 14.5 to 34.5 px across at 336 px, moves 100 scene units (about
        // 8 px).
        {"ADiscMoving",
         [](Scene& s) { ASSERT_EQ(s.move(names::Shape6, 100.0f), Status::Ok); },
         {PixelRect{14, 336, 35, 356}, PixelRect{22, 336, 43, 356}},
         {kTitle, PixelRect{70, 300, 994, 760}}},
        // Moved to 3240 scene units, the neutron's box (255 to 304 px) reaches into the
        // nucleus's square, but its disc (272 to 292 px) stays clear of the nucleus's disc: the
        // nucleus is not repainted.
        {"ADiscNearTheNucleus",
         [](Scene& s) { ASSERT_EQ(s.move(names::Shape6, 3240.0f), Status::Ok); },
         {PixelRect{272, 336, 292, 356}},
         {kTitle, PixelRect{300, 288, 416, 330}, PixelRect{0, 420, 994, 760}}},
        // Moved to 3420 scene units, the neutron's area (its disc and margin, 284 to 309 px)
        // reaches the nucleus's edge (its disc from 308 px): the area takes in the whole disc,
        // 308 to 416 px across and 288 to 396 px down, and no clip cuts through it.
        {"ADiscTouchingTheNucleus",
         [](Scene& s) { ASSERT_EQ(s.move(names::Shape6, 3420.0f), Status::Ok); },
         {PixelRect{308, 288, 416, 396}},
         {kTitle, PixelRect{0, 420, 994, 760}}},
        // Label13, 552 to 881 px across and 296 to 401 px down, appears.
        {"ALabelShown",
         [](Scene& s) { show(s, names::Label13); },
         {PixelRect{552, 296, 881, 401}},
         {kTitle, PixelRect{0, 420, 994, 760}}},
        {"ALabelHidden",
         [](Scene& s) { show(s, names::Label3, false); },
         {PixelRect{360, 328, 393, 361}},
         {kTitle, PixelRect{500, 0, 994, 760}}},
        // Line4, the mask pen, from (504, 304) to (872, 144), 3 px wide.
        {"TheMaskPenShown",
         [](Scene& s) { show(s, names::Line4); },
         {PixelRect{503, 143, 874, 306}},
         {kTitle, PixelRect{0, 320, 994, 760}}},
        {"TheWindowColour",
         [](Scene& s) {
             ASSERT_EQ(s.set(names::Form1, Property::BackColor, rgb(255, 0, 255)), Status::Ok);
         },
         {PixelRect{0, 0, 994, 760}},
         {},
         true},
    };
    return cases;
}

class ChangedAreas : public ::testing::TestWithParam<std::tuple<RepaintCase, double>> {
protected:
    static PixelRect onDevice(const PixelRect& logical, double ratio) {
        return PixelRect{int(logical.left * ratio), int(logical.top * ratio),
                         int(logical.right * ratio), int(logical.bottom * ratio)};
    }

    FixedMetrics m_metrics;
};

TEST_P(ChangedAreas, CoverWhatChangedAndSpareTheRest) {
    const auto& [c, ratio] = GetParam();
    const DeviceScale scale = DeviceScale::ofPixelRatio(ratio);
    const PixelRect device = onDevice(PixelRect{0, 0, 994, 760}, ratio);
    Scene scene = makeScene();
    const std::vector<draw::Step> before = drawingSteps(scene, m_metrics);
    c.change(scene);
    const std::vector<PixelRect> areas =
        changedAreas(before, drawingSteps(scene, m_metrics), scale, device);

    if (c.whole) {
        EXPECT_EQ(areas, std::vector<PixelRect>{device});
    }
    for (const PixelRect& area : areas) {
        EXPECT_EQ(area & device, area) << "an area reaches beyond the device";
    }
    for (const PixelRect& logical : c.covered) {
        const PixelRect must = onDevice(logical, ratio);
        EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                                [&](const PixelRect& a) { return (a & must) == must; }))
            << "nothing covers " << logical.left << "," << logical.top;
    }
    for (const PixelRect& logical : c.spared) {
        const PixelRect spared = onDevice(logical, ratio);
        for (const PixelRect& area : areas) {
            EXPECT_FALSE(area.intersects(spared))
                << "an area at " << area.left << "," << area.top << " meets " << logical.left << ","
                << logical.top;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedAreas,
                         ::testing::Combine(::testing::ValuesIn(repaintCases()),
                                            ::testing::Values(1.0, 2.0)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_x" +
                                    std::to_string(int(std::get<1>(info.param)));
                         });

// A step that did not change but lies under a changed one is painted again, or the clip would
// erase it; one wholly outside is passed over.
TEST(RepaintSteps, AnUnchangedLineUnderAMovingDiscIsPaintedAgain) {
    const FixedMetrics metrics;
    const DeviceScale scale;
    Scene scene = makeScene();
    show(scene, names::Line1);  // 200 to 264 px across at 344 px
    const std::vector<draw::Step> before = drawingSteps(scene, metrics);
    // The neutron onto the line: its box from about 203 px on.
    ASSERT_EQ(scene.move(names::Shape6, 2550.0f), Status::Ok);
    const std::vector<draw::Step> after = drawingSteps(scene, metrics);
    const std::vector<PixelRect> areas =
        changedAreas(before, after, scale, PixelRect{0, 0, 994, 760});
    ASSERT_FALSE(areas.empty());

    const Line& line = *scene.find<Line>(names::Line1);
    const Label& title = *scene.find<Label>(names::Label1);
    int lineSteps = 0;
    for (const draw::Step& step : after) {
        if (step.everywhere) {
            EXPECT_TRUE(touches(step, areas, scale)) << "the background under the areas";
        } else if (step.bounds == paintBounds(line)) {
            ++lineSteps;
            EXPECT_TRUE(touches(step, areas, scale)) << "the line under the disc";
        } else if (step.bounds == title.rect) {
            EXPECT_FALSE(touches(step, areas, scale)) << "the title far away";
        }
    }
    EXPECT_GT(lineSteps, 0);
    EXPECT_FALSE(touches(after.front(), {}, scale)) << "no area, nothing to paint";
}

}  // namespace
}  // namespace u235
