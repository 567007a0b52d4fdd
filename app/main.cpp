// The program entry: builds Form1 from the scene table, shows it and runs the event loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QStringList>

#include "desktop_settings.h"
#include "starting_scene.h"
#include "startup.h"

namespace {

constexpr const char* kNoDisplay =
    "u235: keine grafische Anzeige erreichbar; ohne Bildschirm startet es z. B. mit: "
    "xvfb-run -a u235\n";

constexpr const char* kUsage =
    "Aufruf: u235 [--ruhig]\n"
    "Zeigt auf Deutsch, wie ein langsames Neutron einen Uran-235-Kern spaltet.\n"
    "\n"
    "  --ruhig   der Hintergrund blitzt beim Zerplatzen nicht auf, wie bei der\n"
    "            Einstellung „Animationen reduzieren“ des Systems\n"
    "  --help    zeigt diese Hilfe\n"
    "\n"
    "Die Tasten für die Lehrkraft beschreibt man u235.\n";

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

void startMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    g_startMessages << message;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!displayAvailable()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    qInstallMessageHandler(startMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(g_startMessages)) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    const std::unique_ptr<u235::FormWindow> window = u235::startWindow(u235::startingScene());
    if (!window) {
        return 1;
    }
    // Before the first paint: the event loop has not run yet.
    window->setReducedMotion(options.reducedMotion || u235::desktopAsksForReducedMotion());
    return QApplication::exec();
}
