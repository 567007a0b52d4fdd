#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include "drawing.h"
#include "scene.h"
#include "scene_painter.h"

namespace u235 {
namespace {

struct FontCase {
    Font font;
    int twips;   // em height in twips: points x 20
    int pixels;  // em height in logical pixels at 96 dpi
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.font.size << " pt" << (c.font.bold ? " bold" : "")
        << (c.font.underline ? " underlined" : "");
}

class SceneFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(SceneFonts, SizeComesFromPointsAt96DpiInTheEmbeddedFace) {
    ASSERT_TRUE(registerSceneFonts()) << "the embedded faces did not load";
    const FontCase& c = GetParam();
    const QFont twips = sceneFontInTwips(c.font);
    const QFont pixels = sceneFontInPixels(c.font);
    EXPECT_EQ(twips.pixelSize(), c.twips);
    EXPECT_EQ(pixels.pixelSize(), c.pixels);
    for (const QFont& f : {twips, pixels}) {
        const QFontInfo info(f);
        EXPECT_EQ(info.family(), "Liberation Sans");
        EXPECT_EQ(info.weight(), c.font.bold ? 700 : 400);
        EXPECT_EQ(f.underline(), c.font.underline);
        EXPECT_FALSE(info.italic());
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SceneFonts,
    ::testing::Values(FontCase{Font{"MS Sans Serif", 9.75f, true, false}, 195, 13},
                      FontCase{Font{"MS Sans Serif", 12.0f, false, false}, 240, 16},
                      FontCase{Font{"MS Sans Serif", 13.5f, true, true}, 270, 18},
                      FontCase{Font{"MS Sans Serif", 18.0f, true, false}, 360, 24},
                      FontCase{Font{"MS Sans Serif", 10.0f, true, false}, 200, 13},
                      FontCase{Font{"MS Sans Serif", 20.0f, true, false}, 400, 27}),
    [](const ::testing::TestParamInfo<FontCase>& info) {
        const Font& f = info.param.font;
        std::ostringstream size;
        size << f.size;
        std::string points = size.str();
        std::ranges::replace(points, '.', '_');
        return points + "pt" + (f.bold ? "Bold" : "") + (f.underline ? "Underlined" : "");
    });

TEST(SceneFontFace, TheDesignedFaceNameResolvesToTheEmbeddedFace) {
    registerSceneFonts();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), "Liberation Sans");
}

TEST(SceneFontFace, MetricsIgnoreTheDeviceResolution) {
    const QFont font = sceneFontInPixels(Font{"MS Sans Serif", 13.5f, true, false});
    QImage at96(10, 10, QImage::Format_RGB32);
    at96.setDotsPerMeterX(3780);
    at96.setDotsPerMeterY(3780);
    QImage at144(10, 10, QImage::Format_RGB32);
    at144.setDotsPerMeterX(5669);
    at144.setDotsPerMeterY(5669);
    EXPECT_DOUBLE_EQ(QFontMetricsF(font, &at96).height(), QFontMetricsF(font, &at144).height());
    EXPECT_DOUBLE_EQ(QFontMetricsF(font, &at96).horizontalAdvance("Start"),
                     QFontMetricsF(font, &at144).horizontalAdvance("Start"));
}

// Widths are taken from the font itself so that the cases hold for any face.
class WrapCaption : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;
    Font m_font{"MS Sans Serif", 12.0f, false, false};
    SceneTextMetrics m_metrics;
    double width(std::string_view text) const { return m_metrics.advance(m_font, text); }
    Lines wrap(std::string_view caption, double w) const {
        return wrapCaption(caption, m_font, w, m_metrics);
    }
};

TEST_F(WrapCaption, BreaksGreedilyAtSpacesOnly) {
    struct Case {
        const char* what;
        std::string caption;
        double width;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"fits exactly", "aaa bbb", width("aaa bbb"), {"aaa bbb"}},
        {"one twip short", "aaa bbb", width("aaa bbb") - 1, {"aaa", "bbb"}},
        {"fills each line before breaking", "aa bb cc dd", width("aa bb cc"), {"aa bb cc", "dd"}},
        {"no break at a hyphen", "Uran-235 Kern", width("Uran-235 K"), {"Uran-235", "Kern"}},
        {"umlauts are single characters", "Wärme Kühl", width("Wärme"), {"Wärme", "Kühl"}},
        {"empty caption", "", 1000, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap(c.caption, c.width), c.lines) << c.what;
    }
}

TEST_F(WrapCaption, CutsAWordWiderThanTheLabelBetweenCharacters) {
    const std::string word = "Neutroneneinfang";
    for (const double w : {width("Neutr"), width("N") + 1, width("Neutroneneinfan")}) {
        const Lines lines = wrap(word, w);
        ASSERT_GT(lines.size(), 1) << w;
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
        }
        EXPECT_EQ(joined, word);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(width(lines[i]), w) << lines[i];
            if (i + 1 < lines.size()) {  // every cut is as late as the width allows
                EXPECT_GT(width(lines[i] + lines[i + 1].front()), w) << lines[i];
            }
        }
    }
    // Narrower than any character: still one character per line, never a lost or endless line.
    EXPECT_EQ(wrap("ab cd", 1), (Lines{"a", "b", "c", "d"}));
    // A long word after a short one starts on its own line.
    EXPECT_EQ(wrap("U Neutroneneinfang", width("Neutroneneinfang")),
              (Lines{"U", "Neutroneneinfang"}));
}

struct Fit {
    std::string label;
    std::string caption;
    Font font;
    double width = 0;
    double height = 0;
};

// Every caption the scene shows, at its designed font and at the fonts the handlers set.
std::vector<Fit> sceneCaptions() {
    std::vector<Fit> fits;
    const Scene scene = makeScene();
    for (const Element& e : scene.elements()) {
        if (const auto* l = std::get_if<Label>(&e)) {
            fits.push_back({l->name, l->caption, l->font, l->rect.width, l->rect.height});
        }
    }
    const Label& massNumber = *scene.find<Label>(names::Label2);
    fits.push_back({"Label2 at the capture", "236", Font{"MS Sans Serif", 20.0f, true, false},
                    massNumber.rect.width, massNumber.rect.height});
    fits.push_back({"Label2 after Start", "235", Font{"MS Sans Serif", 10.0f, true, false},
                    massNumber.rect.width, massNumber.rect.height});
    return fits;
}

TEST(SceneCaptions, EveryCaptionFitsItsLabel) {
    const SceneTextMetrics metrics;
    for (const Fit& f : sceneCaptions()) {
        const auto lines = wrapCaption(f.caption, f.font, f.width, metrics);
        ASSERT_FALSE(lines.empty()) << f.label;
        for (const std::string& line : lines) {
            EXPECT_LE(metrics.advance(f.font, line), f.width) << f.label << ": \"" << line << "\"";
        }
        const double lineHeight = metrics.lineHeight(f.font);
        EXPECT_LE(lines.size() * lineHeight, f.height)
            << f.label << ": " << lines.size() << " lines of " << lineHeight << " twips";
    }
}

TEST(SceneCaptions, TitleStaysOnOneLine) {
    const Scene scene = makeScene();
    const Label& title = *scene.find<Label>(names::Label1);
    EXPECT_EQ(wrapCaption(title.caption, title.font, title.rect.width, SceneTextMetrics()).size(),
              1);
}

}  // namespace
}  // namespace u235
