#include "language/language.h"

#include <algorithm>
#include <cctype>

namespace u235 {

std::optional<Language> Language::named(std::string_view tag) {
    const std::string_view base = tag.substr(0, tag.find_first_of("-_"));
    for (std::size_t i = 0; i < catalogue::kLanguages; ++i) {
        const std::string_view code = catalogue::kCodes[i];
        // Language tags are compared without regard to case ("EN-gb" is English).
        if (std::equal(base.begin(), base.end(), code.begin(), code.end(), [](char a, char b) {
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

Language Language::next() const {
    return Language((m_index + 1) % catalogue::kLanguages);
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
    const auto* found = std::find(source.begin(), source.end(), german);
    if (found == source.end()) {
        return german;
    }
    return catalogue::kTexts[language.index()][static_cast<std::size_t>(found - source.begin())];
}

}  // namespace u235
