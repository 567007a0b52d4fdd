// Prints, as JSON, what the build takes from the core: the window's caption and the title of the
// fatal error's report, which the page names in its static HTML, and both in every language
// with the way the language runs;
// every text the session shows in a whole run in every language and after any of the teacher's
// keys (captions of the buttons and labels, as each handler sets them, every status line, and
// what a screen reader is told: the summary, the names, the picture's alternative and each
// announcement), and every message of every catalogue, which the faces must hold; the teacher's
// keys, for the manual pages; and the focus frame's width, inset and colour, for the page's style.
// It never reaches the page itself.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "animation/session.h"
#include "language/language.h"
#include "runtime/runtime.h"
#include "scene/drawing.h"
#include "scene/focus_frame.h"
#include "scene/scene.h"

namespace u235 {
namespace {

// Wrapping decides no text, only where its lines break: any measure will do.
class AnyMetrics : public TextMetrics {
public:
    double advance(const Font& /*font*/, std::string_view text) const override {
        return 100.0 * static_cast<double>(text.size());
    }
    double lineHeight(const Font& /*font*/) const override { return 200.0; }
};

void collect(const Session& session, const Outcome& outcome, std::set<std::string>& shown) {
    shown.insert(session.scene().form().caption);
    for (const Reading& reading : session.readings()) {
        shown.insert(reading.text);
    }
    shown.insert(outcome.announcements.begin(), outcome.announcements.end());
    for (const Element& element : session.scene().elements()) {
        if (const auto* button = std::get_if<CommandButton>(&element)) {
            shown.insert(button->caption);
        } else if (const auto* label = std::get_if<Label>(&element)) {
            shown.insert(label->caption);
        }
    }
    shown.insert(session.status());
}

// Runs the session until nothing is due, taking in what it shows on the way.
std::int64_t runOut(Session& session, std::int64_t ms, std::set<std::string>& shown) {
    while (const std::optional<std::int64_t> due = session.wakeAt()) {
        ms = std::max(ms, *due);
        collect(session, session.advanceTo(ms), shown);
    }
    return ms;
}

// The teacher's keys pressed in every order up to this many, each from a fresh run: enough to
// reach the slowest pace, paused, and to come back from it.
constexpr int kKeySequence = 5;

// Every text the session shows after the teacher's keys, in any order: each sequence of keys
// pressed during a run that has just started, every command of the table at every place, so that
// a text only a step, a faster pace or a new key brings is taken in without being named here.
void pressEveryKey(const TextMetrics& metrics, std::set<std::string>& shown) {
    // One key for each command: two keys that give the same one show the same. Shift+L turns
    // through the languages L turns through, the other way round: it shows what L shows.
    std::vector<KeyBinding> keys;
    for (const KeyBinding& binding : teacherKeys()) {
        if (!binding.shift && std::none_of(keys.begin(), keys.end(), [&](const KeyBinding& b) {
                return b.playback == binding.playback;
            })) {
            keys.push_back(binding);
        }
    }
    std::vector<std::size_t> sequence;
    // Counts through every sequence of up to kKeySequence keys, as digits in base keys.size().
    for (std::size_t length = 1; length <= kKeySequence; ++length) {
        sequence.assign(length, 0);
        for (;;) {
            Session session(makeScene(), metrics, kGerman);
            std::int64_t ms = 0;
            collect(session, session.click(ButtonId::Command1, ms), shown);
            for (const std::size_t key : sequence) {
                if (const std::optional<Outcome> outcome =
                        session.key(KeyPress{keys[key].key}, ++ms)) {
                    collect(session, *outcome, shown);
                }
            }
            std::size_t digit = 0;
            while (digit < length && ++sequence[digit] == keys.size()) {
                sequence[digit++] = 0;
            }
            if (digit == length) {
                break;
            }
        }
    }
}

// Every text the session shows in a whole run in that language.
void addShownTexts(Language language, std::set<std::string>& shown) {
    const AnyMetrics metrics;
    Session session(makeScene(), metrics, language);
    collect(session, Outcome{}, shown);
    collect(session, session.click(ButtonId::Command1, 0), shown);
    runOut(session, 0, shown);
}

// Every text the session shows: a whole run in every language, and what the teacher's keys bring
// (the language's key among them).
std::set<std::string> shownTexts() {
    std::set<std::string> shown;
    for (const Language language : Language::all()) {
        addShownTexts(language, shown);
    }
    pressEveryKey(AnyMetrics{}, shown);
    shown.erase("");
    return shown;
}

const char* playbackName(Playback playback) {
    switch (playback) {
        case Playback::TogglePause:
            return "TogglePause";
        case Playback::Step:
            return "Step";
        case Playback::Slower:
            return "Slower";
        case Playback::Faster:
            return "Faster";
        case Playback::ToggleFullScreen:
            return "ToggleFullScreen";
        case Playback::LeaveFullScreen:
            return "LeaveFullScreen";
        case Playback::NextLanguage:
            return "NextLanguage";
        case Playback::PreviousLanguage:
            return "PreviousLanguage";
        case Playback::ToggleSecondLanguage:
            return "ToggleSecondLanguage";
        case Playback::ToggleGlossary:
            return "ToggleGlossary";
        case Playback::ToggleCalm:
            return "ToggleCalm";
    }
    return "";
}

void printJson(std::string_view text) {
    std::cout << '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            std::cout << '\\' << c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view kHex = "0123456789abcdef";
            std::cout << "\\u00" << kHex[(c >> 4) & 0xf] << kHex[c & 0xf];
        } else {
            std::cout << c;
        }
    }
    std::cout << '"';
}

}  // namespace
}  // namespace u235

int main() {
    try {
        std::cout << "{\"caption\": ";
        u235::printJson(u235::makeScene().form().caption);
        std::cout << ", \"fatalTitle\": ";
        u235::printJson(u235::text(u235::kGerman, u235::Text::FatalTitle));
        std::cout << ", \"shown\": [";
        const char* separator = "";
        for (const std::string& text : u235::shownTexts()) {
            std::cout << separator;
            u235::printJson(text);
            separator = ", ";
        }
        std::cout << "], \"languages\": {";
        separator = "";
        for (const u235::Language language : u235::Language::all()) {
            std::cout << separator;
            u235::printJson(language.code());
            std::cout << ": {\"caption\": ";
            u235::printJson(u235::shownText(language, u235::makeScene().form().caption));
            std::cout << ", \"fatalTitle\": ";
            u235::printJson(u235::text(language, u235::Text::FatalTitle));
            std::cout << ", \"rightToLeft\": "
                      << (language.direction() == u235::TextDirection::RightToLeft ? "true"
                                                                                   : "false")
                      << "}";
            separator = ", ";
        }
        std::cout << "}, \"catalogues\": [";
        separator = "";
        for (const auto& texts : u235::catalogue::kTexts) {
            for (const std::string_view text : texts) {
                std::cout << separator;
                u235::printJson(text);
                separator = ", ";
            }
        }
        std::cout << "], \"keys\": [";
        separator = "";
        for (const u235::KeyBinding& key : u235::teacherKeys()) {
            std::cout << separator << "{\"key\": ";
            u235::printJson(key.key);
            std::cout << ", \"playback\": \"" << u235::playbackName(key.playback)
                      << "\", \"label\": ";
            u235::printJson(key.label);
            std::cout << ", \"shift\": " << (key.shift ? "true" : "false") << '}';
            separator = ", ";
        }
        std::cout << "], \"focusFrame\": {\"width\": " << u235::FocusFrame::kWidth
                  << ", \"inset\": " << u235::FocusFrame::kInset << ", \"colour\": [";
        const u235::Rgb colour = u235::FocusFrame::colour();
        std::cout << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue}
                  << "]}}\n";
    } catch (const std::exception& error) {
        // The build stops on this program's failure; say why.
        std::cerr << "u235_core_facts: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
