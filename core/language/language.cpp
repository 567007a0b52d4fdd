/*
 * Finds languages and messages in the catalogue tables and decides which way a given text runs. A
 * Language is only a row index: named() and preferred() get it from tags, next() and previous()
 * step round the rows, and text() and shownText() pair it with a column to reach a message. A
 * column stands for the same key in each row, which is how shownText() gets from German to another
 * language.
 */
#include "language/language.h"

#include <algorithm>
#include <cctype>

namespace u235 {

namespace {

// The code point that begins at `at` in UTF-8 text, and moves `at` past it; a stray byte is read
// as itself.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text yields its lead byte alone, so no read passes the
    // end; that value is below 0x100 and never counts as right to left.
    if (at + length > text.size()) {
        return byte(at++);
    }
    // The mask drops the length bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. D7 90 gives 0x17, then 0x17 << 6 | 0x10 = 0x5D0, a Hebrew letter.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

// Whether the code point lies in a block Unicode gives to the scripts written from right to
// left: Hebrew, Arabic, Syriac, Thaana, N'Ko and their neighbours, their presentation forms, and
// those beyond the basic plane.
bool runsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

TextDirection directionOf(std::string_view text, TextDirection direction) {
    if (direction == TextDirection::LeftToRight) {
        return direction;
    }
    for (std::size_t at = 0; at < text.size();) {
        if (runsRightToLeft(nextCodePoint(text, at))) {
            return direction;
        }
    }
    return TextDirection::LeftToRight;
}

std::optional<Language> Language::named(std::string_view tag) {
    const std::string_view base = tag.substr(0, tag.find_first_of("-_"));
    for (std::size_t i = 0; i < catalogue::kLanguages; ++i) {
        const std::string_view code = catalogue::kCodes[i];
        // Language tags are compared without regard to case ("EN-gb" is English).
        if (std::equal(base.begin(), base.end(), code.begin(), code.end(), [](char a, char b) {
                // Only the tag's side is lowered, so a catalogue code must be in lower case to
                // match. The cast is needed because tolower is undefined for negative char values.
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return Language(i);
        }
    }
    return std::nullopt;
}

Language Language::preferred(std::span<const std::string> tags) {
    for (const std::string& tag : tags) {
        if (const std::optional<Language> found = named(tag)) {
            return *found;
        }
    }
    return kGerman;
}

std::vector<Language> Language::all() {
    std::vector<Language> languages;
    for (std::size_t i = 0; i < catalogue::kLanguages; ++i) {
        languages.push_back(Language(i));
    }
    return languages;
}

std::string_view Language::code() const {
    return catalogue::kCodes[m_index];
}

TextDirection Language::direction() const {
    return catalogue::kRightToLeft[m_index] ? TextDirection::RightToLeft
                                            : TextDirection::LeftToRight;
}

Language Language::next() const {
    return Language((m_index + 1) % catalogue::kLanguages);
}

Language Language::previous() const {
    // Adding the count first keeps the unsigned index from wrapping below zero: with 3 languages,
    // index 0 gives (0 + 3 - 1) % 3 = 2.
    return Language((m_index + catalogue::kLanguages - 1) % catalogue::kLanguages);
}

Language otherLanguage(Language first, std::optional<Language> second) {
    return second && *second != first ? *second : first.next();
}

std::string text(Language language, Text key, std::initializer_list<Placeholder> values) {
    const std::string_view message =
        catalogue::kTexts[language.index()][static_cast<std::size_t>(key)];
    std::string result;
    result.reserve(message.size());
    std::size_t at = 0;
    while (at < message.size()) {
        const std::size_t open = message.find('{', at);
        // With no opening brace, npos carries over to close, so one test ends the loop for either
        // missing brace and the rest is copied unchanged.
        const std::size_t close = open == std::string_view::npos ? open : message.find('}', open);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view name = message.substr(open + 1, close - open - 1);
        const auto* value = std::find_if(values.begin(), values.end(),
                                         [&](const Placeholder& p) { return p.name == name; });
        result.append(message.substr(at, open - at));
        if (value == values.end()) {
            result.append(message.substr(open, close + 1 - open));
        } else {
            result.append(value->value);
        }
        // The search goes on in the message, not in the result, so braces inside an inserted value
        // are not expanded.
        at = close + 1;
    }
    result.append(message.substr(std::min(at, message.size())));
    return result;
}

std::string_view germanText(Text key) {
    return catalogue::kTexts[kGerman.index()][static_cast<std::size_t>(key)];
}

std::string_view shownText(Language language, std::string_view german) {
    const auto& source = catalogue::kTexts[kGerman.index()];
    // The first match wins: where two keys share a German text, the lower key's message is shown.
    const auto* found = std::find(source.begin(), source.end(), german);
    if (found == source.end()) {
        return german;
    }
    return catalogue::kTexts[language.index()][static_cast<std::size_t>(found - source.begin())];
}

}  // namespace u235
