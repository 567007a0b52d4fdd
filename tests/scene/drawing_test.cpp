// The drawing steps as geometry: where each element is drawn and how, before any front end turns
// them into pixels.
#include "scene/drawing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr double kPixel = 15;  // twips

class DrawingSteps : public ::testing::Test {
protected:
    std::vector<draw::Step> steps() const { return drawingSteps(m_scene, m_metrics); }

    // The operations of the steps whose bounds are exactly that element's.
    template <typename T>
    std::vector<T> of(ElementName name) const {
        const Element& e = *m_scene.find(name);
        std::vector<T> found;
        for (const draw::Step& s : steps()) {
            if (s.bounds == paintBounds(e) && !s.everywhere) {
                if (const auto* op = std::get_if<T>(&s.operation)) {
                    found.push_back(*op);
                }
            }
        }
        return found;
    }

    void show(ElementName name) {
        ASSERT_EQ(m_scene.set(name, Property::Visible, Boolean::True), Status::Ok);
    }

    Scene m_scene = makeScene();
    FixedMetrics m_metrics;
};

TEST_F(DrawingSteps, BeginWithTheBackgroundEverywhere) {
    std::vector<draw::Step> s = steps();
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(s.front().everywhere);
    EXPECT_EQ(std::get<draw::FillArea>(s.front().operation).colour, kWhite);

    ASSERT_EQ(m_scene.set(names::Form1, Property::BackColor, Colour{0x00FF00FF}), Status::Ok);
    s = steps();
    EXPECT_EQ(std::get<draw::FillArea>(s.front().operation).colour, (Rgb{255, 0, 255}));
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const draw::Step& x) { return x.everywhere; }),
              1);
}

TEST_F(DrawingSteps, FollowTheLayersOfTheVisibleElementsOnly) {
    for (ElementName name :
         {names::Line4, names::Shape1, names::Label12, names::Image1, names::Line13}) {
        show(name);
    }
    // The visible windowless elements from the lowest layer up, as the table numbers them.
    const std::vector<std::string> expected = {
        names::Shape6, names::Shape7, names::Line4,  names::Label1, names::Label2,  names::Label3,
        names::Label4, names::Label5, names::Shape1, names::Line13, names::Label12, names::Image1};
    std::vector<std::string> drawn;
    for (const draw::Step& s : steps()) {
        for (const Element& e : m_scene.elements()) {
            if (!s.everywhere && layerOf(e) > 0 && s.bounds == paintBounds(e) &&
                (drawn.empty() || drawn.back() != nameOf(e))) {
                drawn.push_back(nameOf(e));
            }
        }
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(DrawingSteps, DrawACircleFromTheShorterSideWithItsOutlineInside) {
    // Shape6: 735 x 300 twips, outline 2 pixels: a disc of 300 twips, 217.5 twips in.
    const auto neutron = of<draw::FillDisc>(names::Shape6);
    ASSERT_EQ(neutron.size(), 2u);
    EXPECT_EQ(neutron[0].square, (Rect{217.5, 5040, 300, 300}));
    EXPECT_EQ(neutron[0].colour, kBlack);
    EXPECT_EQ(neutron[1].square, (Rect{217.5 + 2 * kPixel, 5070, 300 - 4 * kPixel, 240}));

    // Shape7 without outline: one disc of 1620 twips in the middle of its 1740-twip box.
    const auto nucleus = of<draw::FillDisc>(names::Shape7);
    ASSERT_EQ(nucleus.size(), 1u);
    EXPECT_EQ(nucleus[0].square, (Rect{4620, 4320, 1620, 1620}));
    EXPECT_EQ(nucleus[0].colour, (Rgb{192, 0, 0}));

    // A box set in scene units is compared in twips: 1460 units are 1741.488 twips, wider than
    // the 1620 twips of height.
    ASSERT_EQ(m_scene.set(names::Shape7, Property::Width, 1460.0f), Status::Ok);
    EXPECT_DOUBLE_EQ(of<draw::FillDisc>(names::Shape7).at(0).square.width, 1620);
}

TEST_F(DrawingSteps, KeepAnOutlineNoThickerThanTheCirclesRadius) {
    // 100 pixels are 1500 twips, far beyond the neutron's radius of 150: the outline fills the
    // disc and leaves nothing of the fill colour.
    m_scene.find<Shape>(names::Shape6)->borderWidth = 100;
    const auto discs = of<draw::FillDisc>(names::Shape6);
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(discs[0].square, (Rect{217.5, 5040, 300, 300}));
    EXPECT_EQ(discs[1].square, (Rect{367.5, 5190, 0, 0}));
}

TEST_F(DrawingSteps, StrokeLinesWithRoundEndsAndTheMaskPenAsAnAnd) {
    show(names::Line4);
    show(names::Line5);
    // The mask pen: one stroke, combined by AND, round ends.
    const auto mask = of<draw::StrokeLine>(names::Line4);
    ASSERT_EQ(mask.size(), 1u);
    EXPECT_EQ(mask[0].blend, draw::Blend::And);
    EXPECT_EQ(mask[0].cap, draw::Cap::Round);
    EXPECT_EQ(mask[0].width, 3 * kPixel);
    EXPECT_EQ((std::vector{mask[0].x1, mask[0].y1, mask[0].x2, mask[0].y2}),
              (std::vector<double>{7560, 4560, 13080, 2160}));

    // A copied line: a flat stroke with a disc as wide as the stroke on each end.
    const auto copy = of<draw::StrokeLine>(names::Line5);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].blend, draw::Blend::Copy);
    EXPECT_EQ(copy[0].cap, draw::Cap::Flat);
    EXPECT_EQ(copy[0].colour, kBlack);
    const auto ends = of<draw::FillDisc>(names::Line5);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].square, (Rect{12720 - 22.5, 2160 - 22.5, 45, 45}));
    EXPECT_EQ(ends[1].square, (Rect{13080 - 22.5, 2160 - 22.5, 45, 45}));
}

TEST_F(DrawingSteps, WrapALabelInsideItsBoxAndClipIt) {
    // Label4: 3855 twips wide holds 38 characters a line; 975 twips high holds five lines of
    // 200, the fifth starting inside the box.
    const auto text = of<draw::DrawText>(names::Label4);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].clip, (Rect{480, 3720, 3855, 975}));
    EXPECT_EQ(text[0].font.size, 12.0f);
    ASSERT_EQ(text[0].lines.size(), 3u);
    EXPECT_EQ(text[0].lines[0].text, "Ein langsames (\"thermisches\") Neutron");
    for (std::size_t i = 0; i < text[0].lines.size(); ++i) {
        EXPECT_EQ(text[0].lines[i].left, 480);
        EXPECT_EQ(text[0].lines[i].top, 3720 + 200.0 * static_cast<double>(i));
    }

    // Lines that would start below the box are left out; the last one that starts inside it is
    // drawn and clipped.
    m_scene.find<Label>(names::Label4)->rect.height = 401;
    ASSERT_EQ(of<draw::DrawText>(names::Label4).at(0).lines.size(), 3u);
    m_scene.find<Label>(names::Label4)->rect.height = 400;
    EXPECT_EQ(of<draw::DrawText>(names::Label4).at(0).lines.size(), 2u);
}

// Right to left, each line of a caption ends at its box's right edge, wrapped in the order its
// words are read; a caption of numbers or symbols and everything else stays where it stood.
TEST_F(DrawingSteps, RightToLeftSetEachLineFlushRightAndMirrorNothingElse) {
    // Six letters and a space per word (two bytes each in UTF-8, one character to the metrics).
    const std::string word = "\u0646\u0648\u0627\u0629\u0646\u0648";
    std::string caption;
    for (int i = 0; i < 12; ++i) {
        caption += (i ? " " : "") + word + std::to_string(i % 10);
    }
    ASSERT_EQ(m_scene.set(names::Label4, Property::Caption, caption), Status::Ok);
    const std::vector<draw::Step> ltr = steps();
    const std::vector<draw::Step> rtl = drawingSteps(m_scene, m_metrics, ColourTable::standard(),
                                                     std::nullopt, TextDirection::RightToLeft);
    ASSERT_EQ(rtl.size(), ltr.size());
    const Rect box = m_scene.find<Label>(names::Label4)->rect;
    for (std::size_t i = 0; i < rtl.size(); ++i) {
        const auto* text = std::get_if<draw::DrawText>(&rtl[i].operation);
        const auto* before = std::get_if<draw::DrawText>(&ltr[i].operation);
        EXPECT_EQ(rtl[i].bounds, ltr[i].bounds);
        if (!text) {
            EXPECT_EQ(rtl[i], ltr[i]) << "step " << i;
            continue;
        }
        ASSERT_TRUE(before);
        EXPECT_EQ(text->clip, before->clip);
        if (text->clip != box) {
            // "235", "U", "92": left to right, where they stood.
            EXPECT_EQ(*text, *before) << text->lines.at(0).text;
            continue;
        }
        EXPECT_EQ(text->direction, TextDirection::RightToLeft);
        // 3855 twips hold four words of seven characters and the spaces between them.
        ASSERT_EQ(text->lines.size(), 3u);
        EXPECT_EQ(text->lines[0].text, caption.substr(0, text->lines[0].text.size()));
        for (std::size_t l = 0; l < text->lines.size(); ++l) {
            EXPECT_EQ(text->lines[l].text, before->lines[l].text);
            EXPECT_EQ(text->lines[l].top, before->lines[l].top);
            EXPECT_DOUBLE_EQ(text->lines[l].left,
                             box.right() - m_metrics.advance(text->font, text->lines[l].text));
            EXPECT_GT(text->lines[l].left, box.left);
        }
    }
}

TEST_F(DrawingSteps, StretchThePictureToItsBoxAndLeaveEmptyCaptionsOut) {
    show(names::Image1);
    const auto picture = of<draw::DrawPicture>(names::Image1);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0].box, (Rect{7560, 8160, 1875, 1935}));
    EXPECT_EQ(picture[0].picture, Picture::Burst);

    ASSERT_EQ(m_scene.set(names::Label3, Property::Caption, std::string()), Status::Ok);
    EXPECT_TRUE(of<draw::DrawText>(names::Label3).empty());
}

TEST(ColourTable, ResolvesExplicitAndSystemColours) {
    const ColourTable table = ColourTable::standard();
    struct Case {
        Colour colour;
        Rgb seen;
    };
    for (const Case& c : std::vector<Case>{{Colour{0x0080C0FF}, Rgb{255, 192, 128}},
                                           {Colour{0x008080FF}, Rgb{255, 128, 128}},
                                           {Colour{0x000000C0}, Rgb{192, 0, 0}},
                                           {Colour{0x80000005}, Rgb{255, 255, 255}},
                                           {Colour{0x80000006}, Rgb{0, 0, 0}},
                                           {Colour{0x80000008}, Rgb{0, 0, 0}},
                                           {Colour{0x8000000F}, Rgb{0, 0, 0}}}) {
        EXPECT_EQ(table.resolve(c.colour), c.seen) << std::hex << c.colour.value;
    }
}

TEST(WrapCaptionRule, BreaksAtSpacesAndCutsOverlongWordsBetweenCharacters) {
    const FixedMetrics metrics;
    const Font font;
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string caption;
        double width;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"fits", "ab cd", 500, {"ab cd"}},
        {"breaks at the space", "ab cd", 499, {"ab", "cd"}},
        {"fills each line before breaking", "aa bb cc dd", 800, {"aa bb cc", "dd"}},
        {"no break at a hyphen", "Uran-235 Kern", 1000, {"Uran-235", "Kern"}},
        {"keeps doubled spaces inside a line", "ab  cd", 600, {"ab  cd"}},
        {"cuts between characters, umlauts whole", "Kühlwärme", 300, {"Küh", "lwä", "rme"}},
        {"cuts as late as the width allows",
         "Neutroneneinfang",
         550,
         {"Neutr", "onene", "infan", "g"}},
        {"a long word after a short one starts its own line",
         "U Neutroneneinfang",
         1600,
         {"U", "Neutroneneinfang"}},
        {"one character a line when nothing fits", "äb", 1, {"ä", "b"}},
        {"one character a line, spaces dropped", "ab cd", 1, {"a", "b", "c", "d"}},
        {"empty", "", 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapCaption(c.caption, font, c.width, metrics), c.lines) << c.what;
    }
}

}  // namespace
}  // namespace u235
