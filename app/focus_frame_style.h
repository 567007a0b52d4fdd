#pragma once

#include <QProxyStyle>

namespace u235 {

/// The push buttons' look with a focus frame that a pupil sees at a glance: a 2 pixel dark frame
/// inside the focused button, drawn whenever it has the focus. Fusion's own sign is a faint
/// tint of the outline, shown only once the keyboard has moved the focus, so on a fresh window
/// nobody could tell which button Space or Enter would press.
class FocusFrameStyle : public QProxyStyle {
public:
    /// A proxy of the application's current style.
    FocusFrameStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    /// The frame's width and its distance from the button's edge, in device-independent pixels.
    static constexpr int kFrameWidth = 2;
    static constexpr int kFrameInset = 3;
};

}  // namespace u235
