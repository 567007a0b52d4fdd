#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "scene/colour.h"
#include "scene/element_names.h"
#include "scene/units.h"

namespace u235 {

/// The seven kinds of element a scene is made of.
enum class Kind { Form, CommandButton, Label, Shape, Line, Image, Timer };

/// The kind's name as a report shows it ("Label", "Shape" ...).
std::string_view kindName(Kind kind);

/// A boolean property value: True is -1 and False is 0; any other value counts as True.
enum class Boolean : std::int16_t { False = 0, True = -1 };

constexpr bool toBool(Boolean b) {
    return b != Boolean::False;
}

/// A rectangle in twips on both axes.
struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A rectangle in twips, in logical pixels: where a front end places what stands there.
constexpr Rect twipsToPixels(const Rect& twips) {
    return Rect{twipsToPixels(twips.left), twipsToPixels(twips.top), twipsToPixels(twips.width),
                twipsToPixels(twips.height)};
}

/// The one face every text of the scene is drawn in; the painting layer maps it to a face it has.
inline constexpr std::string_view kSceneFace = "MS Sans Serif";

/// A caption font. Every text of the scene uses one face; the size is in points. The defaults
/// are the scene's default font.
struct Font {
    std::string face{kSceneFace};
    float size = 9.75f;
    bool bold = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

/// The one top-level window.
struct Form {
    std::string name{names::Form1};
    std::string caption;
    Colour backColor = colours::kWindowBackground;
    double clientWidth = 0;   // twips
    double clientHeight = 0;  // twips
    friend bool operator==(const Form&, const Form&) = default;
};

/// A push button: a child window above every windowless element.
struct CommandButton {
    std::string name;
    std::string caption;
    Rect rect;
    bool enabled = true;
    std::int16_t tabIndex = 0;
    Font font;
    friend bool operator==(const CommandButton&, const CommandButton&) = default;
};

/// An invisible periodic timer.
struct Timer {
    std::string name;
    std::int32_t interval = 0;  // milliseconds
    bool enabled = false;
    friend bool operator==(const Timer&, const Timer&) = default;
};

/// A transparent text, wrapped at spaces inside its rectangle.
struct Label {
    std::string name;
    int layer = 0;
    std::string caption;
    Rect rect;
    bool visible = true;
    std::int16_t tabIndex = 0;
    Font font;
    friend bool operator==(const Label&, const Label&) = default;
};

enum class BorderStyle : std::int16_t { None = 0, Solid = 1 };
enum class BackStyle : std::int16_t { Transparent = 0, Opaque = 1 };

/// A windowless figure; in this scene always a circle drawn in the middle of its box, filled
/// solid (no handler changes its FillStyle, so the scene holds none).
struct Shape {
    std::string name;
    int layer = 0;
    Rect rect;
    bool visible = true;
    Colour fillColor = colours::kBlack;
    BorderStyle borderStyle = BorderStyle::Solid;
    int borderWidth = 1;  // pixels
    BackStyle backStyle = BackStyle::Transparent;
    Colour backColor = colours::kWindowBackground;
    friend bool operator==(const Shape&, const Shape&) = default;
};

/// How a line's pixels combine with those beneath.
enum class DrawMode : std::int16_t { MaskPen = 9, CopyPen = 13 };

/// A windowless straight line; end points in twips.
struct Line {
    std::string name;
    int layer = 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool visible = false;
    int borderWidth = 1;  // pixels
    DrawMode drawMode = DrawMode::CopyPen;
    friend bool operator==(const Line&, const Line&) = default;
};

/// The pictures the scene knows. The bitmap itself belongs to the painting layer.
enum class Picture { None, Burst };

/// A windowless picture. It always fills its rectangle, whatever the bitmap's own size, so the
/// scene holds no Stretch of its own.
struct Image {
    std::string name;
    int layer = 0;
    Rect rect;
    bool visible = true;
    Picture picture = Picture::None;
    friend bool operator==(const Image&, const Image&) = default;
};

/// Any element of the window but the window itself.
using Element = std::variant<CommandButton, Label, Shape, Line, Image, Timer>;

/// The kind of an element.
Kind kindOf(const Element& element);

/// The name of an element.
const std::string& nameOf(const Element& element);

/// The layer of a windowless element; 0 for buttons and timers, which have none.
int layerOf(const Element& element);

/// Whether a windowless element is shown; buttons are always shown, timers never.
bool isVisible(const Element& element);

}  // namespace u235
