#include "desktop/form_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

#include "desktop/focus_frame_style.h"
#include "desktop/glossary_view.h"
#include "desktop/key_names.h"
#include "runtime/runtime.h"

namespace u235 {

namespace {

QSize designedSize(const Form& form) {
    return QSize(qRound(twipsToPixels(form.clientWidth)), qRound(twipsToPixels(form.clientHeight)));
}

// Platforms where nobody can see or click a message box.
bool nobodyWatches() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

void FormWindow::followDirection() {
    // The buttons' texts run the language's way; where the buttons stand is the scene's, which is
    // never mirrored (they are placed, not laid out).
    setLayoutDirection(m_session.language().direction() == TextDirection::RightToLeft
                           ? Qt::RightToLeft
                           : Qt::LeftToRight);
}

FormWindow::FormWindow(Scene scene, QImage burst, Language language, WallClock wallClock,
                       QWidget* parent)
    : QWidget(parent),
      m_painter(std::move(burst)),
      m_session(std::move(scene), m_painter.metrics(), language),
      m_wallClock(std::move(wallClock)) {
    m_started.start();
    // Before anything here can make a screen reader ask for the window.
    m_accessibility =
        std::make_unique<SceneAccessibility>(*this, m_session.scene(), m_session.readings());
    // The window owns the style; a button left without it falls back to the application's.
    m_buttonStyle = new FocusFrameStyle;
    m_buttonStyle->setParent(this);
    const Form& form = m_session.scene().form();
    setWindowTitle(QString::fromStdString(form.caption));
    setObjectName(QString::fromStdString(form.name));
    // The scene never moves or scales, so the window keeps the designed client area; only full
    // screen scales it as a whole.
    setFixedSize(designedSize(form));
    setAttribute(Qt::WA_OpaquePaintEvent);
    followDirection();

    for (const ButtonId id : kButtons) {
        QPushButton* button = makeButton(*m_session.scene().find<CommandButton>(elementOf(id)));
        connect(button, &QPushButton::clicked, this, [this, id] { click(id); });
        m_buttons.at(static_cast<std::size_t>(id)) = button;
    }
    // Only the buttons take the focus, in the core's order, starting on the one it names.
    const std::vector<ButtonId> order = tabOrder(m_session.scene());
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(button(order[i - 1]), button(order[i]));
    }
    if (const std::optional<ButtonId> first = openingFocus(m_session.scene())) {
        setFocusProxy(button(*first));
    }

    // The session names when it is due next; one single-shot timer wakes it then.
    m_wake = new QTimer(this);
    m_wake->setObjectName(QStringLiteral("wake"));
    m_wake->setSingleShot(true);
    m_wake->setTimerType(Qt::PreciseTimer);
    connect(m_wake, &QTimer::timeout, this, &FormWindow::wake);
    // Over the buttons: made after them.
    m_glossary = new GlossaryView(this);
    syncButtons();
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
    // Enter presses the focused button as Space does; a plain window has no default button. The
    // keypad's Enter comes with the keypad's modifier.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (playbackKey(*key)) {
            return true;
        }
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (button->isEnabled() && !key->isAutoRepeat()) {
                button->click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (!playbackKey(*event)) {
        QWidget::keyPressEvent(event);
    }
}

bool FormWindow::playbackKey(const QKeyEvent& key) {
    const bool command =
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    const std::optional<Outcome> outcome =
        m_session.key(KeyPress{webKeyName(key), command, key.isAutoRepeat(),
                               (key.modifiers() & Qt::ShiftModifier) != 0},
                      now());
    if (outcome) {
        carryOut(*outcome);
    }
    return outcome.has_value();
}

std::int64_t FormWindow::now() const {
    return m_wallClock ? m_wallClock() : m_started.elapsed();
}

PixelRect FormWindow::device(double ratio) const {
    return PixelRect{0, 0, static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio))};
}

void FormWindow::setReducedMotion(bool on) {
    carryOut(m_session.setReducedMotion(on));
}

void FormWindow::setSecondLanguage(std::optional<Language> second) {
    carryOut(m_session.setSecondLanguage(second));
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    // A click on a caption: the session decides what it shows, in twips of the scene.
    const QPointF at = (event->position() - m_sceneOffset) / m_sceneScale;
    carryOut(m_session.tap(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel));
    QWidget::mousePressEvent(event);
}

void FormWindow::click(ButtonId button) {
    carryOut(m_session.click(button, now()));
}

void FormWindow::wake() {
    carryOut(m_session.advanceTo(now()));
}

void FormWindow::carryOut(const Outcome& outcome) {
    if (outcome.fatal) {
        m_wake->stop();
        reportFatalError(QString::fromStdString(*outcome.fatal),
                         QString::fromStdString(m_session.fatalErrorTitle()), this);
        QCoreApplication::exit(1);
        return;
    }
    if (outcome.ended) {
        m_wake->stop();
        QCoreApplication::exit(0);
        return;
    }
    if (m_session.ended()) {
        return;
    }
    if (outcome.languageChanged) {
        // The window's accessible name is its title: a screen reader hears the new one.
        const QString title = QString::fromStdString(m_session.scene().form().caption);
        // The platform adds the program's name to a title that lacks it: the name goes first.
        QApplication::setApplicationDisplayName(title);
        setWindowTitle(title);
        // Qt renames the window without telling a screen reader, which keeps the name it read.
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        followDirection();
    }
    if (!outcome.changedControls.empty()) {
        syncButtons();
    }
    // Device pixels to the logical ones that Qt repaints, rounded outwards. The ratio is asked
    // once: Qt looks it up through the window and its screen each time.
    const double ratio = devicePixelRatioF();
    QRegion region;
    for (const PixelRect& area :
         m_session.takeDamage(DeviceScale::ofPixelRatio(ratio), device(ratio))) {
        const QPoint topLeft(static_cast<int>(std::floor(area.left / ratio)),
                             static_cast<int>(std::floor(area.top / ratio)));
        const QPoint bottomRight(static_cast<int>(std::ceil(area.right / ratio)) - 1,
                                 static_cast<int>(std::ceil(area.bottom / ratio)) - 1);
        region += QRect(topLeft, bottomRight);
    }
    if (!region.isEmpty()) {
        // Scaled, the session's areas are not the window's: the whole is repainted.
        if (atOwnSize()) {
            update(region);
        } else {
            update();
        }
    }
    if (outcome.fullScreenChanged) {
        showFullScreenAsAsked();
    }
    if (outcome.glossaryChanged) {
        showGlossaryAsAsked();
    }
    if (outcome.statusChanged) {
        m_accessibility->setStatus(m_session.status(), m_session.statusBox());
    }
    m_accessibility->announce(outcome.announcements);
    // A screen reader hears of labels, readings, the status line and events; a tick that only
    // moved a shape changed none of them.
    if (!outcome.changedControls.empty() || outcome.readingsChanged || outcome.statusChanged ||
        !outcome.announcements.empty()) {
        m_accessibility->sceneChanged(m_session.readings());
    }
    if (outcome.handled > 0) {
        emit handlerFinished();
    }
    schedule();
}

void FormWindow::schedule() {
    const std::optional<std::int64_t> at = m_session.wakeAt();
    if (!at) {
        m_wake->stop();
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(*at - now(), 0);
    m_wake->start(static_cast<int>(std::min<std::int64_t>(wait, std::numeric_limits<int>::max())));
}

void FormWindow::syncButtons() {
    for (const ButtonId id : kButtons) {
        QPushButton* button = this->button(id);
        const auto& model = *m_session.scene().find<CommandButton>(elementOf(id));
        const QString caption = QString::fromStdString(model.caption);
        if (button->text() != caption) {
            button->setText(caption);
        }
        button->setEnabled(model.enabled);
    }
}

void FormWindow::showFullScreenAsAsked() {
    if (m_session.fullScreen() == isFullScreen()) {
        return;
    }
    if (m_session.fullScreen()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
    } else {
        showNormal();
        setFixedSize(designedSize(m_session.scene().form()));
    }
}

void FormWindow::showGlossaryAsAsked() {
    if (const std::optional<Glossary> glossary = m_session.glossary()) {
        m_glossary->setGeometry(rect());
        m_glossary->show(*glossary);
    } else {
        m_glossary->hide();
    }
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // The desktop may leave full screen on its own; the session follows what it shows.
    m_session.setFullScreen(isFullScreen());
    if (!isFullScreen()) {
        // Checked again once the events queued meanwhile have come: a platform may report
        // the state it left late, after full screen was asked again.
        QTimer::singleShot(0, this, [this] {
            if (!isFullScreen()) {
                setFixedSize(designedSize(m_session.scene().form()));
            }
        });
    }
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_glossary) {
        m_glossary->setGeometry(rect());
    }
    placeScene();
}

void FormWindow::placeScene() {
    // Scaled evenly to the larger side that fits, centred; the designed size keeps scale 1.
    const QSize designed = designedSize(m_session.scene().form());
    const double scale = std::min(static_cast<double>(width()) / designed.width(),
                                  static_cast<double>(height()) / designed.height());
    if (!(scale > 0)) {
        return;
    }
    m_sceneScale = scale;
    m_sceneOffset = QPointF((width() - designed.width() * scale) / 2,
                            (height() - designed.height() * scale) / 2);
    if (std::abs(m_sceneScale - 1.0) < 1e-9 && std::abs(m_sceneOffset.x()) < 0.5 &&
        std::abs(m_sceneOffset.y()) < 0.5) {
        m_sceneScale = 1.0;
        m_sceneOffset = QPointF();
    }
    for (const ButtonId id : kButtons) {
        const auto& model = *m_session.scene().find<CommandButton>(elementOf(id));
        QPushButton* button = this->button(id);
        button->setGeometry(pixelRect(model.rect, m_sceneScale, m_sceneOffset));
        QFont font = sceneFontInPixels(model.font);
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * m_sceneScale)));
        if (button->font() != font) {
            button->setFont(font);
        }
    }
    m_accessibility->setPlacement(m_sceneScale, m_sceneOffset);
}

void FormWindow::paintEvent(QPaintEvent* event) {
    if (!atOwnSize()) {
        // The painter scales the scene, so that lines, text and the picture are drawn sharp at
        // the screen's resolution; the background fills the margins around it.
        QPainter painter(this);
        painter.translate(m_sceneOffset);
        painter.scale(m_sceneScale, m_sceneScale);
        m_painter.paint(painter, m_session.steps());
        return;
    }
    // The same areas decide the clip (Qt's, from the region) and the steps carried out.
    const double ratio = devicePixelRatioF();
    std::vector<PixelRect> areas;
    for (const QRect& r : event->region()) {
        areas.push_back(PixelRect{static_cast<int>(std::floor(r.left() * ratio)),
                                  static_cast<int>(std::floor(r.top() * ratio)),
                                  static_cast<int>(std::ceil((r.right() + 1) * ratio)),
                                  static_cast<int>(std::ceil((r.bottom() + 1) * ratio))});
    }
    QPainter painter(this);
    m_painter.paint(painter, m_session.steps(), areas);
}

void reportFatalError(const QString& message, const QString& title, QWidget* parent) {
    std::fprintf(stderr, "u235: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (nobodyWatches()) {
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace u235
