#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/texts.h"

namespace u235 {

/// Which way a language's lines run: the paragraph direction its texts are laid out in.
enum class TextDirection { LeftToRight, RightToLeft };

/// A language the catalogues hold, by its place among them; German, the source, comes first.
class Language {
public:
    /// German.
    constexpr Language() = default;

    /// The language of a code ("en") or of a tag whose first part is one ("en-GB", "en_US");
    /// empty when no catalogue holds it.
    static std::optional<Language> named(std::string_view tag);
    /// The first of the preferred languages (best first) that a catalogue holds; German when
    /// none does.
    static Language preferred(std::span<const std::string> tags);
    /// Every language, German first.
    static std::vector<Language> all();

    /// Its code, as the catalogue's file is named: "de", "en".
    std::string_view code() const;
    /// Which way its texts run, as its catalogue says: right to left for Arabic and Persian.
    TextDirection direction() const;
    /// The language after this one, and German after the last: what the L key turns to.
    Language next() const;
    /// The language before this one, and the last before German: what Shift+L turns to.
    Language previous() const;

    /// Its place among all(): the row of the compiled catalogues.
    std::size_t index() const { return m_index; }

    friend bool operator==(Language, Language) = default;

private:
    constexpr explicit Language(std::size_t index) : m_index(index) {}
    std::size_t m_index = 0;
};

/// German, the language every text is written in first.
inline constexpr Language kGerman{};

/// The language T turns to from the run's language `first`: the second language chosen, or where
/// none is (or it is `first` itself) the one L would turn to next, so that T always shows another.
Language otherLanguage(Language first, std::optional<Language> second);

/// The direction a text is laid out in, shown in a language that runs `direction`: that
/// direction, but left to right for a text without a letter of a right-to-left script, such as a
/// number or an element's symbol, which reads alike in every language and stays where it stood.
TextDirection directionOf(std::string_view text, TextDirection direction);

/// A value for one {name} in a message.
struct Placeholder {
    std::string_view name;
    std::string_view value;
};

/// The message in that language, each {name} in it replaced by its value.
std::string text(Language language, Text key, std::initializer_list<Placeholder> values = {});

/// The German message of a key that has no placeholders: the text as the core holds it.
std::string_view germanText(Text key);

/// A text the scene holds in German (a caption, a button's text) as that language shows it; the
/// text itself where no message has it as its German text (numbers, element symbols).
std::string_view shownText(Language language, std::string_view german);

}  // namespace u235
