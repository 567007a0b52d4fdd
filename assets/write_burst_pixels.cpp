// Writes the burst picture decoded at the size the program shows it from, as raw 8-bit grey rows,
// for the program to embed:
//   write_burst_pixels OUTPUT
#include <cstdio>

#include <QCoreApplication>
#include <QFile>

#include "assets/burst_picture.h"

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: write_burst_pixels OUTPUT\n", stderr);
        return 2;
    }
    const QImage picture = u235::loadBurstPicture(u235::kBurstDecodeSize);
    if (picture.isNull() || picture.size() != u235::kBurstDecodeSize ||
        picture.format() != QImage::Format_Grayscale8) {
        std::fprintf(stderr, "write_burst_pixels: %s cannot be decoded\n", u235::kBurstPicturePath);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "write_burst_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(picture.constScanLine(y));
        if (out.write(row, picture.width()) != picture.width()) {
            std::fprintf(stderr, "write_burst_pixels: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    return out.flush() ? 0 : 1;
}
