/*
 * Plays a fixed animation in three phases on the scene's elements, each phase driven by its own
 * timer. A click of Command1 resets both counters and the picture and enables Timer1; after 175
 * ticks Timer1 hands over to Timer2, after 5 ticks Timer2 hands over to Timer3, and after 15 ticks
 * Timer3 stops itself, 195 ticks in all. The handover goes through the timers' Enabled property in
 * the scene, so whoever delivers the events has to read it again after a handler ran. Phases 1 and
 * 3 share m_tickCount, so the phase that ends must set it back to 0.
 */
#include "animation/animation.h"

#include <string>

namespace u235 {

// Keeps references to both arguments, so the caller must let them outlive this object. The scene
// is not touched here: it stays as it was made until the first event arrives.
Animation::Animation(Scene& scene, Platform& platform) : m_scene(scene), m_platform(platform) {}

// The switch has no default: a new EventSource needs its own case here, or its events do nothing.
void Animation::handle(EventSource event) {
    switch (event) {
        case EventSource::Command1:
            return onCommand1Click();
        case EventSource::Command2:
            return onCommand2Click();
        case EventSource::Timer1:
            return onTimer1();
        case EventSource::Timer2:
            return onTimer2();
        case EventSource::Timer3:
            return onTimer3();
    }
}

// Brings the scene to the start of phase 1 from whatever point a run has reached, so it has to
// undo what the three tick handlers change: an element that one of them shows, hides or recolours
// needs its counterpart here. Exactly one timer is left enabled.
void Animation::onCommand1Click() {
    // Without this a restart at count 100 of phase 1 would reach 175 after 75 ticks instead of
    // 175.
    m_tickCount = std::int16_t{0};
    // A restart in the middle of phase 2, say at 3, would otherwise cut the next pause to 2 ticks.
    m_flashCount = 0.0f;
    set(m_scene, names::Timer1, Property::Enabled, Boolean::True);
    set(m_scene, names::Timer2, Property::Enabled, Boolean::False);
    set(m_scene, names::Timer3, Property::Enabled, Boolean::False);
    set(m_scene, names::Line1, Property::Visible, Boolean::True);
    set(m_scene, names::Line2, Property::Visible, Boolean::True);
    set(m_scene, names::Line3, Property::Visible, Boolean::True);
    set(m_scene, names::Line4, Property::Visible, Boolean::False);
    set(m_scene, names::Line5, Property::Visible, Boolean::False);
    set(m_scene, names::Line6, Property::Visible, Boolean::False);
    set(m_scene, names::Line7, Property::Visible, Boolean::False);
    set(m_scene, names::Line8, Property::Visible, Boolean::False);
    set(m_scene, names::Line9, Property::Visible, Boolean::False);
    set(m_scene, names::Line10, Property::Visible, Boolean::False);
    set(m_scene, names::Line11, Property::Visible, Boolean::False);
    set(m_scene, names::Line12, Property::Visible, Boolean::False);
    set(m_scene, names::Line13, Property::Visible, Boolean::False);
    set(m_scene, names::Line14, Property::Visible, Boolean::False);
    set(m_scene, names::Line15, Property::Visible, Boolean::False);
    set(m_scene, names::Line16, Property::Visible, Boolean::False);
    set(m_scene, names::Line17, Property::Visible, Boolean::False);
    set(m_scene, names::Line18, Property::Visible, Boolean::False);
    set(m_scene, names::Label12, Property::Top, 5000.0f);
    set(m_scene, names::Label6, Property::Visible, Boolean::False);
    set(m_scene, names::Label7, Property::Visible, Boolean::False);
    set(m_scene, names::Label8, Property::Visible, Boolean::False);
    set(m_scene, names::Label9, Property::Visible, Boolean::False);
    set(m_scene, names::Label10, Property::Visible, Boolean::False);
    set(m_scene, names::Label11, Property::Visible, Boolean::False);
    set(m_scene, names::Label12, Property::Visible, Boolean::False);
    set(m_scene, names::Label3, Property::Visible, Boolean::True);
    set(m_scene, names::Label4, Property::Visible, Boolean::True);
    set(m_scene, names::Label5, Property::Visible, Boolean::True);
    set(m_scene, names::Label2, Property::Visible, Boolean::True);
    set(m_scene, names::Label2, Property::Caption, std::string{"235"});
    set(m_scene, names::Label2, Property::Top, 4800.0f);
    set(m_scene, names::Label2, Property::Left, 4225.0f);
    set(m_scene, names::Label2, Property::FontSize, 10.0f);
    set(m_scene, names::Image1, Property::Visible, Boolean::False);
    // The burst leaves the magenta flash behind as well as the picture, and only the first tick of
    // phase 3 clears it: a Start during the flash would keep it through phases 1 and 2 of the new
    // run.
    set(m_scene, names::Form1, Property::BackColor, colours::kWindowBackground);
    set(m_scene, names::Shape6, Property::Visible, Boolean::True);
    set(m_scene, names::Shape7, Property::Visible, Boolean::True);
    set(m_scene, names::Shape7, Property::FillColor, colours::kDarkRed);
    set(m_scene, names::Shape7, Property::Height, 1620.0f);
    set(m_scene, names::Shape7, Property::Width, 1460.0f);
    set(m_scene, names::Shape7, Property::Top, 4320.0f);
    set(m_scene, names::Shape7, Property::Left, 3820.0f);
    set(m_scene, names::Shape1, Property::Visible, Boolean::False);
    set(m_scene, names::Shape2, Property::Visible, Boolean::False);
    set(m_scene, names::Shape8, Property::Visible, Boolean::False);
    set(m_scene, names::Shape9, Property::Visible, Boolean::False);
    set(m_scene, names::Shape10, Property::Visible, Boolean::False);
    set(m_scene, names::Label13, Property::Visible, Boolean::False);
    set(m_scene, names::Command2, Property::Enabled, Boolean::True);
    set(m_scene, names::Command1, Property::Caption, std::string{"Nochmal"});
}

// Changes neither the scene nor the counters. With a Platform whose endProgram() does nothing, the
// run simply goes on.
void Animation::onCommand2Click() {
    m_platform.endProgram();
}

// Counts the tick first and then derives the whole picture from the new count, so the first tick
// after a Start works with 1, not 0.
void Animation::onTimer1() {
    // An empty TickCount adds like 0; no timer can tick before the first Start stores 0 anyway.
    m_tickCount = counter::add(m_tickCount.value_or(0), 1);
    // A copy of this tick's number, which stays valid when m_tickCount is set back below.
    const std::int16_t n = *m_tickCount;
    // The place follows from the count alone: 20 at tick 1, 2400 at tick 120, 3500 at tick 175.
    // Where the shape stood before does not matter.
    move(m_scene, names::Shape6, counter::toSingle(counter::multiply(n, 20)));
    // Testing for equality is enough because the count rises by one per tick from 0 and so meets
    // 120 exactly once in a phase.
    if (counter::equals(n, 120)) {
        set(m_scene, names::Line1, Property::Visible, Boolean::False);
        set(m_scene, names::Line2, Property::Visible, Boolean::False);
        set(m_scene, names::Line3, Property::Visible, Boolean::False);
    }
    // The last tick of phase 1: it swaps the picture and passes control from Timer1 to Timer2 in
    // the same handler, so that no two phases run side by side.
    if (counter::equals(n, 175)) {
        // Timer3 counts on from this value. Left at 175, its first tick would be 176, past the 15
        // at which it stops, and 277 * 176 = 48752 no longer fits std::int16_t.
        m_tickCount = std::int16_t{0};
        set(m_scene, names::Shape6, Property::Visible, Boolean::False);
        set(m_scene, names::Label4, Property::Visible, Boolean::False);
        set(m_scene, names::Shape7, Property::FillColor, colours::kRed);
        set(m_scene, names::Shape7, Property::Height, 1700.0f);
        set(m_scene, names::Shape7, Property::Width, 1700.0f);
        set(m_scene, names::Shape7, Property::Top, 4300.0f);
        set(m_scene, names::Shape7, Property::Left, 3700.0f);
        set(m_scene, names::Label2, Property::Caption, std::string{"236"});
        set(m_scene, names::Label2, Property::Top, 4650.0f);
        set(m_scene, names::Label2, Property::Left, 4000.0f);
        set(m_scene, names::Label2, Property::FontSize, 20.0f);
        set(m_scene, names::Label2, Property::FontBold, Boolean::True);
        set(m_scene, names::Label13, Property::Visible, Boolean::True);
        set(m_scene, names::Timer1, Property::Enabled, Boolean::False);
        set(m_scene, names::Timer2, Property::Enabled, Boolean::True);
    }
}

// Ticks 1 to 4 change nothing but the counter and so make up the pause; the fifth shows the burst
// and starts phase 3.
void Animation::onTimer2() {
    // Checked before it is stored: a faulty sum must never reach FlashCount.
    const float sum = checkedAdd(m_flashCount, 1.0f);
    // Phase 2 counts in its own float and leaves m_tickCount at the 0 that phase 1 stored for
    // phase 3.
    m_flashCount = sum;
    // Comparing floats for equality holds here, since 0 to 5 in steps of 1 are exact in a float.
    if (m_flashCount == 5.0f) {
        set(m_scene, names::Shape7, Property::Visible, Boolean::False);
        set(m_scene, names::Label2, Property::Visible, Boolean::False);
        set(m_scene, names::Label3, Property::Visible, Boolean::False);
        set(m_scene, names::Label5, Property::Visible, Boolean::False);
        set(m_scene, names::Form1, Property::BackColor, colours::kMagenta);
        set(m_scene, names::Image1, Property::Visible, Boolean::True);
        set(m_scene, names::Image1, Property::Top, 4000.0f);
        set(m_scene, names::Image1, Property::Left, 4600.0f);
        set(m_scene, names::Timer2, Property::Enabled, Boolean::False);
        set(m_scene, names::Timer3, Property::Enabled, Boolean::True);
        // Makes the counter ready for the next run; left at 5, it would go on to 6 and miss the
        // test above.
        m_flashCount = 0.0f;
    }
}

// Places the five shapes before it makes them visible, so that on the first tick they do not
// appear where an earlier run left them. Setting Visible and BackColor again on later ticks
// changes nothing.
void Animation::onTimer3() {
    // Phase 1 left 0 here, so n runs from 1 to 15 in this phase.
    m_tickCount = counter::add(m_tickCount.value_or(0), 1);
    const std::int16_t n = *m_tickCount;
    // Each position is a start value plus or minus n times a step, not a shift of the current
    // position, so nothing adds up from tick to tick. Here the second coordinate goes from 5077 at
    // n = 1 to 8955 at n = 15, while the first stays fixed.
    move(m_scene, names::Shape1, 5100.0f,
         counter::toSingle(counter::add(4800, counter::multiply(277, n))));
    // Moves the opposite way: the second coordinate falls from 4345 to 775.
    move(m_scene, names::Shape2, 4900.0f,
         counter::toSingle(counter::subtract(4600, counter::multiply(255, n))));
    // The first coordinate ends below zero, 5100 - 350 * 15 = -150, so the arithmetic has to stay
    // signed.
    move(m_scene, names::Shape8,
         counter::toSingle(counter::subtract(5100, counter::multiply(350, n))),
         counter::toSingle(counter::add(5000, counter::multiply(250, n))));
    // The farthest of the five: 5000 + 460 * 15 = 11900, still well inside std::int16_t. Larger
    // steps or more ticks must keep to that range.
    move(m_scene, names::Shape9, counter::toSingle(counter::add(5000, counter::multiply(460, n))),
         counter::toSingle(counter::add(5000, counter::multiply(300, n))));
    move(m_scene, names::Shape10, counter::toSingle(counter::add(5000, counter::multiply(390, n))),
         counter::toSingle(counter::subtract(5000, counter::multiply(210, n))));
    set(m_scene, names::Form1, Property::BackColor, colours::kWindowBackground);
    set(m_scene, names::Shape1, Property::Visible, Boolean::True);
    set(m_scene, names::Shape2, Property::Visible, Boolean::True);
    set(m_scene, names::Shape8, Property::Visible, Boolean::True);
    set(m_scene, names::Shape9, Property::Visible, Boolean::True);
    set(m_scene, names::Shape10, Property::Visible, Boolean::True);
    // The last tick of the run: it shows the lines and labels and disables Timer3. No timer is
    // enabled after it, so the picture stands until Command1 is clicked again.
    if (counter::equals(n, 15)) {
        set(m_scene, names::Line4, Property::Visible, Boolean::True);
        set(m_scene, names::Line5, Property::Visible, Boolean::True);
        set(m_scene, names::Line6, Property::Visible, Boolean::True);
        set(m_scene, names::Line7, Property::Visible, Boolean::True);
        set(m_scene, names::Line8, Property::Visible, Boolean::True);
        set(m_scene, names::Line9, Property::Visible, Boolean::True);
        set(m_scene, names::Line10, Property::Visible, Boolean::True);
        set(m_scene, names::Line11, Property::Visible, Boolean::True);
        set(m_scene, names::Line12, Property::Visible, Boolean::True);
        set(m_scene, names::Line13, Property::Visible, Boolean::True);
        set(m_scene, names::Line14, Property::Visible, Boolean::True);
        set(m_scene, names::Line15, Property::Visible, Boolean::True);
        set(m_scene, names::Line16, Property::Visible, Boolean::True);
        set(m_scene, names::Line17, Property::Visible, Boolean::True);
        set(m_scene, names::Line18, Property::Visible, Boolean::True);
        set(m_scene, names::Label12, Property::Top, 5000.0f);
        set(m_scene, names::Label6, Property::Visible, Boolean::True);
        set(m_scene, names::Label7, Property::Visible, Boolean::True);
        set(m_scene, names::Label8, Property::Visible, Boolean::True);
        set(m_scene, names::Label9, Property::Visible, Boolean::True);
        set(m_scene, names::Label10, Property::Visible, Boolean::True);
        set(m_scene, names::Label11, Property::Visible, Boolean::True);
        set(m_scene, names::Label12, Property::Visible, Boolean::True);
        set(m_scene, names::Label13, Property::Visible, Boolean::False);
        // Leaves the shared counter at 0, as at the end of phase 1.
        m_tickCount = std::int16_t{0};
        set(m_scene, names::Timer3, Property::Enabled, Boolean::False);
    }
}

}  // namespace u235
