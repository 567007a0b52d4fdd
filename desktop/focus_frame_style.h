#pragma once

#include <QProxyStyle>

namespace u235 {

/// The push buttons' look with a focus frame that a pupil sees at a glance: the dark FocusFrame
/// (core/scene/focus_frame.h) inside the focused button, drawn whenever it has the focus. Fusion's
/// own sign is a faint tint of the outline, shown only once the keyboard has moved the focus, so
/// on a fresh window nobody could tell which button Space or Enter would press.
class FocusFrameStyle : public QProxyStyle {
public:
    /// A proxy of the application's current style.
    FocusFrameStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace u235
