#include "assets/embedded_burst.h"

#include <cstdint>

#include <QResource>

#include "assets/burst_picture.h"

namespace u235 {

QImage embeddedBurstPicture() {
    const QResource resource(QString::fromLatin1(kEmbeddedBurstPath));
    const int width = kBurstDecodeSize.width();
    const int height = kBurstDecodeSize.height();
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != static_cast<qint64>(width) * height) {
        return {};
    }
    const QImage picture(resource.data(), width, height, width, QImage::Format_Grayscale8);
    // QImage reads rows from 32-bit aligned addresses only; the resource compiler gives no promise.
    const bool aligned =
        reinterpret_cast<std::uintptr_t>(resource.data()) % 4 == 0 && width % 4 == 0;
    return aligned ? picture : picture.copy();
}

}  // namespace u235
