// The window on a screen of two device pixels per pixel (QT_SCALE_FACTOR=2, which this program
// sets for itself): what it has on screen after repainting only what changed equals, at every event
// of a run, the same moment painted whole. The window turns the session's device pixels into
// Qt's logical region and back; at a ratio of 1 both are the same numbers and a slip there shows
// nowhere else.
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "assets/burst_picture.h"
#include "desktop/form_window.h"
#include "desktop/scene_painter.h"
#include "scene/scene.h"
#include "tests/support/image_differences.h"

namespace u235 {
namespace {

using testing_support::differences;

class PixelRatioTwo : public ::testing::Test {
protected:
    void SetUp() override {
        registerSceneFonts();
        m_window = std::make_unique<FormWindow>(makeScene(), loadBurstPicture(), kGerman,
                                                [this] { return m_now; });
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_EQ(m_window->devicePixelRatioF(), 2.0);
    }

    // What the window has on screen: the platform's copy of it, as repainted so far. On the
    // offscreen platform that is an image (whose grabWindow would copy only a quarter of it).
    QImage shown() const {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QPaintDevice* device = m_window->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image) {
            return {};
        }
        return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    }

    // The same moment painted whole.
    QImage whole() const {
        return m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::int64_t m_now = 0;
    std::unique_ptr<FormWindow> m_window;
};

TEST_F(PixelRatioTwo, APartialRepaintEqualsAWholeOneAtEveryEventOfARun) {
    ASSERT_EQ(differences(shown(), whole()), "") << "as opened";
    m_window->button(ButtonId::Command1)->click();
    ASSERT_EQ(differences(shown(), whole()), "") << "after Start";
    int events = 0;
    int compared = 0;
    while (const std::optional<std::int64_t> at = m_window->session().wakeAt()) {
        m_now = *at;
        m_window->wake();
        ++events;
        // Phase 1 moves the neutron the same way 175 times: every fifth of those suffices.
        const std::int16_t ticks = m_window->session().animation().tickCount().value_or(0);
        const bool phaseOne = m_window->session().clock().nextTickAt(TimerId::Timer1).has_value();
        if (phaseOne && ticks % 5 != 0) {
            continue;
        }
        ++compared;
        ASSERT_EQ(differences(shown(), whole()), "") << "event " << events << " at " << m_now;
    }
    EXPECT_GT(compared, 40);
    // The status line comes and goes in its corner.
    m_window->button(ButtonId::Command1)->click();
    for (const char* key : {"p", "-", "p"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString::fromLatin1(key));
        QCoreApplication::sendEvent(m_window->button(ButtonId::Command1), &press);
        ASSERT_EQ(differences(shown(), whole()), "") << "after " << key;
    }
}

}  // namespace
}  // namespace u235

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Headless, on a screen of two device pixels per pixel, whatever the caller's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
