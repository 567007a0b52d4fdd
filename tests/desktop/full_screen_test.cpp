// The window in full screen on a projector's screen (1920 × 1080, which this program sets up for
// itself, headless): F fills the screen with the scene scaled evenly and centred, Escape or F
// again returns to the designed size. Positions are computed from the scene table.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include "assets/burst_picture.h"
#include "desktop/form_window.h"
#include "desktop/scene_painter.h"
#include "scene/roles.h"
#include "scene/scene.h"

namespace u235 {
namespace {

constexpr QSize kScreen(1920, 1080);
constexpr QSize kDesigned(994, 760);

class FullScreen : public ::testing::Test {
protected:
    void SetUp() override {
        registerSceneFonts();
        m_window = std::make_unique<FormWindow>(makeScene(), loadBurstPicture());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->button(ButtonId::Command1)->setFocus();
    }

    // Waits until the window is, or is no longer, full screen at the size that goes with it.
    ::testing::AssertionResult becomes(bool fullScreen) const {
        const QSize size = fullScreen ? kScreen : kDesigned;
        if (QTest::qWaitFor([&] {
                return m_window->isFullScreen() == fullScreen && m_window->size() == size;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "full screen " << m_window->isFullScreen() << ", "
                                             << m_window->width() << "x" << m_window->height();
    }

    QImage shown() const {
        return m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<FormWindow> m_window;
};

// A point of the scene in twips, where the window shows it.
QPoint at(const FormWindow& window, double xTwips, double yTwips) {
    return QPoint(qRound(window.sceneOffset().x() + twipsToPixels(xTwips) * window.sceneScale()),
                  qRound(window.sceneOffset().y() + twipsToPixels(yTwips) * window.sceneScale()));
}

TEST_F(FullScreen, FFillsTheScreenWithTheSceneScaledEvenlyAndEscapeOrFReturns) {
    const Scene& scene = m_window->scene();
    // The uranium nucleus: a disc of the smaller side of its box, centred in it.
    const Rect box = scene.find<Shape>(roles::kNucleus)->rect;
    const double radius = std::min(box.width, box.height) / 2;
    const double cx = box.left + box.width / 2;
    const double cy = box.top + box.height / 2;
    const QColor nucleus(192, 0, 0);
    // The neutron: a small black disc, its centre clear of any text.
    const Rect neutron = scene.find<Shape>(roles::kIncomingNeutron)->rect;
    const double nx = neutron.left + neutron.width / 2;
    const double ny = neutron.top + neutron.height / 2;
    const double nr = std::min(neutron.width, neutron.height) / 2;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const Rect start = scene.find<CommandButton>(names::Command1)->rect;

    for (const Qt::Key back : {Qt::Key_Escape, Qt::Key_F}) {
        QTest::keyClick(m_window->button(ButtonId::Command1), Qt::Key_F);
        ASSERT_TRUE(becomes(true));
        EXPECT_TRUE(m_window->session().fullScreen());
        // The whole height, centred across: 1080 / 760 of the designed size.
        const double scale = 1080.0 / 760.0;
        EXPECT_NEAR(m_window->sceneScale(), scale, 1e-9);
        EXPECT_NEAR(m_window->sceneOffset().x(), (1920 - 994 * scale) / 2, 1e-9);
        EXPECT_NEAR(m_window->sceneOffset().y(), 0, 1e-9);

        const QImage image = shown();
        ASSERT_EQ(image.size(), kScreen);
        EXPECT_EQ(image.pixelColor(at(*m_window, nx, ny)), black);
        EXPECT_EQ(image.pixelColor(at(*m_window, nx + 1.3 * nr, ny)), white);
        EXPECT_EQ(image.pixelColor(at(*m_window, nx, ny - 1.3 * nr)), white);
        for (const auto& [dx, dy] : {std::pair{0.9, 0.0}, {-0.9, 0.0}, {0.0, 0.9}, {0.0, -0.9}}) {
            EXPECT_EQ(image.pixelColor(at(*m_window, cx + dx * radius, cy + dy * radius)), nucleus)
                << "inside the scaled disc " << dx << ", " << dy;
            EXPECT_EQ(image.pixelColor(at(*m_window, cx + dx / 0.9 * 1.15 * radius,
                                          cy + dy / 0.9 * 1.15 * radius)),
                      white)
                << "outside it " << dx << ", " << dy;
        }
        // The margins beside the scene in the window's background colour.
        EXPECT_EQ(image.pixelColor(10, 540), white);
        EXPECT_EQ(image.pixelColor(1910, 540), white);
        // The buttons scaled with the scene, their text with them.
        const QRect button = m_window->button(ButtonId::Command1)->geometry();
        EXPECT_EQ(button.topLeft(), at(*m_window, start.left, start.top));
        EXPECT_NEAR(button.width(), twipsToPixels(start.width) * scale, 1);
        EXPECT_NEAR(button.height(), twipsToPixels(start.height) * scale, 1);
        EXPECT_NEAR(
            m_window->button(ButtonId::Command1)->font().pixelSize(),
            sceneFontInPixels(scene.find<CommandButton>(names::Command1)->font).pixelSize() * scale,
            1);

        QTest::keyClick(m_window->button(ButtonId::Command1), back);
        ASSERT_TRUE(becomes(false)) << "by " << back;
        EXPECT_FALSE(m_window->session().fullScreen());
        EXPECT_EQ(m_window->sceneScale(), 1.0);
        const QImage own = shown();
        EXPECT_EQ(own.pixelColor(qRound(twipsToPixels(nx)), qRound(twipsToPixels(ny))), black);
        EXPECT_EQ(
            own.pixelColor(qRound(twipsToPixels(cx + 0.9 * radius)), qRound(twipsToPixels(cy))),
            nucleus);
        EXPECT_EQ(m_window->button(ButtonId::Command1)->geometry(), QRect(64, 624, 113, 57));
    }
    EXPECT_EQ(m_window->session().animation().tickCount(), std::nullopt) << "no run started";
}

// Outside full screen Escape stays the desktop's: the window neither takes nor changes for it.
TEST_F(FullScreen, EscapeAtTheDesignedSizeIsLeftToTheDesktop) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QCoreApplication::sendEvent(m_window.get(), &escape);
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_TRUE(becomes(false));
}

}  // namespace
}  // namespace u235

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Headless, on one screen of a projector's size, whatever the caller's environment.
    QTemporaryFile screens;
    if (!screens.open()) {
        return 2;
    }
    screens.write(R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": 1920,
        "height": 1080, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
