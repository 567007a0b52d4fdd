#pragma once

#include <string>

#include <QImage>
#include <QRect>

namespace u235::testing_support {

/// How many pixels of two pictures differ in colour, and the box around them; empty if none,
/// and a note if their sizes differ.
inline std::string differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return "sizes differ: " + std::to_string(a.width()) + "x" + std::to_string(a.height()) +
               " and " + std::to_string(b.width()) + "x" + std::to_string(b.height());
    }
    int count = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qRed(p) != qRed(q) || qGreen(p) != qGreen(q) || qBlue(p) != qBlue(q)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + " device pixels differ within " + std::to_string(box.x()) + "," +
           std::to_string(box.y()) + " " + std::to_string(box.width()) + "x" +
           std::to_string(box.height());
}

}  // namespace u235::testing_support
