// The yardstick for the window benchmark: a bare Qt window of u235's size with two push buttons
// where u235 has its own, and nothing else.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(994, 760);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(64, 624, 113, 57);
    auto* end = new QPushButton(QStringLiteral("Ende"), &window);
    end->setGeometry(184, 624, 121, 57);
    window.show();
    return QApplication::exec();
}
