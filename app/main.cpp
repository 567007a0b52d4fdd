// The program entry: builds Form1 from the scene table, shows it and runs the event loop.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QStringList>

#include "starting_scene.h"
#include "startup.h"

namespace {

constexpr const char* kNoDisplay =
    "u235: keine grafische Anzeige erreichbar; ohne Bildschirm startet es z. B. mit: "
    "xvfb-run -a u235\n";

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
    return window ? QApplication::exec() : 1;
}
