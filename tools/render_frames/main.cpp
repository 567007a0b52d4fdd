// Renders a run of the animation headless, frame by frame, with the program's own window and
// painting driven by the virtual clock: the pictures are exactly what a pupil would see, and the
// same on every machine.
//
//   render_frames OUT_DIR [--fps N] [--scale F]   frames of one whole run: frame_0000.png ...
//   render_frames OUT_DIR --shots [--scale F]     the reference pictures of
//                                                 docs/pictures/moments.json: initial.png ...
#include <cstdio>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include "desktop/form_window.h"
#include "desktop/startup.h"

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

// One reference picture and when it is taken, in virtual milliseconds after the Start; a moment
// without a time is before the Start. A paused one is taken with the run paused by the teacher's
// key P, which then resumes it: no time passes meanwhile.
struct Moment {
    QString picture;
    std::optional<std::int64_t> afterStartMs;
    bool paused = false;
};

// The moments of the reference pictures, from docs/pictures/moments.json (built in): the same
// list that the reference_pictures test and the browser edition's pixel test read, so that all
// three speak of the same frames. The untimed ones come first, the rest in time order.
std::optional<std::vector<Moment>> referenceMoments() {
    QFile file(QStringLiteral(":/moments.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::vector<Moment> moments;
    std::optional<std::int64_t> latest;  // the time of the last timed moment so far
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    for (const auto& entry : list) {
        const QJsonObject o = entry.toObject();
        Moment m{o.value(QLatin1String("picture")).toString(), std::nullopt};
        const QJsonValue at = o.value(QLatin1String("afterStartMs"));
        if (at.isDouble()) {
            m.afterStartMs = at.toInteger();
        }
        const QJsonValue paused = o.value(QLatin1String("paused"));
        m.paused = paused.toBool();
        const bool inOrder = m.afterStartMs ? *m.afterStartMs >= latest.value_or(0) : !latest;
        if (m.picture.isEmpty() || (!at.isDouble() && !at.isNull()) || !inOrder ||
            (!paused.isUndefined() && !paused.isBool()) || (m.paused && !m.afterStartMs)) {
            return std::nullopt;
        }
        if (m.afterStartMs) {
            latest = m.afterStartMs;
        }
        moments.push_back(m);
    }
    if (moments.empty() || !moments.back().afterStartMs) {
        return std::nullopt;
    }
    return moments;
}

// A key pressed and let go on the focused button, as a teacher presses it.
void pressKey(FormWindow& window, Qt::Key key, const QString& text) {
    QWidget* focused = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(focused, &release);
}

int renderShots(FormWindow& window, VirtualTime& time, const QDir& dir,
                const std::vector<Moment>& moments) {
    std::optional<std::int64_t> start;
    for (const Moment& m : moments) {
        if (m.afterStartMs) {
            if (!start) {
                window.button(u235::ButtonId::Command1)->click();
                start = time.now();
            }
            time.runTo(window, *start + *m.afterStartMs);
        }
        if (m.paused) {
            pressKey(window, Qt::Key_P, QStringLiteral("p"));
        }
        if (!save(window, dir, m.picture + QStringLiteral(".png"))) {
            return 1;
        }
        if (m.paused) {
            pressKey(window, Qt::Key_P, QStringLiteral("p"));
        }
    }
    return 0;
}

int renderRun(FormWindow& window, VirtualTime& time, const QDir& dir, int fps,
              std::int64_t lastMomentMs) {
    window.button(u235::ButtonId::Command1)->click();
    const std::int64_t start = time.now();
    // A run ends in the resting scene of the last moment; a second more shows it standing.
    const std::int64_t endMs = lastMomentMs + 1000;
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
        u235::startWindow(u235::makeScene(), u235::kGerman, [&time] { return time.now(); });
    if (!window) {
        return 1;
    }

    const std::optional<std::vector<Moment>> moments = referenceMoments();
    if (!moments) {
        std::fputs("render_frames: the built-in docs/pictures/moments.json is unreadable\n",
                   stderr);
        return 1;
    }
    const QDir dir(options->outDir);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_frames: cannot create %s\n", qPrintable(options->outDir));
        return 1;
    }
    return options->shots
               ? renderShots(*window, time, dir, *moments)
               : renderRun(*window, time, dir, options->fps, *moments->back().afterStartMs);
}
