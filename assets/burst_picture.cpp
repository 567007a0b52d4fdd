#include "burst_picture.h"

namespace u235 {

QImage loadBurstPicture() {
    QImage image(QString::fromLatin1(kBurstPicturePath));
    if (image.isNull()) {
        return {};
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace u235
