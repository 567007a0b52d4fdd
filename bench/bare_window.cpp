// The yardsticks for the window benchmark: a bare Qt window of u235's size with two push buttons
// where u235 has its own, and nothing else; with --frames, the same window doing u235's frames by
// hand in the least way: Start glides a disc 175 ticks of 16 ms over its strip, repainting only
// that, holds 6 s, flashes the whole window once and moves a disc 15 ticks of 150 ms, then rests.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class HandWindow : public QWidget {
public:
    HandWindow() { setAttribute(Qt::WA_OpaquePaintEvent); }

    void start() {
        ticks(
            175, 16, [this](int n) { move(12 + 1.6 * (n - 1), 12 + 1.6 * n, 346); },
            [this] {
                QTimer::singleShot(6000, this, [this] {
                    m_background = Qt::magenta;
                    update();
                    ticks(
                        15, 150,
                        [this](int n) {
                            if (n == 1) {
                                m_background = Qt::white;
                                update();
                            }
                            move(362 + 20 * (n - 1), 362 + 20 * n, 200);
                        },
                        [] {});
                });
            });
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_background);
        if (m_background == Qt::white && m_disc.y() > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(m_disc, 10.0, 10.0);
        }
    }

private:
    // Calls tick(n) for n = 1 .. count, one every period ms, then done().
    void ticks(int count, int period, std::function<void(int)> tick, std::function<void()> done) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this,
                [timer, count, tick = std::move(tick), done = std::move(done), n = 0]() mutable {
                    tick(++n);
                    if (n == count) {
                        timer->deleteLater();
                        timer->stop();
                        done();
                    }
                });
        timer->start(period);
    }

    // Repaints the strip a disc leaves and enters.
    void move(double from, double to, double y) {
        m_disc = QPointF(to, y);
        update(
            QRectF(std::min(from, to) - 12, y - 12, std::abs(to - from) + 24, 24).toAlignedRect());
    }

    QColor m_background = Qt::white;
    QPointF m_disc;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool frames = argc > 1 && QByteArray(argv[1]) == "--frames";
    HandWindow hand;
    QWidget bare;
    QWidget& window = frames ? hand : bare;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(994, 760);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(64, 624, 113, 57);
    auto* end = new QPushButton(QStringLiteral("Ende"), &window);
    end->setGeometry(184, 624, 121, 57);
    if (frames) {
        QObject::connect(start, &QPushButton::clicked, &hand, [&hand] { hand.start(); });
    }
    window.show();
    return QApplication::exec();
}
