/*
 * Writes a variant value into one field of an element or the form and reports the outcome as a
 * Status. For an element, the overload of Setter for its struct decides which properties it
 * accepts, then passes the field to a typed setter. That setter checks the type first, then any
 * limits on the value, and stores last. Two lookups turn properties and statuses into display
 * text.
 */
#include "scene/property.h"

#include <cmath>

#include "language/language.h"
#include "scene/units.h"

namespace u235 {

std::string_view propertyName(Property property) {
    switch (property) {
        case Property::Caption:
            return "Caption";
        case Property::BackColor:
            return "BackColor";
        case Property::Left:
            return "Left";
        case Property::Top:
            return "Top";
        case Property::Width:
            return "Width";
        case Property::Height:
            return "Height";
        case Property::Visible:
            return "Visible";
        case Property::Enabled:
            return "Enabled";
        case Property::FontSize:
            return "FontSize";
        case Property::FontBold:
            return "FontBold";
        case Property::FillColor:
            return "FillColor";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "?";
}

std::string_view statusText(Status status) {
    switch (status) {
        case Status::Ok:
            return germanText(Text::StatusOk);
        case Status::UnknownElement:
            return germanText(Text::StatusUnknownElement);
        case Status::NotSettable:
            return germanText(Text::StatusNotSettable);
        case Status::WrongType:
            return germanText(Text::StatusWrongType);
        case Status::InvalidValue:
            return germanText(Text::StatusInvalidValue);
    }
    return "?";
}

namespace {

// Each typed setter checks the value's type and range and writes only on success.

Status setBool(bool& target, const Value& value) {
    // get_if gives null for another alternative instead of throwing, and nothing is converted: a
    // float 1 is WrongType here, not True.
    const auto* b = std::get_if<Boolean>(&value);
    if (!b) {
        return Status::WrongType;
    }
    target = toBool(*b);
    return Status::Ok;
}

Status setText(std::string& target, const Value& value) {
    const auto* s = std::get_if<std::string>(&value);
    if (!s) {
        return Status::WrongType;
    }
    target = *s;
    return Status::Ok;
}

Status setColour(Colour& target, const Value& value) {
    const auto* c = std::get_if<Colour>(&value);
    if (!c) {
        return Status::WrongType;
    }
    // Checked before the assignment, so an invalid colour never replaces the stored one.
    if (!c->isValid()) {
        return Status::InvalidValue;
    }
    target = *c;
    return Status::Ok;
}

enum class Axis { Horizontal, Vertical };
// Left and Top may be negative, Width and Height may not; zero passes for both.
enum class Sign { Any, NonNegative };

// Positions and sizes arrive in the window scale and are stored in twips.
Status setGeometry(double& target, const Value& value, Axis axis, Sign sign) {
    const auto* f = std::get_if<float>(&value);
    if (!f) {
        return Status::WrongType;
    }
    // The finite test has to be explicit, because NaN < 0 is false and NaN would otherwise pass.
    // With -1, Left is stored but Width gives InvalidValue.
    if (!std::isfinite(*f) || (sign == Sign::NonNegative && *f < 0)) {
        return Status::InvalidValue;
    }
    // Each axis has its own conversion, so the Axis passed in must match the field behind target.
    target = axis == Axis::Horizontal ? sceneUnitsToTwips(*f) : verticalUnitsToTwips(*f);
    return Status::Ok;
}

Status setFontSize(float& target, const Value& value) {
    const auto* f = std::get_if<float>(&value);
    if (!f) {
        return Status::WrongType;
    }
    // Stricter than a width or height: a size of 0 is refused too.
    if (!std::isfinite(*f) || *f <= 0) {
        return Status::InvalidValue;
    }
    target = *f;
    return Status::Ok;
}

// Pairs each geometry property with its field, axis and sign rule. It would accept all four for
// any rectangle, so the callers must first filter out those their kind does not allow.
Status setRect(Rect& rect, Property property, const Value& value) {
    switch (property) {
        case Property::Left:
            return setGeometry(rect.left, value, Axis::Horizontal, Sign::Any);
        case Property::Top:
            return setGeometry(rect.top, value, Axis::Vertical, Sign::Any);
        case Property::Width:
            return setGeometry(rect.width, value, Axis::Horizontal, Sign::NonNegative);
        case Property::Height:
            return setGeometry(rect.height, value, Axis::Vertical, Sign::NonNegative);
        default:
            return Status::NotSettable;
    }
}

// Visitor with one overload per element type and no catch-all, so a new type in Element does not
// compile until it has one. The property is judged before the value: Caption on a Timer is
// NotSettable whatever the value holds. It keeps only a reference to the value, which must outlive
// the visit.
struct Setter {
    Property property;
    const Value& value;

    Status operator()(CommandButton& b) const {
        switch (property) {
            case Property::Caption:
                return setText(b.caption, value);
            case Property::Enabled:
                return setBool(b.enabled, value);
            default:
                return Status::NotSettable;
        }
    }
    Status operator()(Timer& t) const {
        return property == Property::Enabled ? setBool(t.enabled, value) : Status::NotSettable;
    }
    Status operator()(Label& l) const {
        switch (property) {
            case Property::Caption:
                return setText(l.caption, value);
            // Only the position goes on to setRect; Width and Height fall to the default although
            // a Label has a full rectangle.
            case Property::Left:
            case Property::Top:
                return setRect(l.rect, property, value);
            case Property::Visible:
                return setBool(l.visible, value);
            case Property::FontSize:
                return setFontSize(l.font.size, value);
            case Property::FontBold:
                return setBool(l.font.bold, value);
            default:
                return Status::NotSettable;
        }
    }
    Status operator()(Shape& s) const {
        switch (property) {
            // Of the visited types, only Shape lets its size be set as well as its position. Its
            // backColor, by contrast, is not reachable through BackColor.
            case Property::Left:
            case Property::Top:
            case Property::Width:
            case Property::Height:
                return setRect(s.rect, property, value);
            case Property::Visible:
                return setBool(s.visible, value);
            case Property::FillColor:
                return setColour(s.fillColor, value);
            default:
                return Status::NotSettable;
        }
    }
    Status operator()(Line& l) const {
        // The end points, width and draw mode of a line cannot be changed this way.
        return property == Property::Visible ? setBool(l.visible, value) : Status::NotSettable;
    }
    Status operator()(Image& i) const {
        switch (property) {
            case Property::Left:
            case Property::Top:
                return setRect(i.rect, property, value);
            case Property::Visible:
                return setBool(i.visible, value);
            default:
                return Status::NotSettable;
        }
    }
};

}  // namespace

// The temporary Setter lives until visit returns, so its reference to value stays valid.
// UnknownElement never comes from here, as the caller already holds the element.
Status setProperty(Element& element, Property property, const Value& value) {
    return std::visit(Setter{property, value}, element);
}

// Form is not an alternative of Element, so it needs its own overload instead of a case in Setter.
Status setProperty(Form& form, Property property, const Value& value) {
    if (property != Property::BackColor) {
        return Status::NotSettable;
    }
    return setColour(form.backColor, value);
}

}  // namespace u235
