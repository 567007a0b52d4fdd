#include "form_window.h"

#include <cmath>
#include <cstdio>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

#include "focus_frame_style.h"

namespace u235 {

namespace {

constexpr std::array<const char*, 2> kButtonNames = {"Command1", "Command2"};
constexpr std::array<const char*, 3> kTimerNames = {"Timer1", "Timer2", "Timer3"};
constexpr std::array kTimerEvents = {EventSource::Timer1, EventSource::Timer2, EventSource::Timer3};

QRect pixelRect(const Rect& twips) {
    return QRect(qRound(twipsToPixels(twips.left)), qRound(twipsToPixels(twips.top)),
                 qRound(twipsToPixels(twips.width)), qRound(twipsToPixels(twips.height)));
}

// Platforms where nobody can see or click a message box.
bool nobodyWatches() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

FormWindow::FormWindow(Scene scene, QImage burst, Ticks ticks, QWidget* parent)
    : QWidget(parent),
      m_scene(std::move(scene)),
      m_shown(m_scene),
      m_animation(m_scene, *this),
      m_painter(std::move(burst)),
      m_ticks(ticks) {
    // Before anything here can make a screen reader ask for the window.
    m_accessibility = std::make_unique<SceneAccessibility>(*this, m_scene);
    connect(this, &FormWindow::handlerFinished, this, [this] { m_accessibility->sceneChanged(); });
    // The window owns the style; a button left without it falls back to the application's.
    m_buttonStyle = new FocusFrameStyle;
    m_buttonStyle->setParent(this);
    setWindowTitle(QString::fromStdString(m_scene.form().caption));
    setObjectName(QString::fromStdString(m_scene.form().name));
    // The scene never moves or scales, so the window keeps the designed client area.
    setFixedSize(qRound(twipsToPixels(m_scene.form().clientWidth)),
                 qRound(twipsToPixels(m_scene.form().clientHeight)));
    setAttribute(Qt::WA_OpaquePaintEvent);

    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        m_buttons[i] = makeButton(*m_scene.find<CommandButton>(kButtonNames[i]));
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { dispatch(EventSource::Command1); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { dispatch(EventSource::Command2); });
    // The focus order follows TabIndex; only the buttons take the focus.
    auto ordered = m_buttons;
    std::ranges::sort(ordered, {}, [this](QPushButton* b) {
        return m_scene.find<CommandButton>(b->objectName().toStdString())->tabIndex;
    });
    setTabOrder(ordered[0], ordered[1]);
    setFocusProxy(ordered[0]);

    for (std::size_t i = 0; i < kTimerNames.size(); ++i) {
        const Timer& model = *m_scene.find<Timer>(kTimerNames[i]);
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(kTimerNames[i]));
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(static_cast<int>(effectiveInterval(model.interval)));
        const EventSource event = kTimerEvents[i];
        connect(timer, &QTimer::timeout, this, [this, event] { dispatch(event); });
        m_timers[i] = timer;
    }
    syncWidgets();
}

FormWindow::~FormWindow() = default;

QPushButton* FormWindow::makeButton(const CommandButton& model) {
    auto* button = new QPushButton(QString::fromStdString(model.caption), this);
    button->setObjectName(QString::fromStdString(model.name));
    button->setGeometry(pixelRect(model.rect));
    button->setFont(sceneFontInPixels(model.font));
    button->setStyle(m_buttonStyle);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(this);
    return button;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter presses the focused button as Space does; a plain window has no default button.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (button->isEnabled() && !key->isAutoRepeat()) {
                button->click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::dispatch(EventSource event) {
    if (m_ended) {
        return;
    }
    try {
        m_animation.handle(event);
    } catch (const FatalError& error) {
        // Nothing may tick while the report waits for its reader.
        halt();
        reportFatalError(QString::fromStdString(error.what()), this);
        QCoreApplication::exit(1);
        return;
    }
    if (m_ended) {
        return;
    }
    refresh();
    emit handlerFinished();
}

void FormWindow::refresh() {
    syncWidgets();
    const QRegion changed = changedRegion();
    if (!changed.isEmpty()) {
        update(changed);
        m_shown = m_scene;
    }
}

// What a handler changed on screen, in logical pixels: where each changed element was and is
// now. A phase-1 tick repaints only the neutron's strip, not the whole window.
QRegion FormWindow::changedRegion() const {
    if (m_shown.form().backColor != m_scene.form().backColor) {
        return QRegion(rect());
    }
    const auto pixels = [](const Element& e) {
        const Rect r = paintBounds(e);
        // Whole pixels around fractional twips, with a margin for anti-aliased edges.
        const int left = static_cast<int>(std::floor(twipsToPixels(r.left))) - 2;
        const int top = static_cast<int>(std::floor(twipsToPixels(r.top))) - 2;
        const int right = static_cast<int>(std::ceil(twipsToPixels(r.right()))) + 2;
        const int bottom = static_cast<int>(std::ceil(twipsToPixels(r.bottom()))) + 2;
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    QRegion region;
    const auto& before = m_shown.elements();
    const auto& after = m_scene.elements();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i] || layerOf(after[i]) == 0) {
            continue;
        }
        if (u235::isVisible(before[i])) {
            region += pixels(before[i]);
        }
        if (u235::isVisible(after[i])) {
            region += pixels(after[i]);
        }
    }
    return region & rect();
}

void FormWindow::syncWidgets() {
    for (std::size_t i = 0; i < kTimerNames.size() && m_ticks == Ticks::QtTimers; ++i) {
        // A timer whose Enabled was set to the value it had keeps its period running.
        const bool enabled = m_scene.find<Timer>(kTimerNames[i])->enabled;
        if (enabled && !m_timers[i]->isActive()) {
            m_timers[i]->start();
        } else if (!enabled && m_timers[i]->isActive()) {
            m_timers[i]->stop();
        }
    }
    for (QPushButton* button : m_buttons) {
        const auto& model = *m_scene.find<CommandButton>(button->objectName().toStdString());
        const QString caption = QString::fromStdString(model.caption);
        if (button->text() != caption) {
            button->setText(caption);
        }
        button->setEnabled(model.enabled);
    }
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_painter.paint(painter, m_scene, event->rect());
}

void FormWindow::halt() {
    m_ended = true;
    for (QTimer* timer : m_timers) {
        timer->stop();
    }
}

void FormWindow::endProgram() {
    halt();
    QCoreApplication::exit(0);
}

void reportFatalError(const QString& message, QWidget* parent) {
    std::fprintf(stderr, "u235: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (nobodyWatches()) {
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Laufzeitfehler"), message,
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace u235
