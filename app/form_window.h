#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QRegion>
#include <QWidget>

#include "animation.h"
#include "scene.h"
#include "scene_accessibility.h"
#include "scene_painter.h"
#include "timing.h"

class QPushButton;
class QStyle;
class QTimer;

namespace u235 {

/// The window Form1: owns the scene and Form1's behaviour, paints the scene, turns the push
/// buttons' clicks and the timers' ticks into handler calls, and ends the program when asked.
class FormWindow : public QWidget, private Platform {
    Q_OBJECT

public:
    /// Who delivers the timers' ticks: the window's own Qt timers, or an outside clock (the
    /// headless frame renderer's virtual one) that hands every event to dispatch().
    enum class Ticks { QtTimers, External };

    FormWindow(Scene scene, QImage burst, Ticks ticks = Ticks::QtTimers, QWidget* parent = nullptr);
    ~FormWindow() override;

    const Scene& scene() const { return m_scene; }
    const Animation& animation() const { return m_animation; }

    /// The push button Command1 or Command2, for tests and accessibility.
    QPushButton* button(int index) const { return m_buttons.at(static_cast<std::size_t>(index)); }

    /// Runs the handler of one event, the one way every handler runs: a fatal run-time error is
    /// reported here and ends the program; after the handler returns, timers and buttons follow
    /// the scene, the window is repainted once and a screen reader hears what changed.
    void dispatch(EventSource event);

    /// True once the program has been asked to end; no handler runs after that.
    bool hasEnded() const { return m_ended; }

signals:
    /// After each handler that returned normally, with the scene as it left it.
    void handlerFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endProgram() override;
    void halt();
    void refresh();
    void syncWidgets();
    QRegion changedRegion() const;
    QPushButton* makeButton(const CommandButton& model);

    Scene m_scene;
    Scene m_shown;  // the scene as the last repaint was asked for
    Animation m_animation;
    // Declared after the scene it reads, so that it goes first.
    std::unique_ptr<SceneAccessibility> m_accessibility;
    QStyle* m_buttonStyle = nullptr;
    ScenePainter m_painter;
    std::array<QPushButton*, 2> m_buttons{};
    std::array<QTimer*, 3> m_timers{};
    Ticks m_ticks;
    bool m_ended = false;
};

/// Reports a fatal run-time error: one line on stderr and, where someone can see and answer it,
/// a message box titled "Laufzeitfehler".
void reportFatalError(const QString& message, QWidget* parent);

}  // namespace u235
