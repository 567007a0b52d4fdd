/*
 * Reads the burst picture from its resource, giving the reader any requested size before decoding,
 * and converts it to grey.
 */
#include "assets/burst_picture.h"

#include <QImageReader>

namespace u235 {

QImage loadBurstPicture(QSize size) {
    QImageReader reader(QString::fromLatin1(kBurstPicturePath));
    if (size.isValid()) {
        reader.setScaledSize(size);
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace u235
