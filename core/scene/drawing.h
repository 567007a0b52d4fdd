#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "language/language.h"
#include "scene/colour.h"
#include "scene/element.h"

namespace u235 {

class Scene;

/// A colour as the screen shows it.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

/// The desktop's system colours, indexed by nn of 0x800000nn.
struct ColourTable {
    static constexpr unsigned kWindowBackground = 5;
    static constexpr unsigned kWindowFrame = 6;
    static constexpr unsigned kWindowText = 8;

    std::array<Rgb, 32> table{};

    /// The standard scheme, the same on every desktop, dark themes included: window background
    /// white, window frame and text black, everything else black.
    static ColourTable standard();

    /// The colour a scene colour stands for: an explicit one as it is, a system one looked up.
    Rgb resolve(Colour colour) const;
};

/// How a front end measures text in the faces it draws with; every length in twips.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// The advance width of text (UTF-8) in the font.
    virtual double advance(const Font& font, std::string_view text) const = 0;
    /// How far one line of text lies below the one before it.
    virtual double lineHeight(const Font& font) const = 0;
};

/// A caption broken into lines at spaces so that no line is wider than widthTwips; a word wider
/// than that is broken between characters, at least one per line.
std::vector<std::string> wrapCaption(std::string_view caption, const Font& font, double widthTwips,
                                     const TextMetrics& metrics);

/// What a front end does to paint the scene: a short list of plain steps in twips, each carried
/// out in order over what the steps before it left.
namespace draw {

/// Fill the whole drawing area, beyond the designed client area too.
struct FillArea {
    Rgb colour;
    friend bool operator==(const FillArea&, const FillArea&) = default;
};

/// Fill the disc inscribed in a square, anti-aliased.
struct FillDisc {
    Rect square;
    Rgb colour;
    friend bool operator==(const FillDisc&, const FillDisc&) = default;
};

enum class Cap { Flat, Round };

/// How a stroke's pixels combine with those beneath.
enum class Blend {
    Copy,  // anti-aliased, covering what lies beneath
    And,   // not anti-aliased: each pixel becomes the bitwise AND of pen and pixel beneath
};

/// Stroke a straight segment.
struct StrokeLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double width = 0;
    Rgb colour;
    Cap cap = Cap::Flat;
    Blend blend = Blend::Copy;
    friend bool operator==(const StrokeLine&, const StrokeLine&) = default;
};

/// One line of a caption, its top-left corner in twips.
struct TextLine {
    std::string text;
    double left = 0;
    double top = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

/// Draw lines of text without a background, clipped to a box. Each line is laid out in the
/// direction given (the order of its words and numbers, as the Unicode bidirectional algorithm
/// has it for a paragraph of that direction), its left edge where the line says.
struct DrawText {
    Rect clip;
    Font font;
    Rgb colour;
    std::vector<TextLine> lines;
    TextDirection direction = TextDirection::LeftToRight;
    friend bool operator==(const DrawText&, const DrawText&) = default;
};

/// Draw a picture opaque and stretched to fill a box exactly.
struct DrawPicture {
    Rect box;
    Picture picture = Picture::None;
    friend bool operator==(const DrawPicture&, const DrawPicture&) = default;
};

using Operation = std::variant<FillArea, FillDisc, StrokeLine, DrawText, DrawPicture>;

/// One operation and what it may touch in twips, so that a front end repainting only part of
/// the window can pass over it; the background touches everything.
struct Step {
    Operation operation;
    Rect bounds;
    bool everywhere = false;
    friend bool operator==(const Step&, const Step&) = default;
};

}  // namespace draw

/// The steps that paint Form1's client area: the background, then every visible windowless
/// element from the lowest layer up; the background in `background` where one is given, in place
/// of Form1's BackColor. Buttons are the front end's own controls and are not among them.
/// Captions run in `direction` (directionOf: numbers and symbols stay left to right); right to
/// left, each line stands flush with its box's right edge. The scene's shapes and boxes stay
/// where they are in either direction.
std::vector<draw::Step> drawingSteps(const Scene& scene, const TextMetrics& metrics,
                                     const ColourTable& colours = ColourTable::standard(),
                                     std::optional<Colour> background = std::nullopt,
                                     TextDirection direction = TextDirection::LeftToRight);

/// Where a line of text that runs in `direction` begins in a box: at its left edge, or right to
/// left so that it ends at its right edge.
double lineLeft(const Rect& box, std::string_view line, const Font& font, TextDirection direction,
                const TextMetrics& metrics);

}  // namespace u235
