#pragma once

#include <cstdint>
#include <optional>

#include "runtime/runtime.h"
#include "scene/scene.h"

namespace u235 {

/// What the handlers need from the platform beyond the scene: the end of the program.
class Platform {
public:
    virtual ~Platform() = default;
    /// Ends the program at once; no handler runs afterwards.
    virtual void endProgram() = 0;
};

/// The five events the program handles: the clicks of the two push buttons and the ticks of the
/// three timers.
enum class EventSource { Command1, Command2, Timer1, Timer2, Timer3 };

/// Form1's behaviour: its two counters and the five handlers wired to its events. Each handler is
/// a straight list of element changes; a failing change throws FatalError and stops the handler.
class Animation {
public:
    Animation(Scene& scene, Platform& platform);

    /// Runs the handler wired to the event: the one table from event to handler, whoever
    /// delivers the event.
    void handle(EventSource event);

    /// TickCount: empty until the first Start.
    std::optional<std::int16_t> tickCount() const { return m_tickCount; }
    /// FlashCount.
    float flashCount() const { return m_flashCount; }

    const Scene& scene() const { return m_scene; }

private:
    // Click of Command1 ("Start" / "Nochmal").
    void onCommand1Click();
    // Click of Command2 ("Ende").
    void onCommand2Click();
    // Tick of Timer1: phase 1, the neutron's approach and capture.
    void onTimer1();
    // Tick of Timer2: phase 2, the pause and the burst.
    void onTimer2();
    // Tick of Timer3: phase 3, the fragments fly apart.
    void onTimer3();

    Scene& m_scene;
    Platform& m_platform;
    std::optional<std::int16_t> m_tickCount;
    float m_flashCount = 0.0f;
};

}  // namespace u235
