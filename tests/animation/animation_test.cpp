/*
 * Drives the animation through a virtual clock and compares the scene with expectations written by
 * hand. A run takes 175 ticks of Timer1, 5 of Timer2 and 15 of Timer3, and the tick numbers 175,
 * 180 and 195 used below are the sums of these. The tests of single phases compare snapshots from
 * before and after a tick as sets of changed element names, so an unexpected change fails as
 * surely as a missing one. The later tests press Start at several points of a run, or damage the
 * scene so that a handler fails midway and shows how far it had come.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/animation/animation_fixture.h"

namespace u235 {
namespace {

using namespace testing_support;

// The window's background outside and during the flash. The last tick of phase two sets kFlash and
// the first tick of phase three sets kNormalBackground again, so the flash lasts from one tick to
// the next.
constexpr Colour kNormalBackground{0x80000005};
constexpr Colour kFlash{0x00FF00FF};

// Both ends are included: named("Label", 6, 13) gives eight names. The set is empty when last is
// below first.
std::set<std::string> named(const char* prefix, int first, int last) {
    std::set<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.insert(prefix + std::to_string(i));
    }
    return names;
}

// The union of both sets. The left operand is taken by value, so a set such as movers keeps its
// content and can be used in further sums.
std::set<std::string> operator+(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST_F(AnimationTest, FirstStartGivesTheResetSceneAndStartsPhaseOne) {
    // Before the first Start the tick count has no value at all, which differs from the 0 that a
    // Start gives it.
    EXPECT_FALSE(m_animation.tickCount().has_value());
    EXPECT_EQ(m_animation.flashCount(), 0.0f);

    ASSERT_TRUE(m_clock.click(ButtonId::Command1));

    EXPECT_TRUE(sameScene(snapshot(expectedAfterFirstStart()), snapshot(m_scene)));
    EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(0));
    EXPECT_EQ(m_animation.flashCount(), 0.0f);
    EXPECT_EQ(m_clock.nextTickAt(TimerId::Timer1), std::optional<std::int64_t>(16));
}

TEST_F(AnimationTest, PhaseOneMovesTheNeutronEveryTickHidesTheArrowAtTick120AndCaptures) {
    m_clock.click(ButtonId::Command1);
    const std::set<std::string> neutron = {names::Shape6};
    const std::set<std::string> arrow = {names::Line1, names::Line2, names::Line3};
    // The arrow's lines are absent because tick 120 has already hidden them. Timer1 and Timer2 are
    // listed because the capture switches the one off and the other on.
    const std::set<std::string> capture = {names::Shape6, names::Label4,  names::Shape7,
                                           names::Label2, names::Label13, names::Timer1,
                                           names::Timer2};
    // Moves along with the loop, so each comparison covers exactly one tick.
    Snapshot before = snapshot(m_scene);
    for (int tick = 1; tick <= 175; ++tick) {
        ASSERT_EQ(m_clock.advanceToNextTick(), TimerId::Timer1) << "tick " << tick;
        const Snapshot after = snapshot(m_scene);
        const std::set<std::string> expected =
            tick == 120 ? neutron + arrow : (tick == 175 ? capture : neutron);
        EXPECT_EQ(changed(before, after), expected) << "tick " << tick;
        // The neutron's place follows from the tick number: 20 units per tick give 1000 at tick 50
        // and 3500 at tick 175. Values converted from scene units are compared with a tolerance,
        // as they are not whole twips.
        EXPECT_NEAR(shape(names::Shape6).rect.left, unitsToTwips(20.0 * tick), 1e-3) << tick;
        // The capture sets the counter back to 0 in the same tick, so 175 is never seen from
        // outside.
        EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(tick == 175 ? 0 : tick));
        before = after;
    }

    // The ticks that matter, looked at once more in their own terms.
    EXPECT_FALSE(line(names::Line1).visible);
    EXPECT_FALSE(shape(names::Shape6).visible);  // moved to 3500 and hidden in the same tick
    EXPECT_FALSE(label(names::Label4).visible);
    const Shape& nucleus = shape(names::Shape7);
    EXPECT_TRUE(nucleus.visible);
    EXPECT_EQ(nucleus.fillColor, Colour{0x000000FF});
    EXPECT_NEAR(nucleus.rect.left, unitsToTwips(3700), 1e-3);
    EXPECT_EQ(nucleus.rect.top, 4300);
    EXPECT_NEAR(nucleus.rect.width, unitsToTwips(1700), 1e-3);
    EXPECT_EQ(nucleus.rect.height, 1700);
    const Label& mass = label(names::Label2);
    EXPECT_EQ(mass.caption, "236");
    EXPECT_NEAR(mass.rect.left, unitsToTwips(4000), 1e-3);
    EXPECT_EQ(mass.rect.top, 4650);
    EXPECT_EQ(mass.font.size, 20.0f);
    EXPECT_TRUE(mass.font.bold);
    EXPECT_TRUE(label(names::Label13).visible);
    EXPECT_FALSE(timerEnabled(names::Timer1));
    EXPECT_TRUE(timerEnabled(names::Timer2));
    EXPECT_FALSE(m_clock.nextTickAt(TimerId::Timer1).has_value());
}

// The quiet ticks change only the flash counter, which is not part of a snapshot. That is why the
// counter is checked beside the scene.
TEST_F(AnimationTest, PhaseTwoCountsFourQuietTicksAndBurstsOnTheFifth) {
    m_clock.click(ButtonId::Command1);
    ticks(175);
    // Stays valid for the fifth tick too, since the four before it leave the scene as it was.
    Snapshot before = snapshot(m_scene);
    for (int tick = 1; tick <= 4; ++tick) {
        ASSERT_EQ(m_clock.advanceToNextTick(), TimerId::Timer2);
        EXPECT_EQ(m_animation.flashCount(), static_cast<float>(tick));
        EXPECT_TRUE(sameScene(before, snapshot(m_scene))) << "tick " << tick;
    }
    ASSERT_EQ(m_clock.advanceToNextTick(), TimerId::Timer2);
    // Form1 stands for the window, whose only expected change here is the background. Timer2 and
    // Timer3 appear because the burst hands over from one to the other.
    EXPECT_EQ(changed(before, snapshot(m_scene)),
              (std::set<std::string>{names::Shape7, names::Label2, names::Label3, names::Label5,
                                     names::Form1, names::Image1, names::Timer2, names::Timer3}));
    // Both counters are back at 0 after the burst, so phase three counts its own ticks from 1.
    EXPECT_EQ(m_animation.flashCount(), 0.0f);
    EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(0));
    EXPECT_EQ(m_scene.form().backColor, kFlash);
    const Image& burst = image(names::Image1);
    EXPECT_TRUE(burst.visible);
    EXPECT_NEAR(burst.rect.left, unitsToTwips(4600), 1e-3);
    EXPECT_EQ(burst.rect.top, 4000);
    EXPECT_EQ(burst.rect.width, 1875);
    EXPECT_EQ(burst.rect.height, 1935);
    // What phase 2 shows stays: the title, the phase-2 text and the buttons.
    EXPECT_TRUE(label(names::Label1).visible);
    EXPECT_TRUE(label(names::Label13).visible);
    EXPECT_FALSE(timerEnabled(names::Timer2));
    EXPECT_TRUE(timerEnabled(names::Timer3));
}

struct Position {
    ElementName shape;
    double left;  // scene units
    double top;   // twips
};

// Where the five moving shapes stand after the given tick of phase three.
struct Trajectory {
    int tick;
    std::vector<Position> positions;
};

TEST_F(AnimationTest, PhaseThreeMovesFragmentsAndNeutronsAlongTheirPathsAndClosesAtTick15) {
    // Must be in ascending order of tick, because the loop below only ever waits for the next
    // entry. Each path is straight with a fixed step: Shape8 goes 350 units left and 250 twips
    // down per tick, so from 4750 and 5250 at tick 1 it reaches 4750 - 14 * 350 = -150 and 5250 +
    // 14 * 250 = 8750 at tick 15.
    const std::vector<Trajectory> checkpoints = {
        {1,
         {{names::Shape1, 5100, 5077},
          {names::Shape2, 4900, 4345},
          {names::Shape8, 4750, 5250},
          {names::Shape9, 5460, 5300},
          {names::Shape10, 5390, 4790}}},
        {14,
         {{names::Shape1, 5100, 8678},
          {names::Shape2, 4900, 1030},
          {names::Shape8, 200, 8500},
          {names::Shape9, 11440, 9200},
          {names::Shape10, 10460, 2060}}},
        {15,
         {{names::Shape1, 5100, 8955},
          {names::Shape2, 4900, 775},
          {names::Shape8, -150, 8750},
          {names::Shape9, 11900, 9500},
          {names::Shape10, 10850, 1850}}},
    };
    const std::set<std::string> movers = {names::Shape1, names::Shape2, names::Shape8,
                                          names::Shape9, names::Shape10};
    const std::set<std::string> everyTick = movers + std::set<std::string>{names::Form1};
    // Label6 to Label12 and the lines appear with the last tick, while Label13 vanishes. Timer3
    // changes because that tick switches it off.
    const std::set<std::string> closing =
        named("Line", 4, 18) + named("Label", 6, 13) + std::set<std::string>{names::Timer3};

    m_clock.click(ButtonId::Command1);
    // 175 ticks of phase one and 5 of phase two: the burst has just happened and Timer3 has not
    // ticked yet.
    ticks(180);
    auto checkpoint = checkpoints.begin();
    for (int tick = 1; tick <= 15; ++tick) {
        // Undo by hand what every tick sets, to see that every tick sets it again; and move the
        // closing text away from where the Start put it, to see that the last tick puts it back.
        m_scene.form().backColor = kFlash;
        for (const std::string& name : movers) {
            m_scene.find<Shape>(name)->visible = false;
        }
        m_scene.find<Label>(names::Label12)->rect.top = 1920;
        // Taken after the changes made by hand, which would otherwise count as changes of the
        // tick. Form1 is in everyTick only because the flash colour was put back before this
        // snapshot.
        const Snapshot before = snapshot(m_scene);

        ASSERT_EQ(m_clock.advanceToNextTick(), TimerId::Timer3);
        const std::set<std::string> expected = tick == 15 ? everyTick + closing : everyTick;
        EXPECT_EQ(changed(before, snapshot(m_scene)), expected) << "tick " << tick;
        EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(tick == 15 ? 0 : tick));
        EXPECT_EQ(m_scene.form().backColor, kNormalBackground);
        for (const std::string& name : movers) {
            EXPECT_TRUE(m_scene.find<Shape>(name)->visible) << name << " at tick " << tick;
        }
        // Ticks 1 to 14 must leave the closing text at the odd place given to it above; only the
        // last one writes its top.
        EXPECT_EQ(label(names::Label12).rect.top, tick == 15 ? 5000 : 1920);
        EXPECT_EQ(label(names::Label12).visible, tick == 15);
        EXPECT_EQ(label(names::Label13).visible, tick < 15);
        EXPECT_EQ(line(names::Line4).visible, tick == 15);
        // Places are compared at ticks 1, 14 and 15; the other ticks are checked for changed names
        // and visibility only.
        if (checkpoint == checkpoints.end() || checkpoint->tick != tick) {
            continue;
        }
        for (const Position& p : checkpoint->positions) {
            const Shape& s = shape(p.shape);
            EXPECT_NEAR(s.rect.left, unitsToTwips(p.left), 1e-3) << p.shape << " tick " << tick;
            EXPECT_EQ(s.rect.top, p.top) << p.shape << " at tick " << tick;
        }
        ++checkpoint;
    }
    // Shows that each checkpoint was reached; a wrong tick number in the table would otherwise
    // skip its comparisons unnoticed.
    EXPECT_EQ(checkpoint, checkpoints.end());
    EXPECT_FALSE(timerEnabled(names::Timer3));
    EXPECT_FALSE(m_clock.advanceToNextTick().has_value());  // no 16th tick
}

TEST_F(AnimationTest, ARunLeftAloneRestsInTheClosingScene) {
    m_clock.click(ButtonId::Command1);
    // Far more than the 195 ticks of a run need. The check that no timer has a next tick proves
    // that this is rest and not a pause between two ticks.
    m_clock.advance(60'000);
    EXPECT_TRUE(sameScene(snapshot(expectedRest()), snapshot(m_scene)));
    EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(0));
    EXPECT_EQ(m_animation.flashCount(), 0.0f);
    for (TimerId t : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) {
        EXPECT_FALSE(m_clock.nextTickAt(t).has_value());
    }
}

TEST_F(AnimationTest, EndAsksThePlatformToEndTheProgramAndChangesNothing) {
    m_clock.click(ButtonId::Command1);
    ticks(30);
    const Snapshot before = snapshot(m_scene);
    // Pressed in the middle of phase one: the request reaches the platform, while Timer1 stays
    // enabled and the count stays at 30.
    ASSERT_TRUE(m_clock.click(ButtonId::Command2));
    EXPECT_EQ(m_platform.endRequests(), 1);
    EXPECT_TRUE(sameScene(before, snapshot(m_scene)));
    EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(30));
}

// A Start in any state begins a new run at once. The handler leaves a few things as the last run
// left them: the neutron's place, the fragments' places, the picture's place and Label2's bold.
struct StartCase {
    const char* name;
    int ticksBefore;  // ticks after a first Start; -1 for none (Idle)
    // The timer that has a tick due before the Start under test; empty when none runs, as in the
    // Idle and Rest cases.
    std::optional<EventSource> runningPhase;
    Colour backgroundBefore;
    // The Start shows the neutron again but does not move it, so this is 20 units for each tick of
    // phase one already done, at most 3500: 50 ticks give 1000, 130 give 2600.
    double neutronLeft;  // scene units, where the Start leaves Shape6
};

// GoogleTest finds this function through the parameter's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartInEveryState : public AnimationTest, public ::testing::WithParamInterface<StartCase> {};

// Names the phase by the first timer that has a tick due. It does not check that the others are
// idle; the snapshot comparisons do that through the timers' enabled state.
std::optional<EventSource> runningPhase(const Clock& clock) {
    if (clock.nextTickAt(TimerId::Timer1)) {
        return EventSource::Timer1;
    }
    if (clock.nextTickAt(TimerId::Timer2)) {
        return EventSource::Timer2;
    }
    if (clock.nextTickAt(TimerId::Timer3)) {
        return EventSource::Timer3;
    }
    return std::nullopt;
}

TEST_P(StartInEveryState, BeginsANewRunThatRestsAsTheFirstDoes) {
    const StartCase& c = GetParam();
    // With -1 the click below is the first one of all; with 0 it follows the first Start directly,
    // before any tick.
    if (c.ticksBefore >= 0) {
        m_clock.click(ButtonId::Command1);
        ticks(c.ticksBefore);
    }
    // Checks the table itself: a case whose tick number does not lead into the phase it names ends
    // here, before its Start is judged.
    ASSERT_EQ(runningPhase(m_clock), c.runningPhase);
    ASSERT_EQ(m_scene.form().backColor, c.backgroundBefore);

    ASSERT_TRUE(m_clock.click(ButtonId::Command1));

    Snapshot expected = snapshot(expectedAfterFirstStart());
    Snapshot actual = snapshot(m_scene);
    // These elements keep something from the last run, so they cannot equal the scene after a
    // first Start. They are taken out of both snapshots and checked one by one below as far as the
    // Start sets them; everything else must match in full.
    for (ElementName left : {names::Shape6, names::Shape1, names::Shape2, names::Shape8,
                             names::Shape9, names::Shape10, names::Image1, names::Label2}) {
        expected.erase(left);
        actual.erase(left);
    }
    EXPECT_TRUE(sameScene(expected, actual));
    EXPECT_TRUE(shape(names::Shape6).visible);
    EXPECT_NEAR(shape(names::Shape6).rect.left, unitsToTwips(c.neutronLeft), 1e-3);
    for (ElementName hidden :
         {names::Shape1, names::Shape2, names::Shape8, names::Shape9, names::Shape10}) {
        EXPECT_FALSE(shape(hidden).visible) << hidden;
    }
    EXPECT_FALSE(image(names::Image1).visible);
    const Label& mass = label(names::Label2);
    EXPECT_TRUE(mass.visible);
    EXPECT_EQ(mass.caption, "235");
    EXPECT_NEAR(mass.rect.left, unitsToTwips(4225), 1e-3);
    EXPECT_EQ(mass.rect.top, 4800);
    EXPECT_EQ(mass.font.size, 10.0f);
    EXPECT_TRUE(mass.font.bold);
    EXPECT_EQ(m_animation.tickCount(), std::optional<std::int16_t>(0));
    EXPECT_EQ(m_animation.flashCount(), 0.0f);
    // Whichever timer ran before, the new run is in phase one. The scene comparison above covers
    // the enabled state of all three timers.
    EXPECT_EQ(runningPhase(m_clock), EventSource::Timer1);

    // The new run keeps the window's own background until its burst, then rests as any run does.
    ticks(179);
    EXPECT_EQ(runningPhase(m_clock), EventSource::Timer2);
    EXPECT_EQ(m_animation.flashCount(), 4.0f);
    EXPECT_EQ(m_scene.form().backColor, kNormalBackground);
    m_clock.advance(60'000);
    EXPECT_TRUE(sameScene(snapshot(expectedRest()), snapshot(m_scene)));
}

// The tick numbers follow from the lengths of the phases: 177 is two ticks into phase two, 180 is
// the burst itself, 187 is seven ticks into phase three and 195 is the end of a run. The names
// become parts of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Animation, StartInEveryState,
    ::testing::Values(StartCase{"Idle", -1, std::nullopt, kNormalBackground, 0},
                      StartCase{"TwiceInARow", 0, EventSource::Timer1, kNormalBackground, 0},
                      StartCase{"PhaseOneBeforeTheArrowVanishes", 50, EventSource::Timer1,
                                kNormalBackground, 1000},
                      StartCase{"PhaseOneAfterTheArrowVanished", 130, EventSource::Timer1,
                                kNormalBackground, 2600},
                      StartCase{"PhaseTwo", 177, EventSource::Timer2, kNormalBackground, 3500},
                      StartCase{"DuringTheFlash", 180, EventSource::Timer3, kFlash, 3500},
                      StartCase{"PhaseThree", 187, EventSource::Timer3, kNormalBackground, 3500},
                      StartCase{"Rest", 195, std::nullopt, kNormalBackground, 3500}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A failing element operation stops the handler at that step: the steps before it have been
// applied, the ones after it have not, and the error leaves through the clock.
struct FatalCase {
    const char* name;
    // Gets a fresh scene and returns the one to run, with an element missing or replaced by one of
    // another kind.
    std::function<Scene(const Scene&)> damage;
    int ticksBefore;  // ticks after the Start before the failing one; -1: the Start itself fails
    const char* operation;
    ElementName element;
    // The kind that the error reports for the element: "unbekannt" if no element has the name,
    // otherwise the kind found under it.
    const char* kind;
    // Looks at the scene and the animation as the failed handler left them.
    std::function<void(const Scene&, const Animation&)> check;
};

// The name is captured by value because the returned function is kept in the test case and called
// long after the argument is gone.
std::function<Scene(const Scene&)> without(const std::string& name) {
    return [name](const Scene& scene) { return scene.without(name); };
}

// The replacement takes the place of the element with the same name, so the order of the elements
// and the window stay as they were. If no element has that name, the scene comes back unchanged.
std::function<Scene(const Scene&)> replacedBy(const Element& replacement) {
    return [replacement](const Scene& scene) {
        std::vector<Element> elements = scene.elements();
        for (Element& e : elements) {
            if (nameOf(e) == nameOf(replacement)) {
                e = replacement;
            }
        }
        return Scene(scene.form(), std::move(elements));
    };
}

void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.name;
}

// An element of another kind under a name the handlers use.
Element lineNamed(ElementName name) {
    Line l;
    l.name = name;
    return l;
}

// The place is given so that a check can later prove that the failed move left it alone.
Element labelNamed(ElementName name, Rect rect) {
    Label l;
    l.name = name;
    l.rect = rect;
    return l;
}

// Not based on AnimationTest, whose animation is bound to an undamaged scene. Here the damage is
// done first, and the animation and clock are built on the result.
class FatalErrorStopsTheHandler : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalErrorStopsTheHandler, AtTheFailingStep) {
    const FatalCase& c = GetParam();
    // Scene, animation and clock live outside the try block, so they are still there for the check
    // after the error.
    Scene scene = c.damage(makeScene());
    RecordingPlatform platform;
    Animation animation(scene, platform);
    Clock clock(animation);
    try {
        if (c.ticksBefore < 0) {
            clock.click(ButtonId::Command1);
        } else {
            ASSERT_TRUE(clock.click(ButtonId::Command1));
            for (int i = 0; i < c.ticksBefore; ++i) {
                ASSERT_TRUE(clock.advanceToNextTick());
            }
            // The failing tick is the first one delivered here. Going through advance shows that
            // the error also passes through a call that would deliver many ticks.
            clock.advance(60'000);
        }
        // Leaves the test at once, so the check runs only after a FatalError has been caught.
        FAIL() << "no FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.operation(), c.operation);
        EXPECT_EQ(e.element(), c.element);
        EXPECT_EQ(e.kind(), c.kind);
    }
    c.check(scene, animation);
    EXPECT_EQ(platform.endRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Animation, FatalErrorStopsTheHandler,
    ::testing::Values(
        FatalCase{"StartWithoutTheBurstPicture", without(names::Image1), -1, "Visible setzen",
                  names::Image1, "unbekannt",
                  [](const Scene& s, const Animation& a) {
                      // The Start sets the counter, the timers and the mass label before it
                      // reaches the picture, and the nucleus and the buttons after it. Hence the
                      // font size is already 10, while the width is still the initial 1740 and not
                      // 1741.488.
                      EXPECT_EQ(a.tickCount(), std::optional<std::int16_t>(0));
                      EXPECT_TRUE(s.find<Timer>(names::Timer1)->enabled);
                      EXPECT_EQ(s.find<Label>(names::Label2)->font.size,
                                10.0f);  // step 14
                      EXPECT_EQ(s.find<Shape>(names::Shape7)->rect.width,
                                1740);  // step 20
                      EXPECT_FALSE(s.find<CommandButton>(names::Command2)->enabled);
                      EXPECT_EQ(s.find<CommandButton>(names::Command1)->caption, "Start");
                  }},
        FatalCase{"StartWithTheClosingTextAsALine", replacedBy(lineNamed(names::Label12)), -1,
                  "Top setzen", names::Label12, "Line",
                  [](const Scene& s, const Animation&) {
                      // The lines come before the closing text, so Line1 is visible already.
                      EXPECT_TRUE(s.find<Line>(names::Line1)->visible);
                      EXPECT_TRUE(s.find<Timer>(names::Timer1)->enabled);
                      EXPECT_FALSE(s.find<CommandButton>(names::Command2)->enabled);
                      EXPECT_EQ(s.find<CommandButton>(names::Command1)->caption, "Start");
                  }},
        FatalCase{"PhaseOneWithTheNeutronAsALabel",
                  replacedBy(labelNamed(names::Shape6, Rect{0, 5040, 735, 300})), 0, "Move",
                  names::Shape6, "Label",
                  [](const Scene& s, const Animation& a) {
                      // The counter goes up before the move, so it reads 1 although the neutron
                      // has not left 0. Timer1 stays enabled because the error does not stop it.
                      EXPECT_EQ(a.tickCount(), std::optional<std::int16_t>(1));
                      EXPECT_EQ(s.find<Label>(names::Shape6)->rect.left, 0);
                      EXPECT_TRUE(s.find<Timer>(names::Timer1)->enabled);
                  }},
        FatalCase{"PhaseThreeWithANeutronAsALabel",
                  replacedBy(labelNamed(names::Shape9, Rect{8280, 4995, 735, 300})), 180, "Move",
                  names::Shape9, "Label",
                  [](const Scene& s, const Animation& a) {
                      // The tick moves Shape8, then Shape9, then Shape10: the first is at its
                      // place for tick 1, the other two are where they were. Background and
                      // visibility are set only after the moves, so the flash colour remains and
                      // Shape1 is still hidden.
                      EXPECT_EQ(a.tickCount(), std::optional<std::int16_t>(1));
                      EXPECT_EQ(s.find<Shape>(names::Shape8)->rect.top, 5250);
                      EXPECT_EQ(s.find<Label>(names::Shape9)->rect.top, 4995);
                      EXPECT_EQ(s.find<Shape>(names::Shape10)->rect.top, 7680);
                      EXPECT_EQ(s.form().backColor, kFlash);
                      EXPECT_FALSE(s.find<Shape>(names::Shape1)->visible);
                  }}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

// The Start handler's order, seen from outside: with one element missing it stops at that
// element's first step, so every element whose steps all came before shows the Start's value and
// every element whose steps all come after still shows the state the Start began from. A few start
// points make most steps visible: phase 2 (Timer2 runs), the flash (magenta background) and rest.
TEST(StartHandler, ChangesTheElementsInItsOrder) {
    // One entry per element change, as the handler makes them.
    const std::vector<std::string> steps = [] {
        // The variable does not get in the way of the namespace of the same name, because the
        // lookup of a name before :: ignores variables.
        std::vector<std::string> names = {names::Timer1, names::Timer2, names::Timer3};
        for (int i = 1; i <= 18; ++i) {
            names.push_back("Line" + std::to_string(i));
        }
        // Label12 has two separate steps: its top is set here, and it is hidden in the loop that
        // follows.
        names.push_back(names::Label12);
        for (int i = 6; i <= 12; ++i) {
            names.push_back("Label" + std::to_string(i));
        }
        // A name is repeated once for each step on that element, five times for Label2 and six
        // times for Shape7, so that the list is the handler's sequence of steps.
        for (ElementName name :
             {names::Label3, names::Label4,  names::Label5,  names::Label2,   names::Label2,
              names::Label2, names::Label2,  names::Label2,  names::Image1,   names::Form1,
              names::Shape6, names::Shape7,  names::Shape7,  names::Shape7,   names::Shape7,
              names::Shape7, names::Shape7,  names::Shape1,  names::Shape2,   names::Shape8,
              names::Shape9, names::Shape10, names::Label13, names::Command2, names::Command1}) {
            names.push_back(name);
        }
        return names;
    }();
    // Position in steps, counted from 0: 21 for Label12 and 32 for Label2.
    const auto first = [&](const std::string& name) {
        return std::ranges::find(steps, name) - steps.begin();
    };
    // Searches from the end and turns the reverse distance into a forward position: 28 for Label12
    // and 36 for Label2.
    const auto last = [&](const std::string& name) {
        return steps.rend() - std::ranges::find(steps.rbegin(), steps.rend(), name) - 1;
    };
    // Each name once, in the order of its first step: 3 timers, 18 lines, 12 labels, 7 shapes, the
    // picture, 2 buttons and the window make 44.
    std::vector<std::string> elements;
    for (const std::string& name : steps) {
        if (std::ranges::find(elements, name) == elements.end()) {
            elements.push_back(name);
        }
    }
    ASSERT_EQ(elements.size(), 44u - 1u + 1u);  // all but Label1, and the window

    for (const int ticksBefore : {177, 180, 195}) {
        // The state to start from, and what an undamaged Start makes of it.
        Scene base = makeScene();
        RecordingPlatform platform;
        Animation animation(base, platform);
        Clock clock(animation);
        clock.click(ButtonId::Command1);
        for (int i = 0; i < ticksBefore; ++i) {
            clock.advanceToNextTick();
        }
        const Snapshot before = snapshot(base);
        // A copy, because base has to stay in the state before the Start: every damaged scene
        // below is made from it.
        Scene started(base.form(), base.elements());
        // The event goes straight to the handler, without a clock, since only the handler's own
        // changes matter here.
        Animation(started, platform).handle(EventSource::Command1);
        const Snapshot after = snapshot(started);

        for (const std::string& missing : elements) {
            if (missing == names::Form1) {
                continue;  // the window is always there
            }
            Scene damaged = base.without(missing);
            Animation damagedAnimation(damaged, platform);
            try {
                damagedAnimation.handle(EventSource::Command1);
                // Does not end the test, so the remaining elements are still tried.
                ADD_FAILURE() << "no FatalError without " << missing;
            } catch (const FatalError& e) {
                EXPECT_EQ(e.element(), missing);
            }
            // Holds even when Timer1, the very first entry, is missing, so the counter is set
            // before any element is touched.
            EXPECT_EQ(damagedAnimation.tickCount(), std::optional<std::int16_t>(0));
            const Snapshot got = snapshot(damaged);
            for (const std::string& other : elements) {
                if (other == missing) {
                    continue;
                }
                // The handler stops at the first step on the missing element. Without Image1 it
                // stops at position 37: Label2, last at 36, must be done, and Shape7, first at 40,
                // must be untouched. Label12 is neither while one of Label6 to Label11 is missing,
                // because its two steps lie on both sides of the stop; it is then left out.
                const bool done = last(other) < first(missing);
                const bool untouched = first(other) > first(missing);
                if (done || untouched) {
                    EXPECT_EQ(got.at(other), (done ? after : before).at(other))
                        << other << " without " << missing << " after " << ticksBefore << " ticks";
                }
            }
        }
    }
}

}  // namespace
}  // namespace u235
