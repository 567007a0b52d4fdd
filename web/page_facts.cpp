// Prints, as JSON, what the page takes from the core at build time: the window's caption and the
// title of the fatal error's report, which the page names in its static HTML; every text the
// session shows in a whole run in every language (captions of the buttons and labels, as each
// handler sets them, and every status line that pause and slow motion bring, and what a screen
// reader is told: the summary, the names, the picture's alternative and each announcement), and
// every message of every catalogue, which the page's faces must hold; and the
// focus frame's width and inset, for the page's style. The build runs it with node and writes what
// it prints into the page and the faces' subset; it never reaches the page itself.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "drawing.h"
#include "focus_frame.h"
#include "language.h"
#include "runtime.h"
#include "scene.h"
#include "session.h"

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

// Every text the session shows: a whole run, then a run started again and taken through every
// pace, paused and running.
void addShownTexts(Language language, std::set<std::string>& shown) {
    const AnyMetrics metrics;
    Session session(makeScene(), metrics, language);
    collect(session, Outcome{}, shown);
    std::int64_t ms = 0;
    collect(session, session.click(ButtonId::Command1, ms), shown);
    ms = runOut(session, ms, shown);
    collect(session, session.click(ButtonId::Command1, ++ms), shown);
    for (int slower = 0; slower < 4; ++slower) {
        for (int pause = 0; pause < 2; ++pause) {
            collect(session, session.playback(Playback::TogglePause, ++ms), shown);
        }
        collect(session, session.playback(Playback::Slower, ++ms), shown);
    }
}

std::set<std::string> shownTexts() {
    std::set<std::string> shown;
    for (const Language language : Language::all()) {
        addShownTexts(language, shown);
    }
    shown.erase("");
    return shown;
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
        std::cout << "}";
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
    std::cout << "], \"focusFrame\": {\"width\": " << u235::FocusFrame::kWidth
              << ", \"inset\": " << u235::FocusFrame::kInset << "}}\n";
    return 0;
}
