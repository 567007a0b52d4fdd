#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QWidget>

#include "animation/session.h"
#include "desktop/scene_accessibility.h"
#include "desktop/scene_painter.h"
#include "scene/scene.h"

class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QStyle;
class QTimer;

namespace u235 {

class GlossaryView;

/// The window Form1: the desktop's adapter to the session. It hands the session the push
/// buttons' clicks and the time, wakes it when it asks, and carries out what it reports: the
/// buttons, the repaint of what changed, the screen reader, the end of the program.
class FormWindow : public QWidget {
    Q_OBJECT

public:
    /// The front end's monotonic time in milliseconds. By default a clock that starts with the
    /// window; the frame renderer passes its virtual one.
    using WallClock = std::function<std::int64_t()>;

    /// The window starts with every text in that language.
    FormWindow(Scene scene, QImage burst, Language language, WallClock wallClock = {},
               QWidget* parent = nullptr);
    ~FormWindow() override;

    const Session& session() const { return m_session; }
    const Scene& scene() const { return m_session.scene(); }

    /// The push button Command1 or Command2, for tests and accessibility.
    QPushButton* button(ButtonId id) const { return m_buttons.at(static_cast<std::size_t>(id)); }

    /// Hands the session the time now and carries out what it reports: what the window's wake-up
    /// timer does when it fires.
    void wake();

    /// The desktop or the teacher asks for reduced motion, or no longer does.
    void setReducedMotion(bool on);

    /// The language T shows every text in (--second); none, T turns to the next language.
    void setSecondLanguage(std::optional<Language> second);

    /// The glossary over the scene, hidden while G does not show it; for tests.
    const GlossaryView* glossaryView() const { return m_glossary; }

    /// How the scene stands in the window, in logical pixels: scaled evenly and centred in full
    /// screen, as designed otherwise (a scale of 1 at the origin).
    double sceneScale() const { return m_sceneScale; }
    QPointF sceneOffset() const { return m_sceneOffset; }

signals:
    /// After the window carried out handlers that ran, with the scene as they left it.
    void handlerFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A teacher's key (pause, step, slower and faster, full screen and back, the next
    // language): true if the session took it.
    bool playbackKey(const QKeyEvent& key);
    void click(ButtonId button);
    void carryOut(const Outcome& outcome);
    void syncButtons();
    // The window's layout direction follows the language shown.
    void followDirection();
    void showFullScreenAsAsked();
    void showGlossaryAsAsked();
    void placeScene();
    bool atOwnSize() const { return m_sceneScale == 1.0 && m_sceneOffset.isNull(); }
    void schedule();
    std::int64_t now() const;
    PixelRect device(double ratio) const;
    QPushButton* makeButton(const CommandButton& model);

    // Declared before the session, which measures text with its metrics.
    ScenePainter m_painter;
    Session m_session;
    // Declared after the scene it reads, so that it goes first.
    std::unique_ptr<SceneAccessibility> m_accessibility;
    QStyle* m_buttonStyle = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    QTimer* m_wake = nullptr;
    GlossaryView* m_glossary = nullptr;
    double m_sceneScale = 1.0;
    QPointF m_sceneOffset;
    QElapsedTimer m_started;
    WallClock m_wallClock;
};

/// Reports a fatal run-time error: one line on stderr and, where someone can see and answer it,
/// a message box with the core's title for it.
void reportFatalError(const QString& message, const QString& title, QWidget* parent);

}  // namespace u235
