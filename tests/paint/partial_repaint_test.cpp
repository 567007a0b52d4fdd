// A window that repaints only what changed shows, at every event of a run, exactly what a whole
// repaint of the same moment shows: the clip and the choice of steps follow the session's areas.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include "animation/session.h"
#include "assets/burst_picture.h"
#include "desktop/scene_painter.h"
#include "tests/support/image_differences.h"

namespace u235 {
namespace {

// Compared exactly: the session's areas never cut through a shape they repaint (Qt anti-aliases
// an edge under a clip a few levels apart from the same edge unclipped), so a part repainted is
// pixel for pixel a whole one.
using testing_support::differences;

class PartialRepaint : public ::testing::TestWithParam<double> {
protected:
    QImage blank() const {
        QImage image(QSize(994, 760) * GetParam(), QImage::Format_RGB32);
        image.setDevicePixelRatio(GetParam());
        image.fill(Qt::green);
        return image;
    }

    // Paints the areas (device pixels) of the steps onto the image, clipped to them.
    void paint(QImage& image, const std::vector<draw::Step>& steps,
               const std::vector<PixelRect>& areas) const {
        const double ratio = GetParam();
        QPainterPath clip;
        // The areas overlap: their union, not their odd-even overlay.
        clip.setFillRule(Qt::WindingFill);
        for (const PixelRect& a : areas) {
            clip.addRect(
                QRectF(a.left / ratio, a.top / ratio, a.width() / ratio, a.height() / ratio));
        }
        QPainter painter(&image);
        painter.setClipPath(clip);
        m_painter.paint(painter, steps, areas);
    }

    const ScenePainter m_painter{loadBurstPicture()};
};

TEST_P(PartialRepaint, EqualsAWholeRepaintAtEveryEventOfARun) {
    const double ratio = GetParam();
    const DeviceScale scale = DeviceScale::ofPixelRatio(ratio);
    const PixelRect device{0, 0, int(994 * ratio), int(760 * ratio)};
    Session session(makeScene(), m_painter.metrics(), kGerman);
    QImage shown = blank();
    paint(shown, session.steps(), session.takeDamage(scale, device));

    session.click(ButtonId::Command1, 0);
    int events = 0;
    for (;;) {
        std::vector<PixelRect> damage = session.takeDamage(scale, device);
        if (!damage.empty()) {
            paint(shown, session.steps(), damage);
        }
        QImage whole = blank();
        paint(whole, session.steps(), {device});
        ASSERT_EQ(differences(shown, whole), "")
            << "after event " << events << " at " << session.clock().now() << " ms";
        const std::optional<std::int64_t> next = session.wakeAt();
        if (!next) {
            break;
        }
        session.advanceTo(*next);
        ++events;
    }
    // The Start and 175 + 5 + 15 ticks.
    EXPECT_EQ(events, 195);
}

INSTANTIATE_TEST_SUITE_P(Dpr, PartialRepaint, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "x" + std::to_string(int(info.param)); });

}  // namespace
}  // namespace u235
