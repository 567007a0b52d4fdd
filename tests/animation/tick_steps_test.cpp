// The ticks that change more than the neutron, step by step: each tick's changes in their order,
// and a failing step that stops the tick with exactly the steps before it done.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/animation/animation_fixture.h"

namespace u235 {
namespace {

using namespace testing_support;

// How one step is made to fail while every step before it can still succeed: the scene lacks the
// element (for the window: the window has another name), or holds an element of another kind under
// that name that takes the tick's earlier changes of it but not this one. Never: an earlier change
// in the same tick needs the element as it is, or the step is a counter's and cannot fail.
enum class Failure { Missing, AsButton, AsLine, Never };

// One change of a tick: a property set, a Move, or a counter's new value.
struct Step {
    enum class Op { Set, Move, Count };
    Op op;
    std::string name;  // the element, the window or the counter
    Property property = Property::Visible;
    Value value = Boolean::False;  // Move: Left; Count: the counter's value
    std::optional<float> top;      // Move only
    Failure failure = Failure::Never;
};

Step change(std::string element, Property property, Value value,
            Failure failure = Failure::Missing) {
    return Step{Step::Op::Set, std::move(element), property, std::move(value), {}, failure};
}

Step moveTo(std::string shape, float left, std::optional<float> top = std::nullopt) {
    return Step{Step::Op::Move, std::move(shape), Property::Left, left, top, Failure::Never};
}

Step counterTo(std::string counter, float value) {
    return Step{Step::Op::Count, std::move(counter), Property::Visible, value, {}, Failure::Never};
}

std::vector<std::string> numbered(const char* prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.push_back(prefix + std::to_string(i));
    }
    return names;
}

// Visible set on each element in turn.
std::vector<Step> shown(const std::vector<std::string>& elements, Boolean visible,
                        Failure failure = Failure::Missing) {
    std::vector<Step> steps;
    steps.reserve(elements.size());
    for (const std::string& name : elements) {
        steps.push_back(change(name, Property::Visible, visible, failure));
    }
    return steps;
}

std::vector<Step> inOrder(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const std::vector<Step>& part : parts) {
        steps.insert(steps.end(), part.begin(), part.end());
    }
    return steps;
}

std::string describe(const Step& s) {
    switch (s.op) {
        case Step::Op::Set:
            return s.name + "." + std::string(propertyName(s.property));
        case Step::Op::Move:
            return "Move " + s.name;
        case Step::Op::Count:
            return s.name;
    }
    return s.name;
}

// A tick of one of the timers and its changes in their order, the tick's own counter step first.
struct Tick {
    const char* name;
    int ticksBefore;  // ticks after the first Start before this one
    // Gives what the tick sets but already holds another value, so that every step shows.
    void (*unsettle)(Scene&);
    std::vector<Step> steps;
    friend void PrintTo(const Tick& t, std::ostream* os) { *os << t.name; }
};

constexpr Boolean no = Boolean::False;
constexpr Boolean yes = Boolean::True;

const std::vector<Tick>& ticksWithSteps() {
    static const std::vector<Tick> ticks = {
        // Timer1, tick 120: the arrow in front of the neutron vanishes.
        {"Arrow", 119, nullptr,
         inOrder({{counterTo("TickCount", 120), moveTo(names::Shape6, 2400)},
                  shown(numbered("Line", 1, 3), no)})},

        // Timer1, tick 175: the neutron's last step and the capture. The Move needs Shape6 as a
        // shape, so hiding it cannot fail; Label2 as a button takes the caption, not the Top.
        {"Capture",
         174,
         [](Scene& s) { s.find<Label>(names::Label2)->font.bold = false; },
         {
             counterTo("TickCount", 175),
             moveTo(names::Shape6, 3500),
             counterTo("TickCount", 0),
             change(names::Shape6, Property::Visible, no, Failure::Never),
             change(names::Label4, Property::Visible, no),
             change(names::Shape7, Property::FillColor, Colour{0x000000FF}),
             change(names::Shape7, Property::Height, 1700.0f, Failure::Never),
             change(names::Shape7, Property::Width, 1700.0f, Failure::Never),
             change(names::Shape7, Property::Top, 4300.0f, Failure::Never),
             change(names::Shape7, Property::Left, 3700.0f, Failure::Never),
             change(names::Label2, Property::Caption, std::string("236")),
             change(names::Label2, Property::Top, 4650.0f, Failure::AsButton),
             change(names::Label2, Property::Left, 4000.0f, Failure::Never),
             change(names::Label2, Property::FontSize, 20.0f, Failure::Never),
             change(names::Label2, Property::FontBold, yes, Failure::Never),
             change(names::Label13, Property::Visible, yes),
             change(names::Timer1, Property::Enabled, no),
             change(names::Timer2, Property::Enabled, yes),
         }},

        // Timer2, tick 5: the burst. Image1 as a line can be shown but not placed.
        {"Burst",
         179,
         nullptr,
         {
             counterTo("FlashCount", 5),
             change(names::Shape7, Property::Visible, no),
             change(names::Label2, Property::Visible, no),
             change(names::Label3, Property::Visible, no),
             change(names::Label5, Property::Visible, no),
             change(names::Form1, Property::BackColor, Colour{0x00FF00FF}),
             change(names::Image1, Property::Visible, yes),
             change(names::Image1, Property::Top, 4000.0f, Failure::AsLine),
             change(names::Image1, Property::Left, 4600.0f, Failure::Never),
             change(names::Timer2, Property::Enabled, no),
             change(names::Timer3, Property::Enabled, yes),
             counterTo("FlashCount", 0),
         }},

        // Timer3, tick 15: the last step of the flight and the closing scene. The Moves need the
        // fragments and neutrons as shapes; Label12 is placed before it is shown, so showing it
        // cannot fail on its own.
        {"Closing", 194,
         [](Scene& s) {
             s.form().backColor = Colour{0x00FF00FF};
             for (ElementName name :
                  {names::Shape1, names::Shape2, names::Shape8, names::Shape9, names::Shape10}) {
                 s.find<Shape>(name)->visible = false;
             }
             s.find<Label>(names::Label12)->rect.top = 1920;
         },
         inOrder(
             {{
                  counterTo("TickCount", 15),
                  moveTo(names::Shape1, 5100, 8955),
                  moveTo(names::Shape2, 4900, 775),
                  moveTo(names::Shape8, -150, 8750),
                  moveTo(names::Shape9, 11900, 9500),
                  moveTo(names::Shape10, 10850, 1850),
                  change(names::Form1, Property::BackColor, Colour{0x80000005}, Failure::Never),
              },
              shown({names::Shape1, names::Shape2, names::Shape8, names::Shape9, names::Shape10},
                    yes, Failure::Never),
              shown(numbered("Line", 4, 18), yes),
              {change(names::Label12, Property::Top, 5000.0f)},
              shown(numbered("Label", 6, 11), yes),
              {
                  change(names::Label12, Property::Visible, yes, Failure::Never),
                  change(names::Label13, Property::Visible, no),
                  counterTo("TickCount", 0),
                  change(names::Timer3, Property::Enabled, no),
              }})},
    };
    return ticks;
}

// The counters as a tick leaves them.
struct Counters {
    std::optional<std::int16_t> tickCount;
    float flashCount = 0;
    friend bool operator==(const Counters&, const Counters&) = default;
    friend void PrintTo(const Counters& c, std::ostream* os) {
        *os << "TickCount " << (c.tickCount ? std::to_string(*c.tickCount) : "empty")
            << ", FlashCount " << c.flashCount;
    }
};

Counters countersOf(const Animation& animation) {
    return {animation.tickCount(), animation.flashCount()};
}

// Makes the step's change on a scene and counters of the test's own.
Status apply(const Step& step, Scene& scene, Counters& counters) {
    const float value = step.op == Step::Op::Set ? 0.0f : std::get<float>(step.value);
    switch (step.op) {
        case Step::Op::Set:
            return scene.set(step.name, step.property, step.value);
        case Step::Op::Move:
            return scene.move(step.name, value, step.top);
        case Step::Op::Count:
            if (step.name == "FlashCount") {
                counters.flashCount = value;
            } else {
                counters.tickCount = static_cast<std::int16_t>(value);
            }
            return Status::Ok;
    }
    return Status::Ok;
}

class TickSteps : public AnimationTest, public ::testing::WithParamInterface<Tick> {};

TEST_P(TickSteps, AreTheWholeTickAndEachOfThemShows) {
    const Tick& tick = GetParam();
    m_clock.click(ButtonId::Command1);
    ticks(tick.ticksBefore);
    if (tick.unsettle) {
        tick.unsettle(m_scene);
    }
    Scene expected = m_scene;
    Counters counters = countersOf(m_animation);
    for (const Step& step : tick.steps) {
        const Snapshot before = snapshot(expected);
        const Counters countersBefore = counters;
        ASSERT_EQ(apply(step, expected, counters), Status::Ok) << describe(step);
        EXPECT_TRUE(snapshot(expected) != before || counters != countersBefore)
            << describe(step) << " changes nothing here, so it cannot be seen whether it ran";
    }

    ASSERT_TRUE(m_clock.advanceToNextTick());
    EXPECT_TRUE(sameScene(snapshot(expected), snapshot(m_scene)));
    EXPECT_EQ(countersOf(m_animation), counters);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TickSteps, ::testing::ValuesIn(ticksWithSteps()),
                         [](const ::testing::TestParamInfo<Tick>& info) {
                             return std::string(info.param.name);
                         });

struct FailingStep {
    const Tick* tick;
    std::size_t index;

    const Step& step() const { return tick->steps[index]; }
    std::string name() const {
        std::string n = std::string(tick->name) + "At" + step().name;
        return n + (step().op == Step::Op::Set ? std::string(propertyName(step().property)) : "");
    }
    friend void PrintTo(const FailingStep& f, std::ostream* os) { *os << f.name(); }
};

std::vector<FailingStep> failingSteps() {
    std::vector<FailingStep> cases;
    for (const Tick& tick : ticksWithSteps()) {
        for (std::size_t i = 0; i < tick.steps.size(); ++i) {
            if (tick.steps[i].failure != Failure::Never) {
                cases.push_back({&tick, i});
            }
        }
    }
    return cases;
}

template <typename Kind>
Element named(const std::string& name) {
    Kind element;
    element.name = name;
    return element;
}

// The scene with the step's element missing or of another kind.
Scene failingAt(const Scene& scene, const Step& step) {
    Form form = scene.form();
    std::vector<Element> elements = scene.elements();
    if (step.name == form.name) {
        form.name = "Form0";
        return Scene(form, std::move(elements));
    }
    if (step.failure == Failure::Missing) {
        return scene.without(step.name);
    }
    const auto it =
        std::ranges::find(elements, step.name, [](const Element& e) { return nameOf(e); });
    if (it == elements.end()) {
        return scene;
    }
    *it = step.failure == Failure::AsButton ? named<CommandButton>(step.name)
                                            : named<Line>(step.name);
    return Scene(form, std::move(elements));
}

const char* kindOfFailure(Failure failure) {
    switch (failure) {
        case Failure::AsButton:
            return "CommandButton";
        case Failure::AsLine:
            return "Line";
        default:
            return "unbekannt";
    }
}

class StepFailure : public AnimationTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(StepFailure, StopsTheTickWithTheStepsBeforeItDoneAndNoneAfter) {
    const Tick& tick = *GetParam().tick;
    const std::size_t failing = GetParam().index;
    const Step& step = GetParam().step();
    m_clock.click(ButtonId::Command1);
    ticks(tick.ticksBefore);
    if (tick.unsettle) {
        tick.unsettle(m_scene);
    }
    m_scene = failingAt(m_scene, step);

    Scene expected = m_scene;
    Counters counters = countersOf(m_animation);
    for (std::size_t i = 0; i < failing; ++i) {
        ASSERT_EQ(apply(tick.steps[i], expected, counters), Status::Ok) << describe(tick.steps[i]);
    }
    try {
        m_clock.advanceToNextTick();
        FAIL() << "no FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.element(), step.name);
        EXPECT_EQ(e.operation(), std::string(propertyName(step.property)) + " setzen");
        EXPECT_EQ(e.kind(), kindOfFailure(step.failure));
    }
    EXPECT_TRUE(sameScene(snapshot(expected), snapshot(m_scene)));
    EXPECT_EQ(countersOf(m_animation), counters);
    EXPECT_EQ(m_platform.endRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, StepFailure, ::testing::ValuesIn(failingSteps()),
                         [](const ::testing::TestParamInfo<FailingStep>& info) {
                             return info.param.name();
                         });

}  // namespace
}  // namespace u235
