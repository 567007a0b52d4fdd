#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>

#include <gtest/gtest.h>

#include "animation.h"
#include "clock.h"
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
        EXPECT_EQ(info.family(), "u235 Sans");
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
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), "u235 Sans");
}

// The embedded faces are cut to Latin-1 and the characters of every text the core shows, as the
// build collected them: each must still be there, in both faces, or Qt would draw it from
// another face.
TEST(SceneFontFace, TheEmbeddedFacesHoldEveryCharacterTheCoreShowsAndLatin1) {
    QFile facts(QStringLiteral(U235_CORE_FACTS));
    ASSERT_TRUE(facts.open(QIODevice::ReadOnly)) << U235_CORE_FACTS;
    const QJsonArray shown = QJsonDocument::fromJson(facts.readAll()).object()["shown"].toArray();
    ASSERT_FALSE(shown.isEmpty());
    QString characters;
    for (const auto& text : shown) {
        characters += text.toString();
    }
    // And every character of the ranges they were cut to, as U+0020-007E.
    for (const QString& range : QStringLiteral(U235_FACE_UNICODES).split(u',')) {
        const QStringList ends = range.mid(2).split(u'-');
        ASSERT_EQ(ends.size(), 2) << range.toStdString();
        for (char32_t c = ends[0].toUInt(nullptr, 16); c <= ends[1].toUInt(nullptr, 16); ++c) {
            characters += QString::fromUcs4(&c, 1);
        }
    }
    for (const char* path :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        QFile face(QString::fromLatin1(path));
        ASSERT_TRUE(face.open(QIODevice::ReadOnly)) << path;
        const QRawFont font(face.readAll(), 12);
        ASSERT_TRUE(font.isValid()) << path;
        QString missing;
        for (const char32_t c : characters.toUcs4()) {
            if (!font.supportsCharacter(c) && !missing.contains(QString::fromUcs4(&c, 1))) {
                missing += QString::fromUcs4(&c, 1);
            }
        }
        EXPECT_TRUE(missing.isEmpty()) << path << " lacks " << missing.toStdString();
    }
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

struct Fit {
    std::string label;
    std::string caption;
    Font font;
    double width = 0;
    double height = 0;
    friend bool operator==(const Fit&, const Fit&) = default;
};

class NoPlatform : public Platform {
public:
    void endProgram() override {}
};

// Every caption the scene shows, at every font and in every rectangle the handlers give it: the
// scene table's, a whole run tick by tick, and the next Start.
std::vector<Fit> sceneCaptions() {
    Scene scene = makeScene();
    NoPlatform platform;
    Animation animation(scene, platform);
    Clock clock(animation);
    std::vector<Fit> fits;
    const auto take = [&] {
        for (const Element& e : scene.elements()) {
            if (const auto* l = std::get_if<Label>(&e)) {
                Fit fit{l->name, l->caption, l->font, l->rect.width, l->rect.height};
                if (std::ranges::find(fits, fit) == fits.end()) {
                    fits.push_back(std::move(fit));
                }
            }
        }
    };
    take();
    clock.click(ButtonId::Command1);
    take();
    while (clock.advanceToNextTick()) {
        take();
    }
    clock.click(ButtonId::Command1);
    take();
    return fits;
}

TEST(SceneCaptions, EveryCaptionFitsItsLabel) {
    const SceneTextMetrics metrics;
    const std::vector<Fit> fits = sceneCaptions();
    // The mass number at the capture, large and bold, is among them.
    EXPECT_TRUE(std::ranges::any_of(fits, [](const Fit& f) {
        return f.label == names::Label2 && f.caption == "236" && f.font.size > 18;
    }));
    for (const Fit& f : fits) {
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
