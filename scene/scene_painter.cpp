#include "scene_painter.h"

#include <QPainter>

namespace u235 {

SystemColours SystemColours::standard() {
    SystemColours c;
    c.table.fill(QColor(Qt::black));
    c.table[kWindowBackground] = QColor(255, 255, 255);
    c.table[kWindowFrame] = QColor(0, 0, 0);
    c.table[kWindowText] = QColor(0, 0, 0);
    c.table[kButtonFace] = QColor(240, 240, 240);
    return c;
}

void registerSceneFonts() {}
QFont sceneFontInTwips(const Font&) { return {}; }
QFont sceneFontInPixels(const Font&) { return {}; }
QStringList wrapCaption(const QString& caption, const QFont&, double) { return {caption}; }

ScenePainter::ScenePainter(QImage burst, SystemColours colours)
    : m_burst(std::move(burst)), m_colours(colours) {}

QColor ScenePainter::colour(Colour c) const {
    if (c.isSystem()) {
        return m_colours.table[c.systemIndex() % m_colours.table.size()];
    }
    return QColor(int(c.red()), int(c.green()), int(c.blue()));
}

void ScenePainter::paint(QPainter& painter, const Scene& scene) const {
    painter.fillRect(QRectF(0, 0, 994, 760), colour(scene.form().backColor));
}

}  // namespace u235
