/*
 * Keeps the window's elements in one vector and serves them in two orders built from it: by layer
 * for painting and by name for lookups. Both orders refer back into that vector, so a copied scene
 * must translate them to its own elements. Changes by name go through set and move, which find
 * their target in the name order and answer with a Status. The rectangle functions at the end
 * derive the area an element covers from its stored values.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>

namespace u235 {

Scene::Scene(Form form, std::vector<Element> elements)
    : m_form(std::move(form)), m_elements(std::move(elements)) {
    orderLayers();
    indexNames();
}

Scene::Scene(const Scene& other) : m_form(other.m_form), m_elements(other.m_elements) {
    takeOrdersOf(other);
}

Scene& Scene::operator=(const Scene& other) {
    // Assigning a scene to itself would otherwise clear the paint order before it is read, leaving
    // nothing to paint.
    if (this != &other) {
        m_form = other.m_form;
        m_elements = other.m_elements;
        takeOrdersOf(other);
    }
    return *this;
}

// Must run after m_elements has been copied: each pointer becomes an index into the other's
// vector, then the address at that index here.
void Scene::takeOrdersOf(const Scene& other) {
    // The same elements in the same places: the same order, pointing into this scene's own.
    m_paintOrder.clear();
    for (const Element* e : other.m_paintOrder) {
        m_paintOrder.push_back(&m_elements[static_cast<std::size_t>(e - other.m_elements.data())]);
    }
    m_byName = other.m_byName;
}

void Scene::orderLayers() {
    m_paintOrder.clear();
    for (const Element& e : m_elements) {
        if (layerOf(e) > 0) {
            m_paintOrder.push_back(&e);
        }
    }
    // std::sort does not keep ties in order, so two elements on one layer would be painted in an
    // unspecified order.
    std::sort(m_paintOrder.begin(), m_paintOrder.end(),
              [](const Element* a, const Element* b) { return layerOf(*a) < layerOf(*b); });
}

void Scene::indexNames() {
    m_byName.resize(m_elements.size());
    for (std::size_t i = 0; i < m_byName.size(); ++i) {
        m_byName[i] = i;
    }
    // Of two elements of one name the first in the table is found, as a search in order would.
    std::stable_sort(m_byName.begin(), m_byName.end(), [this](std::size_t a, std::size_t b) {
        return nameOf(m_elements[a]) < nameOf(m_elements[b]);
    });
}

Element* Scene::find(std::string_view name) {
    const auto it = std::lower_bound(
        m_byName.begin(), m_byName.end(), name,
        [this](std::size_t i, std::string_view wanted) { return nameOf(m_elements[i]) < wanted; });
    // lower_bound gives the first name that is not less than the wanted one, which may be a
    // different name or the end.
    if (it == m_byName.end() || nameOf(m_elements[*it]) != name) {
        return nullptr;
    }
    return &m_elements[*it];
}

const Element* Scene::find(std::string_view name) const {
    return const_cast<Scene*>(this)->find(name);
}

Scene Scene::without(std::string_view name) const {
    std::vector<Element> kept = m_elements;
    std::erase_if(kept, [name](const Element& e) { return nameOf(e) == name; });
    return Scene(m_form, std::move(kept));
}

Status Scene::set(std::string_view name, Property property, const Value& value) {
    if (name == m_form.name) {
        return setProperty(m_form, property, value);
    }
    Element* e = find(name);
    return e ? setProperty(*e, property, value) : Status::UnknownElement;
}

Status Scene::move(std::string_view name, float left, std::optional<float> top,
                   std::optional<float> width, std::optional<float> height) {
    if (name == m_form.name) {
        return Status::NotSettable;
    }
    Element* e = find(name);
    if (!e) {
        return Status::UnknownElement;
    }
    Shape* shape = std::get_if<Shape>(e);
    if (!shape) {
        return Status::NotSettable;
    }
    const auto finite = [](std::optional<float> v) { return !v || std::isfinite(*v); };
    const auto nonNegative = [](std::optional<float> v) { return !v || *v >= 0; };
    // Everything is checked before the first write, so a refused call leaves the rectangle as it
    // was. A negative left or top is accepted.
    if (!std::isfinite(left) || !finite(top) || !finite(width) || !finite(height) ||
        !nonNegative(width) || !nonNegative(height)) {
        return Status::InvalidValue;
    }
    shape->rect.left = sceneUnitsToTwips(left);
    if (top) {
        shape->rect.top = verticalUnitsToTwips(*top);
    }
    if (width) {
        shape->rect.width = sceneUnitsToTwips(*width);
    }
    if (height) {
        shape->rect.height = verticalUnitsToTwips(*height);
    }
    return Status::Ok;
}

Rect paintBounds(const Element& element) {
    const auto widened = [](Rect r, int pixels) {
        const double m = std::max(0, pixels) * kTwipsPerPixel;
        return Rect{r.left - m, r.top - m, r.width + 2 * m, r.height + 2 * m};
    };
    return std::visit(
        [&](const auto& e) -> Rect {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Line>) {
                const Rect segment{std::min(e.x1, e.x2), std::min(e.y1, e.y2),
                                   std::abs(e.x2 - e.x1), std::abs(e.y2 - e.y1)};
                // The whole stroke width is added on each side: a line from (3000, 5160) to (3960,
                // 5160), 2 pixels wide, grows by 30 twips to left 2970, top 5130, width 1020,
                // height 60.
                return widened(segment, std::max(1, e.borderWidth));
            } else if constexpr (std::is_same_v<T, Shape>) {
                return circleOf(e);
            } else if constexpr (std::is_same_v<T, Label> || std::is_same_v<T, Image>) {
                return e.rect;
            } else {
                return Rect{};
            }
        },
        element);
}

Rect circleOf(const Shape& shape) {
    const Rect& r = shape.rect;
    const double d = std::min(r.width, r.height);
    // A box of 735 by 300 at left 0 gives a circle of 300 whose left is (735 - 300) / 2 = 217.5.
    return Rect{r.left + (r.width - d) / 2, r.top + (r.height - d) / 2, d, d};
}

}  // namespace u235
