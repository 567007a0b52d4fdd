// Linked into the test build u235_fault only, never into u235. On the offscreen platform nobody
// can press "Start", so this presses it once the event loop runs; the Start handler then meets
// the element that this build lacks and raises the fatal run-time error.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

void pressStartWhereNobodyCan() {
    QTimer::singleShot(0, [] {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* start = window->findChild<QPushButton*>(QStringLiteral("Command1"))) {
                start->click();
                return;
            }
        }
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(pressStartWhereNobodyCan)
