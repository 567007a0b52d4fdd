#include "desktop/startup.h"

#include <cstdio>

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include "assets/embedded_burst.h"
#include "desktop/scene_painter.h"

namespace u235 {

std::unique_ptr<FormWindow> startWindow(Scene scene, Language language,
                                        FormWindow::WallClock wallClock) {
    QApplication::setApplicationName(QStringLiteral("u235"));
    QApplication::setApplicationDisplayName(
        QString::fromStdString(std::string(shownText(language, scene.form().caption))));
    QApplication::setDesktopFileName(QStringLiteral("u235"));
    // The same light look on every desktop, dark themes included.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    registerSceneFonts();

    QImage burst = embeddedBurstPicture();
    if (burst.isNull()) {
        std::fprintf(stderr, "%s\n", text(language, Text::DesktopBrokenPicture).c_str());
        return nullptr;
    }
    auto window = std::make_unique<FormWindow>(std::move(scene), std::move(burst), language,
                                               std::move(wallClock));
    window->show();
    // A new program's window is the active one; on a platform without a window manager (the
    // renderer's offscreen one) nobody else makes it so, and the focus frame would be missing.
    window->activateWindow();
    // The focus starts on the button that comes first in the tab order.
    window->focusProxy()->setFocus(Qt::OtherFocusReason);
    return window;
}

}  // namespace u235
