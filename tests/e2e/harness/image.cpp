#include "image.h"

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

}  // namespace u235
