/*
 * Checks that the scene's texts are drawn from the embedded fonts at the right size and fit their
 * boxes in each language of Language::all(). The font tests compare what Qt resolves with the
 * expected size, weight and family, and look characters up in the font files themselves. The
 * caption tests first gather a list of places, each a text with its font and its box in twips,
 * then measure it with SceneTextMetrics. The scene's German caption serves as the key: shownText
 * turns it into the tested language before it is measured. The last test prints a report and sets
 * no condition.
 */
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iostream>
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

#include "animation/caption_places.h"
#include "animation/session.h"
#include "desktop/scene_painter.h"
#include "language/language.h"
#include "scene/drawing.h"
#include "scene/roles.h"
#include "scene/scene.h"
#include "tests/support/fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

// One font with both of its expected sizes. A point is 1/72 inch, so pixels are points x 96 / 72,
// rounded: 9.75 points give 195 twips and 13 pixels.
struct FontCase {
    Font font;
    int twips;   // em height in twips: points x 20
    int pixels;  // em height in logical pixels at 96 dpi
};

// GoogleTest finds this by argument-dependent lookup and prints it in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.font.size << " pt" << (c.font.bold ? " bold" : "")
        << (c.font.underline ? " underlined" : "");
}

class SceneFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(SceneFonts, SizeComesFromPointsAt96DpiInTheEmbeddedFace) {
    // Must come before any font is resolved: without the embedded faces Qt would pick a
    // substitute, and the checks below would describe that one.
    ASSERT_TRUE(registerSceneFonts()) << "the embedded faces did not load";
    const FontCase& c = GetParam();
    const QFont twips = sceneFontInTwips(c.font);
    const QFont pixels = sceneFontInPixels(c.font);
    EXPECT_EQ(twips.pixelSize(), c.twips);
    EXPECT_EQ(pixels.pixelSize(), c.pixels);
    for (const QFont& f : {twips, pixels}) {
        // QFontInfo tells which font Qt really uses, while the QFont holds only what was asked
        // for, so a silent substitution shows here.
        const QFontInfo info(f);
        EXPECT_EQ(info.family(), "u235 Sans");
        EXPECT_EQ(info.weight(), c.font.bold ? 700 : 400);
        EXPECT_EQ(f.underline(), c.font.underline);
        EXPECT_FALSE(info.italic());
    }
}

// The sizes of 10 and 20 points do not come out whole and so test the rounding: 13.33 pixels
// become 13, and 26.67 become 27.
INSTANTIATE_TEST_SUITE_P(
    , SceneFonts,
    ::testing::Values(FontCase{Font{"MS Sans Serif", 9.75f, true, false}, 195, 13},
                      FontCase{Font{"MS Sans Serif", 12.0f, false, false}, 240, 16},
                      FontCase{Font{"MS Sans Serif", 13.5f, true, true}, 270, 18},
                      FontCase{Font{"MS Sans Serif", 18.0f, true, false}, 360, 24},
                      FontCase{Font{"MS Sans Serif", 10.0f, true, false}, 200, 13},
                      FontCase{Font{"MS Sans Serif", 20.0f, true, false}, 400, 27}),
    [](const ::testing::TestParamInfo<FontCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a test name and wants each
        // name once, so the point in the size is replaced: 13.5 bold and underlined becomes
        // "13_5ptBoldUnderlined".
        const Font& f = info.param.font;
        std::ostringstream size;
        size << f.size;
        std::string points = size.str();
        std::ranges::replace(points, '.', '_');
        return points + "pt" + (f.bold ? "Bold" : "") + (f.underline ? "Underlined" : "");
    });

TEST(SceneFontFace, TheDesignedFaceNameResolvesToTheEmbeddedFace) {
    // Repeated here so that the test also holds when it is run alone.
    registerSceneFonts();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), "u235 Sans");
}

// The embedded faces are cut to Latin-1 and the characters of every text the core shows, as the
// build collected them: each must still be there, in u235 Sans or in u235 Sans Arabic beside it,
// for both weights, or Qt would draw it from another face. Latin-1 stays whole in u235 Sans.
TEST(SceneFontFace, TheEmbeddedFacesHoldEveryCharacterTheCoreShowsAndLatin1) {
    QFile facts(QStringLiteral(U235_CORE_FACTS));
    ASSERT_TRUE(facts.open(QIODevice::ReadOnly)) << U235_CORE_FACTS;
    const QJsonArray shown = QJsonDocument::fromJson(facts.readAll()).object()["shown"].toArray();
    // Unreadable JSON or a missing "shown" gives an empty array, with which the search for missing
    // characters would pass without having looked at one.
    ASSERT_FALSE(shown.isEmpty());
    QString characters;
    for (const auto& text : shown) {
        characters += text.toString();
    }
    // And every character of the ranges u235 Sans was cut to, as U+0020-007E.
    QString latin1;
    for (const QString& range : QStringLiteral(U235_FACE_UNICODES).split(u',')) {
        // Dropping "U+" and splitting at the hyphen leaves the two hexadecimal ends, "0020" and
        // "007E". A single code without a hyphen has only one part and fails the next check.
        const QStringList ends = range.mid(2).split(u'-');
        ASSERT_EQ(ends.size(), 2) << range.toStdString();
        // Both ends belong to the range, hence the <=.
        for (char32_t c = ends[0].toUInt(nullptr, 16); c <= ends[1].toUInt(nullptr, 16); ++c) {
            latin1 += QString::fromUcs4(&c, 1);
        }
    }
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. A file that did not open is stopped by the isValid checks below. The size
    // of 12 has no bearing on which characters the face holds.
    const auto rawFont = [](const char* path) {
        QFile face(QString::fromLatin1(path));
        EXPECT_TRUE(face.open(QIODevice::ReadOnly)) << path;
        return QRawFont(face.readAll(), 12);
    };
    // Returns the characters that none of the faces holds, each listed once, so an empty string
    // means that nothing is missing. It goes by code points and not by QChar, so that a surrogate
    // pair counts as one character.
    const auto lacking = [](const QString& text, std::initializer_list<const QRawFont*> faces) {
        QString missing;
        for (const char32_t c : text.toUcs4()) {
            const bool held = std::ranges::any_of(
                faces, [c](const QRawFont* font) { return font->supportsCharacter(c); });
            if (!held && !missing.contains(QString::fromUcs4(&c, 1))) {
                missing += QString::fromUcs4(&c, 1);
            }
        }
        return missing.toStdString();
    };
    // Regular goes with regular and bold with bold: a character present in only one weight is
    // still reported for the other.
    for (const auto& [path, arabicPath] :
         {std::pair{":/fonts/LiberationSans-Regular.ttf", ":/fonts/NotoSansArabic-Regular.ttf"},
          std::pair{":/fonts/LiberationSans-Bold.ttf", ":/fonts/NotoSansArabic-Bold.ttf"}}) {
        const QRawFont font = rawFont(path);
        const QRawFont arabic = rawFont(arabicPath);
        ASSERT_TRUE(font.isValid()) << path;
        ASSERT_TRUE(arabic.isValid()) << arabicPath;
        EXPECT_EQ(lacking(latin1, {&font}), "") << path << " lacks these";
        EXPECT_EQ(lacking(characters, {&font, &arabic}), "")
            << path << " and " << arabicPath << " lack these";
    }
}

TEST(SceneFontFace, MetricsIgnoreTheDeviceResolution) {
    const QFont font = sceneFontInPixels(Font{"MS Sans Serif", 13.5f, true, false});
    QImage at96(10, 10, QImage::Format_RGB32);
    // 3780 dots per metre are 96 dpi and 5669 are 144 dpi. A font sized in points would grow by
    // half between the two images; one sized in pixels must measure the same.
    at96.setDotsPerMeterX(3780);
    at96.setDotsPerMeterY(3780);
    QImage at144(10, 10, QImage::Format_RGB32);
    at144.setDotsPerMeterX(5669);
    at144.setDotsPerMeterY(5669);
    EXPECT_DOUBLE_EQ(QFontMetricsF(font, &at96).height(), QFontMetricsF(font, &at144).height());
    EXPECT_DOUBLE_EQ(QFontMetricsF(font, &at96).horizontalAdvance("Start"),
                     QFontMetricsF(font, &at144).horizontalAdvance("Start"));
}

// A caption in a box, in some language.
using Fit = CaptionPlace;

// Every caption the scene shows in that language, at every font and in every rectangle the
// handlers give it (captionPlaces: the scene table's, a whole run tick by tick, and the next
// Start); and the status line at its longest.
std::vector<Fit> sceneCaptions(Language language) {
    std::vector<Fit> fits;
    for (const CaptionPlace& place : captionPlaces()) {
        // Buttons are left to buttonCaptions, which sets a narrower width for them because of the
        // frame.
        if (!place.button) {
            fits.push_back({place.element, std::string(shownText(language, place.caption)),
                            place.font, place.width, place.height});
        }
    }
    FixedMetrics any;
    Session session(makeScene(), any, language);
    const Rect status = session.statusBox();
    // The status is read after every step, so five texts are collected: three while slowing down,
    // then two around the pause at that pace.
    for (const Playback pace : {Playback::Slower, Playback::Slower, Playback::Slower,
                                Playback::TogglePause, Playback::TogglePause}) {
        session.playback(pace, 0);
        fits.push_back({"the status line", session.status(), Session::statusFont(), status.width,
                        status.height});
    }
    return fits;
}

// Each button's caption on one line, clear of the frame around it (8 pixels each side).
std::vector<Fit> buttonCaptions(Language language) {
    std::vector<Fit> fits;
    const Scene scene = makeScene();
    for (const Element& e : scene.elements()) {
        if (const auto* b = std::get_if<CommandButton>(&e)) {
            // The rectangle is in twips and the inset in pixels, so the inset is converted before
            // it is taken off both sides.
            const double inside = b->rect.width - 2 * kButtonCaptionInset * kTwipsPerPixel;
            // Each button is tried with all three captions, whichever it holds in the scene, so a
            // caption may move to another button and still fit.
            for (const char* caption : {"Start", "Nochmal", "Ende"}) {
                fits.push_back({b->name, std::string(shownText(language, caption)), b->font, inside,
                                b->rect.height});
            }
        }
    }
    return fits;
}

class SceneCaptions : public ::testing::TestWithParam<Language> {};

}  // namespace

// Argument-dependent lookup does not reach from a namespace into an unnamed one inside it, so this
// overload stands in u235 itself, unlike the one for FontCase, whose type is in the unnamed
// namespace.
void PrintTo(Language language, std::ostream* os) {
    *os << language.code();
}

namespace {

TEST_P(SceneCaptions, EveryCaptionFitsItsLabel) {
    const SceneTextMetrics metrics;
    const std::vector<Fit> fits = sceneCaptions(GetParam());
    // The mass number at the capture, large and bold, is among them.
    EXPECT_TRUE(std::ranges::any_of(fits, [](const Fit& f) {
        // Guards the list itself: if the captions of the run were no longer gathered, the loop
        // below would pass with fewer boxes. Digits are not translated, so this holds for each
        // language.
        return f.element == roles::kNucleusMassNumber && f.caption == "236" && f.font.size > 18;
    }));
    for (const Fit& f : fits) {
        const auto lines = wrapCaption(f.caption, f.font, f.width, metrics);
        // No lines would mean no widths to compare and a height of 0, which would pass as a fit.
        ASSERT_FALSE(lines.empty()) << f.element;
        for (const std::string& line : lines) {
            // Wrapping alone is no proof of fitting, so each line is measured again, in case one
            // is still wider than the box.
            EXPECT_LE(metrics.advance(f.font, line), f.width)
                << f.element << ": \"" << line << "\"";
        }
        const double lineHeight = metrics.lineHeight(f.font);
        EXPECT_LE(lines.size() * lineHeight, f.height)
            << f.element << ": " << lines.size() << " lines of " << lineHeight << " twips";
    }
}

TEST_P(SceneCaptions, EveryButtonsCaptionFitsOnOneLine) {
    const SceneTextMetrics metrics;
    for (const Fit& f : buttonCaptions(GetParam())) {
        // Measured whole and without wrapping, so a caption of two words must also fit side by
        // side.
        EXPECT_LE(metrics.advance(f.font, f.caption), f.width) << f.element << ": " << f.caption;
    }
}

// EveryCaptionFitsItsLabel accepts as many lines as the box has height for; the title is held to a
// single one.
TEST_P(SceneCaptions, TitleStaysOnOneLine) {
    const Scene scene = makeScene();
    const Label& title = *scene.find<Label>(roles::kTitle);
    EXPECT_EQ(wrapCaption(std::string(shownText(GetParam(), title.caption)), title.font,
                          title.rect.width, SceneTextMetrics())
                  .size(),
              1);
}

// The parameters come from Language::all(), so a language added there is tested without a change
// here. Its code becomes the end of the test name, as in EveryCaptionFitsItsLabel/de.
INSTANTIATE_TEST_SUITE_P(, SceneCaptions, ::testing::ValuesIn(Language::all()),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.code());
                         });

// A text as a longer language might have it: every letter accented where Latin-1 has one, and
// each word 40 % longer.
std::string pseudoTranslated(const std::string& text) {
    static const std::vector<std::pair<char, const char*>> kAccents = {
        {'a', "á"}, {'e', "é"}, {'i', "í"}, {'o', "ö"}, {'u', "ü"}, {'n', "ñ"}, {'c', "ç"},
        {'A', "Å"}, {'E', "É"}, {'I', "Í"}, {'O', "Ö"}, {'U', "Ü"}, {'N', "Ñ"}, {'C', "Ç"}};
    const auto accented = [&](char c) {
        for (const auto& [plain, accent] : kAccents) {
            if (plain == c) {
                return std::string(accent);
            }
        }
        // Bytes of a character that is already multi-byte, such as an umlaut, match no plain
        // letter and pass through unchanged, which keeps the UTF-8 intact.
        return std::string(1, c);
    };
    std::string result;
    std::string word;
    const auto endWord = [&] {
        // Four tenths of the word's length, rounded up: "Nochmal" with 7 letters gets (28 + 9) /
        // 10 = 3 more. An empty word, as between two spaces, gets 9 / 10 = 0. The length is in
        // bytes of the original, so an umlaut counts as two.
        const std::size_t extra = (word.size() * 4 + 9) / 10;
        for (std::size_t i = 0; i < extra; ++i) {
            result += "é";
        }
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ') {
            endWord();
            result += ' ';
        } else {
            word += c;
            result += accented(c);
        }
    }
    // The last word has no space after it to end it. "Ende" becomes "Éñdé" in the loop and
    // "Éñdééé" here.
    endWord();
    return result;
}

// Not a check but a report: which boxes a translation 40 % longer than the German would
// overflow, so that a translator knows where to be brief.
TEST(PseudoLanguage, ShowsWhichBoxesATranslation40PercentLongerWouldOverflow) {
    const SceneTextMetrics metrics;
    std::ostringstream report;
    int overflowing = 0;
    for (const Fit& f : sceneCaptions(kGerman)) {
        // Numbers and element symbols read alike in every language.
        if (f.caption.size() <= 3 || std::ranges::all_of(f.caption, [](char c) {
                // The cast is needed because isdigit is undefined for negative values, which the
                // bytes of an umlaut have where char is signed.
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            })) {
            continue;
        }
        const std::string longer = pseudoTranslated(f.caption);
        const auto lines = wrapCaption(longer, f.font, f.width, metrics);
        const double height = lines.size() * metrics.lineHeight(f.font);
        double widest = 0;
        for (const std::string& line : lines) {
            widest = std::max(widest, metrics.advance(f.font, line));
        }
        // Too high and too wide count as one overflow; the report gives both measures, so that the
        // cause can be read from it.
        if (height > f.height || widest > f.width) {
            ++overflowing;
            report << "  " << f.element << ": " << lines.size() << " lines, " << height << " of "
                   << f.height << " twips high, " << widest << " of " << f.width
                   << " twips wide: \"" << longer << "\"\n";
        }
    }
    std::cout << "A translation 40 % longer than the German would overflow " << overflowing
              << " boxes:\n"
              << report.str();
}

}  // namespace
}  // namespace u235
