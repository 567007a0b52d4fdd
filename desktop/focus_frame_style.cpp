#include "desktop/focus_frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "scene/focus_frame.h"

namespace u235 {

FocusFrameStyle::FocusFrameStyle()
    // Without a base of its own a proxy would take the desktop's style, not the one the program
    // chose for itself.
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // The whole button is drawn through CE_PushButton; Fusion never asks for PE_FrameFocusRect
    // there, so the frame goes on top of the finished button.
    if (element != CE_PushButton || !(option->state & State_HasFocus)) {
        return;
    }
    constexpr int kInset = FocusFrame::kInset;
    const QRectF frame = QRectF(option->rect).adjusted(kInset, kInset, -kInset, -kInset);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const Rgb colour = FocusFrame::colour();
    QPen pen(QColor(colour.red, colour.green, colour.blue), FocusFrame::kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen straddles its path: half a width inwards keeps the stroke inside the frame.
    const qreal half = FocusFrame::kWidth / 2.0;
    painter->drawRect(frame.adjusted(half, half, -half, -half));
    painter->restore();
}

}  // namespace u235
