#include "language/language.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace u235 {
namespace {

Language english() {
    return Language::named("en").value();
}

TEST(LanguageTest, IsFoundByItsCodeOrATagThatBeginsWithIt) {
    struct Case {
        const char* tag;
        const char* code;  // nullptr: no catalogue
    };
    for (const Case& c : std::vector<Case>{{"de", "de"},
                                           {"en", "en"},
                                           {"en-GB", "en"},
                                           {"en_US.UTF-8", "en"},
                                           {"EN-gb", "en"},
                                           {"de-AT", "de"},
                                           // As a browser, --lang and ?lang= or LANG name them.
                                           {"uk-UA", "uk"},
                                           {"tr-TR", "tr"},
                                           {"ru-RU", "ru"},
                                           {"pl_PL.UTF-8", "pl"},
                                           {"fr", nullptr},
                                           {"pt-BR", nullptr},
                                           {"", nullptr},
                                           {"e", nullptr}}) {
        const std::optional<Language> found = Language::named(c.tag);
        if (c.code) {
            ASSERT_TRUE(found) << c.tag;
            EXPECT_EQ(found->code(), c.code) << c.tag;
        } else {
            EXPECT_FALSE(found) << c.tag;
        }
    }
}

TEST(LanguageTest, PreferredIsTheFirstWithACatalogueAndGermanWhenNone) {
    EXPECT_EQ(Language::preferred(std::vector<std::string>{"fr-FR", "en-US", "de"}), english());
    EXPECT_EQ(Language::preferred(std::vector<std::string>{"pt-BR", "uk-UA", "en"}),
              Language::named("uk"));
    EXPECT_EQ(Language::preferred(std::vector<std::string>{"de-CH", "en"}), kGerman);
    EXPECT_EQ(Language::preferred(std::vector<std::string>{"fr", "it"}), kGerman);
    EXPECT_EQ(Language::preferred({}), kGerman);
}

TEST(LanguageTest, NextTurnsThroughEveryLanguageBackToGerman) {
    const std::vector<Language> all = Language::all();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.front(), kGerman);
    Language language = kGerman;
    for (std::size_t i = 1; i <= all.size(); ++i) {
        language = language.next();
        EXPECT_EQ(language, all[i % all.size()]);
    }
}

TEST(LanguageTest, TextFillsEachPlaceholderWithItsValue) {
    EXPECT_EQ(text(kGerman, Text::StatusPace, {{"slowdown", "4"}}), "Zeitlupe: 1/4");
    EXPECT_EQ(text(english(), Text::StatusPace, {{"slowdown", "4"}}), "Slow motion: 1/4");
    // A value is not read again for placeholders; an unnamed one stays as it is.
    EXPECT_EQ(text(kGerman, Text::NuclideName, {{"element", "{mass}"}}), "{mass}-{mass}");
    EXPECT_EQ(text(kGerman, Text::FatalTitle), "Laufzeitfehler");
}

TEST(LanguageTest, ShownTextTranslatesWhatTheSceneHoldsInGerman) {
    EXPECT_EQ(shownText(english(), "Nochmal"), "Again");
    EXPECT_EQ(shownText(kGerman, "Nochmal"), "Nochmal");
    // Numbers and element symbols are the same in every language.
    EXPECT_EQ(shownText(english(), "236"), "236");
    EXPECT_EQ(shownText(english(), "Kr"), "Kr");
}

// The direction comes with each catalogue, from the script its words are written in.
TEST(LanguageTest, ArabicAndPersianRunRightToLeftAndEveryOtherLanguageLeftToRight) {
    const std::vector<std::pair<std::string, TextDirection>> expected = {
        {"de", TextDirection::LeftToRight}, {"ar", TextDirection::RightToLeft},
        {"en", TextDirection::LeftToRight}, {"fa", TextDirection::RightToLeft},
        {"pl", TextDirection::LeftToRight}, {"ru", TextDirection::LeftToRight},
        {"tr", TextDirection::LeftToRight}, {"uk", TextDirection::LeftToRight}};
    ASSERT_EQ(Language::all().size(), expected.size());
    for (const auto& [code, direction] : expected) {
        const std::optional<Language> language = Language::named(code);
        ASSERT_TRUE(language) << code;
        EXPECT_EQ(language->direction(), direction) << code;
    }
}

TEST(LanguageTest, ATextRunsItsLanguagesWayUnlessItHoldsNoRightToLeftLetter) {
    constexpr auto kLtr = TextDirection::LeftToRight;
    constexpr auto kRtl = TextDirection::RightToLeft;
    struct Case {
        std::string text;
        TextDirection language;
        TextDirection shown;
    };
    for (const Case& c : std::vector<Case>{
             // Numbers and element symbols stay where they stood, in any language.
             {"236", kRtl, kLtr},
             {"U", kRtl, kLtr},
             {"1/4", kRtl, kLtr},
             {"", kRtl, kLtr},
             // A caption in Arabic letters runs right to left, whatever it begins with.
             {"\u0646\u0648\u0627\u0629", kRtl, kRtl},
             {"U-236 \u0646\u0648\u0627\u0629", kRtl, kRtl},
             // Persian's own letters (\u06a9, \u06cc) and its joiner among them.
             {"\u06a9\u200c\u06cc", kRtl, kRtl},
             // A language that runs left to right lays every text out so.
             {"\u0646\u0648\u0627\u0629", kLtr, kLtr},
             {"Kern", kLtr, kLtr},
             // A cut UTF-8 sequence is read byte by byte, never beyond the text.
             {std::string("\xd9", 1), kRtl, kLtr}}) {
        EXPECT_EQ(directionOf(c.text, c.language), c.shown) << c.text;
    }
}

}  // namespace
}  // namespace u235
