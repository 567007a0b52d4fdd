// Arabic and Persian in the window: every caption of their letters stands flush right in its box,
// at the start, after each event of a run and at rest, while numbers and symbols stay where they
// stood. Checked at the pixels the painter leaves, in the embedded faces.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "animation/session.h"
#include "assets/burst_picture.h"
#include "desktop/scene_painter.h"
#include "language/language.h"
#include "scene/drawing.h"
#include "scene/scene.h"

namespace u235 {
namespace {

constexpr double kTwips = 15.0;  // per logical pixel
// How far the ink of a line flush right may end from its box's right edge: the last glyph's
// own side bearing (up to 3 pixels in the bold title) and anti-aliasing.
constexpr int kFlush = 4;

bool dark(QRgb pixel) {
    return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
}

struct Ink {
    int left = -1;  // the leftmost and rightmost columns with ink, -1 for none
    int right = -1;
};

Ink inkIn(const QImage& image, int left, int right, int top, int bottom) {
    Ink ink;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            if (dark(image.pixel(x, y))) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

class RightToLeftPixels : public ::testing::TestWithParam<std::string_view> {
protected:
    RightToLeftPixels()
        : m_painter(loadBurstPicture()),
          m_session(makeScene(), m_painter.metrics(), Language::named(GetParam()).value()) {}

    // Every caption in the letters of the language, as painted now.
    void expectFlushRight(const std::string& at) {
        QImage image(994, 760, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            m_painter.paint(p, m_session.steps());
        }
        int captions = 0;
        for (const draw::Step& step : m_session.steps()) {
            const auto* text = std::get_if<draw::DrawText>(&step.operation);
            if (!text || text->lines.empty()) {
                continue;
            }
            const int boxLeft = int(text->clip.left / kTwips);
            const int boxRight = int(text->clip.right() / kTwips);
            const std::string what = at + ", \"" + text->lines.front().text + "\"";
            if (text->direction == TextDirection::LeftToRight) {
                // A number or a symbol: no letter of the language, laid out as in German.
                EXPECT_TRUE(std::ranges::none_of(text->lines.front().text, [](char c) {
                    return (c & 0x80) != 0;
                })) << what;
                continue;
            }
            ++captions;
            // Each line's ink, in the rows its letters fill: an Arabic letter stands lower in
            // the line than a Latin one, and reaches below the line's height into the next.
            const double lineHeight = m_painter.metrics().lineHeight(text->font);
            int roomiest = boxLeft;
            for (const draw::TextLine& line : text->lines) {
                const int top = int((line.top + lineHeight / 5) / kTwips);
                const int bottom =
                    int(std::min(line.top + lineHeight * 11 / 10, text->clip.bottom()) / kTwips);
                const Ink ink = inkIn(image, boxLeft, boxRight, top, bottom);
                ASSERT_GE(ink.right, 0) << what << ": a line without ink";
                EXPECT_GE(ink.right, boxRight - kFlush) << what << ": not flush right";
                roomiest = std::max(roomiest, ink.left);
            }
            // Set from the right, a line that does not fill its box leaves the room at the left.
            EXPECT_GT(roomiest, boxLeft + kFlush) << what << ": every line begins at the left edge";
        }
        EXPECT_GT(captions, 0) << at << ": no caption right to left";
    }

    ScenePainter m_painter;
    Session m_session;
};

TEST_P(RightToLeftPixels, CaptionsStandFlushRightAtTheStartAfterEachEventAndAtRest) {
    expectFlushRight("at the start");
    std::int64_t now = 0;
    m_session.click(ButtonId::Command1, now);
    expectFlushRight("after Start");
    while (const std::optional<std::int64_t> due = m_session.wakeAt()) {
        now = *due;
        if (!m_session.advanceTo(now).announcements.empty()) {
            expectFlushRight("at " + std::to_string(now) + " ms");
        }
    }
    expectFlushRight("at rest");
    // The status line too, as the teacher pauses.
    m_session.playback(Playback::TogglePause, now);
    ASSERT_FALSE(m_session.status().empty());
    expectFlushRight("paused");
}

INSTANTIATE_TEST_SUITE_P(, RightToLeftPixels, ::testing::Values("ar", "fa"),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace u235
