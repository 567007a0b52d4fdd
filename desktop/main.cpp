// The program entry: builds Form1 from the scene table, shows it and runs the event loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QLocale>
#include <QStringList>

#include "desktop/desktop_settings.h"
#include "desktop/startup.h"
#include "language/language.h"
#include "scene/starting_scene.h"

namespace {

// The codes of every language, as --help and a wrong --lang name them: "de, en".
std::string languageCodes() {
    std::string codes;
    for (const u235::Language language : u235::Language::all()) {
        codes += (codes.empty() ? "" : ", ") + std::string(language.code());
    }
    return codes;
}

// The value of an option given as `--name value` or `--name=value`, the last one given.
std::optional<std::string_view> optionValue(int argc, char** argv, std::string_view name) {
    std::optional<std::string_view> value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == name) {
            value = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
        } else if (arg.starts_with(name) && arg.substr(name.size()).starts_with('=')) {
            value = arg.substr(name.size() + 1);
        }
    }
    return value;
}

// The language a catalogue holds for that code or tag; empty, after saying why in the system's
// language, for one no catalogue holds.
std::optional<u235::Language> namedLanguage(std::string_view asked, u235::Language system) {
    if (std::optional<u235::Language> found = u235::Language::named(asked)) {
        return found;
    }
    std::fprintf(stderr, "%s\n",
                 u235::text(system, u235::Text::DesktopUnknownLanguage,
                            {{"language", asked}, {"languages", languageCodes()}})
                     .c_str());
    return std::nullopt;
}

u235::Language systemLanguage() {
    std::vector<std::string> tags;
    for (const QString& tag : QLocale::system().uiLanguages()) {
        tags.push_back(tag.toStdString());
    }
    return u235::Language::preferred(tags);
}

// The language asked for with --lang LL (or --lang=LL) and the second one with --second LL; else
// the first of the system's languages that a catalogue holds, German when none does, and no
// second one. Empty, after saying why, for a language no catalogue holds.
struct Languages {
    u235::Language first;
    std::optional<u235::Language> second;
};

std::optional<Languages> chosenLanguages(int argc, char** argv) {
    const u235::Language system = systemLanguage();
    Languages chosen{system, std::nullopt};
    if (const std::optional<std::string_view> asked = optionValue(argc, argv, "--lang")) {
        const std::optional<u235::Language> first = namedLanguage(*asked, system);
        if (!first) {
            return std::nullopt;
        }
        chosen.first = *first;
    }
    if (const std::optional<std::string_view> asked = optionValue(argc, argv, "--second")) {
        chosen.second = namedLanguage(*asked, system);
        if (!chosen.second) {
            return std::nullopt;
        }
    }
    return chosen;
}

// The program's own options; anything else stays for Qt (-platform, say).
struct Options {
    bool reducedMotion = false;
    bool help = false;
};

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ruhig") == 0) {
            options.reducedMotion = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            options.help = true;
        }
    }
    return options;
}

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Qt ends the process with an abort when no platform plugin can start (a DISPLAY that does not
// answer, say), after a few lines of its own. Say so in one line and leave with status 1 instead
// of a core dump; what Qt said meanwhile is kept back and shown only if the start succeeds.
QStringList g_startMessages;
std::string g_noDisplay;

void sayNoDisplay() {
    std::fprintf(stderr, "%s\n", g_noDisplay.c_str());
}

void startMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        sayNoDisplay();
        std::_Exit(1);
    }
    g_startMessages << message;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    const std::optional<Languages> languages = chosenLanguages(argc, argv);
    if (!languages) {
        return 2;
    }
    const u235::Language language = languages->first;
    if (options.help) {
        std::fputs(u235::text(language, u235::Text::DesktopUsage, {{"languages", languageCodes()}})
                       .c_str(),
                   stdout);
        return 0;
    }
    g_noDisplay = u235::text(language, u235::Text::DesktopNoDisplay);
    if (!displayAvailable()) {
        sayNoDisplay();
        return 1;
    }
    qInstallMessageHandler(startMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(g_startMessages)) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    const std::unique_ptr<u235::FormWindow> window =
        u235::startWindow(u235::startingScene(), language);
    if (!window) {
        return 1;
    }
    // Before the first paint: the event loop has not run yet.
    window->setReducedMotion(options.reducedMotion || u235::desktopAsksForReducedMotion());
    window->setSecondLanguage(languages->second);
    return QApplication::exec();
}
