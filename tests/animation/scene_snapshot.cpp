/*
 * Turns a scene into a map from element name to a line of text, and compares two such maps for
 * tests. snapshot() visits the elements with Describe, whose overloads build each line from the
 * small formatting helpers. changed() finds the names whose text differs, and sameScene() turns
 * those names into a test result with both texts side by side. Since only text is compared, a
 * field that Describe leaves out can change unnoticed.
 */
#include "tests/animation/scene_snapshot.h"

#include <cstdio>

namespace u235::testing_support {

namespace {

std::string number(double v) {
    char buffer[32];
    // Rounding here sets the tolerance of the comparison: 1.001 and 1.004 both give "1.00" and
    // count as equal, while 1.006 gives "1.01".
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    // -0.00 and 0.00 are the same place.
    return std::string(buffer) == "-0.00" ? "0.00" : buffer;
}

std::string rect(const Rect& r) {
    return "(" + number(r.left) + ", " + number(r.top) + ", " + number(r.width) + " x " +
           number(r.height) + ")";
}

std::string colour(Colour c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(c.value));
    return buffer;
}

std::string font(const Font& f) {
    return f.face + " " + number(f.size) + (f.bold ? " bold" : "") +
           (f.underline ? " underline" : "");
}

std::string flag(const char* name, bool on) {
    // Off is written as "!enabled", so both states leave a visible word in the text.
    return std::string(on ? "" : "!") + name;
}

// std::visit needs a callable overload for every alternative of Element, so a new element type has
// to be described here before snapshot() compiles.
struct Describe {
    std::string operator()(const CommandButton& b) const {
        return "\"" + b.caption + "\" " + rect(b.rect) + " " + flag("enabled", b.enabled) +
               " tab " + std::to_string(b.tabIndex) + " " + font(b.font);
    }
    std::string operator()(const Timer& t) const {
        return std::to_string(t.interval) + " ms " + flag("enabled", t.enabled);
    }
    std::string operator()(const Label& l) const {
        return "\"" + l.caption + "\" " + rect(l.rect) + " " + flag("visible", l.visible) +
               " layer " + std::to_string(l.layer) + " " + font(l.font);
    }
    std::string operator()(const Shape& s) const {
        // The style group reads border style/border width/back style, so "1/2/0" is style 1, width
        // 2, back style 0.
        return rect(s.rect) + " " + flag("visible", s.visible) + " fill " + colour(s.fillColor) +
               " layer " + std::to_string(s.layer) + " style " +
               std::to_string(static_cast<int>(s.borderStyle)) + "/" +
               std::to_string(s.borderWidth) + "/" + std::to_string(static_cast<int>(s.backStyle)) +
               " back " + colour(s.backColor);
    }
    std::string operator()(const Line& l) const {
        return "(" + number(l.x1) + ", " + number(l.y1) + ")-(" + number(l.x2) + ", " +
               number(l.y2) + ") " + flag("visible", l.visible) + " width " +
               std::to_string(l.borderWidth) + " mode " +
               std::to_string(static_cast<int>(l.drawMode));
    }
    std::string operator()(const Image& i) const {
        return rect(i.rect) + " " + flag("visible", i.visible) + " layer " +
               std::to_string(i.layer);
    }
};

}  // namespace

Snapshot snapshot(const Scene& scene) {
    Snapshot s;
    s[scene.form().name] = "back " + colour(scene.form().backColor);
    for (const Element& e : scene.elements()) {
        // Names are the keys: if two elements share one, the later replaces the earlier.
        s[nameOf(e)] = std::visit(Describe{}, e);
    }
    return s;
}

std::set<std::string> changed(const Snapshot& before, const Snapshot& after) {
    std::set<std::string> names;
    for (const auto& [name, state] : after) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != state) {
            names.insert(name);
        }
    }
    // The first loop has compared every name in after, so only names that vanished remain to be
    // added.
    for (const auto& [name, state] : before) {
        if (!after.contains(name)) {
            names.insert(name);
        }
    }
    return names;
}

::testing::AssertionResult sameScene(const Snapshot& expected, const Snapshot& actual) {
    const std::set<std::string> names = changed(expected, actual);
    if (names.empty()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (const std::string& name : names) {
        const auto e = expected.find(name);
        const auto a = actual.find(name);
        // A dash marks the side on which the name does not exist.
        result << "\n  " << name << "\n    expected " << (e == expected.end() ? "-" : e->second)
               << "\n    actual   " << (a == actual.end() ? "-" : a->second);
    }
    return result;
}

}  // namespace u235::testing_support
