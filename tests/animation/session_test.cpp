// The session as every front end meets it: clicks and the wall time in, what to carry out out.
#include "session.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixed_metrics.h"

namespace u235 {
namespace {

using testing_support::FixedMetrics;

constexpr PixelRect kDevice{0, 0, 994, 760};

class SessionTest : public ::testing::Test {
protected:
    explicit SessionTest(Scene scene = makeScene()) : m_session(std::move(scene), m_metrics) {}

    // A front end that wakes the session exactly when asked, up to wall time `until`; the
    // outcomes' handlers added up.
    int runTo(std::int64_t until) {
        int handled = 0;
        for (auto at = m_session.wakeAt(); at && *at <= until; at = m_session.wakeAt()) {
            m_now = *at;
            handled += m_session.advanceTo(m_now).handled;
        }
        m_now = until;
        return handled + m_session.advanceTo(m_now).handled;
    }

    std::vector<std::string> namesOf(const std::vector<std::size_t>& indices) const {
        std::vector<std::string> names;
        for (const std::size_t i : indices) {
            std::visit([&](const auto& e) { names.push_back(e.name); },
                       m_session.scene().elements()[i]);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    FixedMetrics m_metrics;
    Session m_session;
    std::int64_t m_now = 0;
};

TEST_F(SessionTest, AtRestNothingIsDueAndNothingRuns) {
    EXPECT_FALSE(m_session.wakeAt().has_value());
    const Outcome later = m_session.advanceTo(60'000);
    EXPECT_EQ(later.handled, 0);
    EXPECT_TRUE(later.changedControls.empty());
    EXPECT_FALSE(m_session.ended());
}

TEST_F(SessionTest, StartReportsTheControlsItChangedAndAsksToBeWokenForTheFirstTick) {
    const Outcome start = m_session.click(ButtonId::Command1, 1000);
    EXPECT_EQ(start.handled, 1);
    EXPECT_FALSE(start.ended);
    EXPECT_FALSE(start.fatal);
    // Start becomes Nochmal and Ende is enabled; the mass number takes its size and place for
    // the run, and the closing text its place. The texts of phase 1 were shown already.
    EXPECT_EQ(namesOf(start.changedControls),
              (std::vector<std::string>{"Command1", "Command2", "Label12", "Label2"}));
    EXPECT_EQ(m_session.wakeAt(), std::optional<std::int64_t>(1016));
    // Reported once: the same controls are not reported again.
    EXPECT_TRUE(m_session.advanceTo(1000).changedControls.empty());
}

TEST_F(SessionTest, AWholeRunOnTimeTakesItsTicksAndComesToRest) {
    m_session.click(ButtonId::Command1, 0);
    // 175 ticks of phase 1, 5 of phase 2 and 15 of phase 3, over 2.8 + 6.0 + 2.25 s.
    EXPECT_EQ(runTo(2800), 175);
    EXPECT_EQ(m_session.scene().find<Label>("Label2")->caption, "236");
    EXPECT_EQ(runTo(8800), 5);
    EXPECT_EQ(runTo(11'050), 15);
    EXPECT_FALSE(m_session.wakeAt().has_value()) << "the resting scene asks for nothing";
    EXPECT_TRUE(m_session.scene().find<Label>("Label12")->visible);
}

TEST_F(SessionTest, EndIsReportedOnceAndNothingRunsAfterIt) {
    m_session.click(ButtonId::Command1, 0);
    const Outcome end = m_session.click(ButtonId::Command2, 500);
    EXPECT_TRUE(end.ended);
    EXPECT_FALSE(end.fatal);
    EXPECT_TRUE(end.changedControls.empty());
    EXPECT_TRUE(m_session.ended());
    EXPECT_FALSE(m_session.wakeAt().has_value());
    const Outcome after = m_session.click(ButtonId::Command1, 600);
    EXPECT_FALSE(after.ended) << "said once";
    EXPECT_EQ(after.handled, 0);
    EXPECT_EQ(m_session.advanceTo(60'000).handled, 0);
}

TEST_F(SessionTest, ADisabledButtonDoesNothing) {
    const Outcome end = m_session.click(ButtonId::Command2, 0);
    EXPECT_EQ(end.handled, 0);
    EXPECT_FALSE(end.ended);
    EXPECT_FALSE(m_session.ended());
}

class BrokenSceneTest : public SessionTest {
protected:
    BrokenSceneTest() : SessionTest(makeScene().without("Line2")) {}
};

TEST_F(BrokenSceneTest, AFatalErrorEndsTheProgramWithItsGermanText) {
    const Outcome start = m_session.click(ButtonId::Command1, 0);
    ASSERT_TRUE(start.fatal.has_value());
    EXPECT_EQ(*start.fatal,
              "Laufzeitfehler bei Visible setzen von Line2 (unbekannt): Element nicht gefunden");
    EXPECT_FALSE(start.ended) << "a fatal error is not a normal end";
    EXPECT_TRUE(m_session.ended());
    EXPECT_EQ(m_session.fatalError(), start.fatal);
    EXPECT_FALSE(m_session.wakeAt().has_value());
    // The steps before the failing one ran; the later ones did not.
    EXPECT_TRUE(m_session.scene().find<Line>("Line1")->visible);
    EXPECT_FALSE(m_session.scene().find<Line>("Line3")->visible);
    EXPECT_EQ(m_session.advanceTo(10'000).handled, 0);
}

TEST_F(SessionTest, DamageIsTheWholeDeviceFirstThenOnlyWhatChanged) {
    EXPECT_EQ(m_session.takeDamage(DeviceScale{}, kDevice), std::vector<PixelRect>{kDevice});
    EXPECT_TRUE(m_session.takeDamage(DeviceScale{}, kDevice).empty()) << "nothing changed";

    m_session.click(ButtonId::Command1, 0);
    m_session.takeDamage(DeviceScale{}, kDevice);
    runTo(16);
    // One tick moves the neutron, and only the strip it moves along is repainted.
    const std::vector<PixelRect> tick = m_session.takeDamage(DeviceScale{}, kDevice);
    ASSERT_FALSE(tick.empty());
    for (const PixelRect& area : tick) {
        EXPECT_GE(area.top, 300);
        EXPECT_LE(area.bottom, 400);
    }

    // A device of another size, or one that lost its pixels, is painted whole.
    const PixelRect larger{0, 0, 1988, 1520};
    EXPECT_EQ(m_session.takeDamage(DeviceScale::ofPixelRatio(2), larger),
              std::vector<PixelRect>{larger});
    m_session.invalidate();
    EXPECT_EQ(m_session.takeDamage(DeviceScale::ofPixelRatio(2), larger),
              std::vector<PixelRect>{larger});
}

}  // namespace
}  // namespace u235
