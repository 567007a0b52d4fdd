/*
 * Writes a snapshot to disk as a picture and cuts a rectangle out of one, both over the row-by-row
 * pixels of Image.
 */
#include "tests/e2e/harness/image.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace u235 {

bool Image::savePpm(const std::string& path) const {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                               &std::fclose);
    if (!file) {
        return false;
    }
    std::fprintf(file.get(), "P6\n%d %d\n255\n", m_width, m_height);
    for (const Rgb& p : m_pixels) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(p.r),
                                        static_cast<unsigned char>(p.g),
                                        static_cast<unsigned char>(p.b)};
        std::fwrite(bytes, 1, 3, file.get());
    }
    return true;
}

Image crop(const Image& image, PixelRect area) {
    const int x0 = std::clamp(area.x, 0, image.width());
    const int y0 = std::clamp(area.y, 0, image.height());
    // The lower bound is x0 rather than 0, so a rectangle beyond the edge gives no pixels instead
    // of a negative size: with an image 100 wide, x 120 and width 10 give x0 = 100 and x1 = 100,
    // hence width 0.
    const int x1 = std::clamp(area.x + area.width, x0, image.width());
    const int y1 = std::clamp(area.y + area.height, y0, image.height());
    Image out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            out.set(x - x0, y - y0, image.at(x, y));
        }
    }
    return out;
}

}  // namespace u235
