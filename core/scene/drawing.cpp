#include "scene/drawing.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "scene/scene.h"
#include "scene/units.h"

namespace u235 {

namespace {

// The length of the UTF-8 character that starts with this byte; a stray continuation byte
// counts as one so that a cut always makes progress.
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// The longest head of a word, cut between characters, that fits; at least one character.
std::size_t fittingHead(std::string_view word, const Font& font, double width,
                        const TextMetrics& metrics) {
    std::size_t cut = std::min(word.size(), characterLength(static_cast<unsigned char>(word[0])));
    while (cut < word.size()) {
        const std::size_t next =
            std::min(word.size(), cut + characterLength(static_cast<unsigned char>(word[cut])));
        if (metrics.advance(font, word.substr(0, next)) > width) {
            break;
        }
        cut = next;
    }
    return cut;
}

double pixels(int count) {
    return count * kTwipsPerPixel;
}

void addShape(std::vector<draw::Step>& steps, const Shape& shape, const ColourTable& colours) {
    const Rect square = circleOf(shape);
    const Rgb text = colours.table[ColourTable::kWindowText];
    // A circle paints no more than its square: a disc gliding along a wide box repaints only
    // the strip the disc itself leaves and enters.
    const Rect bounds = paintBounds(shape);
    const auto add = [&](draw::Operation op) { steps.push_back({std::move(op), bounds}); };
    // The solid fill hides the back colour completely; painting it first would only tint the
    // anti-aliased rim.
    if (shape.borderStyle == BorderStyle::None || shape.borderWidth <= 0) {
        add(draw::FillDisc{square, colours.resolve(shape.fillColor)});
        return;
    }
    // The outline lies inside the square, no thicker than the radius. A disc inside an outline
    // is a disc in the text colour with a smaller one in the fill colour on it: two fills, where
    // stroking the outline costs far more.
    const double outline = std::min(pixels(shape.borderWidth), square.width / 2.0);
    add(draw::FillDisc{square, text});
    const Rect inner{square.left + outline, square.top + outline, square.width - 2 * outline,
                     square.height - 2 * outline};
    add(draw::FillDisc{inner, colours.resolve(shape.fillColor)});
}

void addLine(std::vector<draw::Step>& steps, const Line& line, const ColourTable& colours) {
    const Rect bounds = paintBounds(line);
    const Rgb text = colours.table[ColourTable::kWindowText];
    const double width = pixels(std::max(1, line.borderWidth));
    if (line.drawMode == DrawMode::MaskPen) {
        steps.push_back({draw::StrokeLine{line.x1, line.y1, line.x2, line.y2, width, text,
                                          draw::Cap::Round, draw::Blend::And},
                         bounds});
        return;
    }
    // Round ends as a flat stroke with a disc on each end: they look the same, and an
    // anti-aliased round cap costs several times the rest of a frame.
    steps.push_back({draw::StrokeLine{line.x1, line.y1, line.x2, line.y2, width, text,
                                      draw::Cap::Flat, draw::Blend::Copy},
                     bounds});
    const double r = width / 2.0;
    for (const auto& [x, y] : {std::pair{line.x1, line.y1}, std::pair{line.x2, line.y2}}) {
        steps.push_back({draw::FillDisc{Rect{x - r, y - r, width, width}, text}, bounds});
    }
}

void addLabel(std::vector<draw::Step>& steps, const Label& label, const TextMetrics& metrics,
              const ColourTable& colours, TextDirection direction) {
    if (label.caption.empty()) {
        return;
    }
    const Rect& box = label.rect;
    const TextDirection runs = directionOf(label.caption, direction);
    draw::DrawText text{box, label.font, colours.table[ColourTable::kWindowText], {}, runs};
    const double lineHeight = metrics.lineHeight(label.font);
    double top = box.top;
    for (std::string& line : wrapCaption(label.caption, label.font, box.width, metrics)) {
        // Lines that start below the box would only be clipped away.
        if (top >= box.bottom()) {
            break;
        }
        const double left = lineLeft(box, line, label.font, runs, metrics);
        text.lines.push_back({std::move(line), left, top});
        top += lineHeight;
    }
    steps.push_back({std::move(text), box});
}

}  // namespace

ColourTable ColourTable::standard() {
    ColourTable c;
    c.table[kWindowBackground] = Rgb{255, 255, 255};
    c.table[kWindowFrame] = Rgb{0, 0, 0};
    c.table[kWindowText] = Rgb{0, 0, 0};
    return c;
}

Rgb ColourTable::resolve(Colour colour) const {
    if (colour.isSystem()) {
        return table[colour.systemIndex() % table.size()];
    }
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

std::vector<std::string> wrapCaption(std::string_view caption, const Font& font, double widthTwips,
                                     const TextMetrics& metrics) {
    const auto fits = [&](std::string_view text) {
        return metrics.advance(font, text) <= widthTwips;
    };
    std::vector<std::string> lines;
    std::string line;
    bool first = true;
    for (std::size_t start = 0; start <= caption.size();) {
        const std::size_t end = std::min(caption.find(' ', start), caption.size());
        std::string_view word = caption.substr(start, end - start);
        start = end + 1;
        if (!first) {
            std::string longer = line + ' ' + std::string(word);
            if (fits(longer)) {
                line = std::move(longer);
                continue;
            }
            lines.push_back(std::move(line));
            line.clear();
        }
        first = false;
        while (!word.empty() && !fits(word)) {
            const std::size_t cut = fittingHead(word, font, widthTwips, metrics);
            if (cut >= word.size()) {
                break;
            }
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        line = std::string(word);
    }
    if (!line.empty() || !lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

void addElement(std::vector<draw::Step>& steps, const Element& element, const TextMetrics& metrics,
                const ColourTable& colours, TextDirection direction) {
    if (!isVisible(element)) {
        return;
    }
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Shape>) {
                addShape(steps, e, colours);
            } else if constexpr (std::is_same_v<T, Line>) {
                addLine(steps, e, colours);
            } else if constexpr (std::is_same_v<T, Label>) {
                addLabel(steps, e, metrics, colours, direction);
            } else if constexpr (std::is_same_v<T, Image>) {
                if (e.picture != Picture::None) {
                    steps.push_back({draw::DrawPicture{e.rect, e.picture}, e.rect});
                }
            }
        },
        element);
}

draw::Step backgroundStep(Colour colour, const ColourTable& colours) {
    return {draw::FillArea{colours.resolve(colour)}, Rect{}, true};
}

}  // namespace

std::vector<draw::Step> drawingSteps(const Scene& scene, const TextMetrics& metrics,
                                     const ColourTable& colours, std::optional<Colour> background,
                                     TextDirection direction) {
    std::vector<draw::Step> steps;
    steps.push_back(backgroundStep(background.value_or(scene.form().backColor), colours));
    for (const Element* element : scene.paintOrder()) {
        addElement(steps, *element, metrics, colours, direction);
    }
    return steps;
}

double lineLeft(const Rect& box, std::string_view line, const Font& font, TextDirection direction,
                const TextMetrics& metrics) {
    if (direction == TextDirection::LeftToRight) {
        return box.left;
    }
    return box.right() - metrics.advance(font, line);
}

}  // namespace u235
