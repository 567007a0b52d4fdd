// Renders a run of the animation headless, frame by frame, with the program's own window and
// painting driven by the virtual clock: the pictures are exactly what a pupil would see, and the
// same on every machine.
//
//   render_frames OUT_DIR [--fps N] [--scale F]   frames of one whole run: frame_0000.png ...
//   render_frames OUT_DIR --shots [--scale F]     the reference pictures: initial, glide,
//                                                 capture, burst, flight and closing .png
#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include "form_window.h"
#include "startup.h"

namespace {

using u235::FormWindow;

// The renderer's time: an event loop that wakes the window exactly when the session asks, and
// never late, in virtual milliseconds.
class VirtualTime {
public:
    std::int64_t now() const { return m_now; }

    // Lets the time run to `at`, waking the window at every moment it is due on the way.
    void runTo(FormWindow& window, std::int64_t at) {
        for (auto due = window.session().wakeAt(); due && *due <= at;
             due = window.session().wakeAt()) {
            m_now = std::max(m_now, *due);
            window.wake();
        }
        m_now = at;
        window.wake();
    }

private:
    std::int64_t m_now = 0;
};

struct Options {
    QString outDir;
    int fps = 25;
    double scale = 1.0;
    bool shots = false;
};

std::optional<Options> parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--fps") && i + 1 < args.size()) {
            o.fps = args[++i].toInt(&ok);
            ok = ok && o.fps > 0 && o.fps <= 1000;
        } else if (a == QLatin1String("--scale") && i + 1 < args.size()) {
            o.scale = args[++i].toDouble(&ok);
            ok = ok && o.scale >= 1 && o.scale <= 4;
        } else if (a == QLatin1String("--shots")) {
            o.shots = true;
        } else if (!a.startsWith(QLatin1Char('-')) && o.outDir.isEmpty()) {
            o.outDir = a;
        } else {
            ok = false;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (o.outDir.isEmpty()) {
        return std::nullopt;
    }
    return o;
}

bool save(FormWindow& window, const QDir& dir, const QString& name) {
    // What the event loop would have done by now: activation, focus, repaints.
    QApplication::processEvents();
    const QString path = dir.filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "render_frames: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The moments of the reference pictures in virtual milliseconds after the Start: the neutron
// gliding under its arrow (tick 110), just after the capture, during the flash of the burst, the
// fragments in flight (tick 7 of phase 3), and the resting scene.
constexpr std::int64_t kGlideMs = 1770;
constexpr std::int64_t kCaptureMs = 3000;
constexpr std::int64_t kBurstMs = 8850;
constexpr std::int64_t kFlightMs = 9900;
constexpr std::int64_t kClosingMs = 11500;

int renderShots(FormWindow& window, VirtualTime& time, const QDir& dir) {
    if (!save(window, dir, QStringLiteral("initial.png"))) {
        return 1;
    }
    window.button(0)->click();
    const std::int64_t start = time.now();
    const std::pair<std::int64_t, const char*> shots[] = {{kGlideMs, "glide.png"},
                                                          {kCaptureMs, "capture.png"},
                                                          {kBurstMs, "burst.png"},
                                                          {kFlightMs, "flight.png"},
                                                          {kClosingMs, "closing.png"}};
    for (const auto& [at, name] : shots) {
        time.runTo(window, start + at);
        if (!save(window, dir, QString::fromLatin1(name))) {
            return 1;
        }
    }
    return 0;
}

int renderRun(FormWindow& window, VirtualTime& time, const QDir& dir, int fps) {
    window.button(0)->click();
    const std::int64_t start = time.now();
    // A run ends in the resting scene; a second more shows it standing.
    const std::int64_t endMs = kClosingMs + 1000;
    for (int frame = 0;; ++frame) {
        const std::int64_t at = std::int64_t{frame} * 1000 / fps;
        if (at > endMs) {
            break;
        }
        time.runTo(window, start + at);
        if (!save(window, dir,
                  QStringLiteral("frame_%1.png").arg(frame, 4, 10, QLatin1Char('0')))) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    const std::optional<Options> options = parse(args);
    if (!options) {
        std::fputs(
            "usage: render_frames OUT_DIR [--fps N] [--scale F] | OUT_DIR --shots [--scale F]\n",
            stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(options->scale));
    QApplication app(argc, argv);
    // Every event takes the program's own path through the window, as a real tick would; only
    // the time is virtual.
    VirtualTime time;
    const std::unique_ptr<FormWindow> window =
        u235::startWindow(u235::makeScene(), [&time] { return time.now(); });
    if (!window) {
        return 1;
    }

    const QDir dir(options->outDir);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_frames: cannot create %s\n", qPrintable(options->outDir));
        return 1;
    }
    return options->shots ? renderShots(*window, time, dir)
                          : renderRun(*window, time, dir, options->fps);
}
