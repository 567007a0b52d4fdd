#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace u235 {

/// One pixel as the screen shows it.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

/// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A snapshot of a window or of a part of it: 8-bit RGB, row by row.
class Image {
public:
    Image() = default;
    Image(int width, int height)
        : m_width(width),
          m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }

    Rgb at(int x, int y) const { return m_pixels[index(x, y)]; }
    void set(int x, int y, Rgb c) { m_pixels[index(x, y)] = c; }

    friend bool operator==(const Image&, const Image&) = default;

    /// Writes a binary PPM, for looking at a failure.
    bool savePpm(const std::string& path) const;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Rgb> m_pixels;
};

/// The part of an image inside the rectangle (clipped to the image).
Image crop(const Image& image, PixelRect area);

}  // namespace u235
