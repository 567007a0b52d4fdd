#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "scene/colour.h"
#include "scene/element.h"

namespace u235 {

/// The properties a handler can set.
enum class Property {
    Caption,
    BackColor,
    Left,
    Top,
    Width,
    Height,
    Visible,
    Enabled,
    FontSize,
    FontBold,
    FillColor
};

/// The property's name as a report shows it ("Visible", "FillColor" ...).
std::string_view propertyName(Property property);

/// A value for a property: a boolean, a single-precision number (positions and sizes in the window
/// scale, font sizes in points), a colour or a text.
using Value = std::variant<Boolean, float, Colour, std::string>;

/// What a set or Move came to. Anything but Ok leaves the element unchanged.
enum class Status {
    Ok,
    UnknownElement,  // no element of that name
    NotSettable,     // the element's kind has no such settable property
    WrongType,       // the value is not of the property's type
    InvalidValue,    // not finite, negative where a size must not be, or not a colour
};

/// A short German description of a failed status for the error report.
std::string_view statusText(Status status);

/// Sets one property of an element, converting Left and Width from scene units to twips.
Status setProperty(Element& element, Property property, const Value& value);

/// Sets one property of the window; only BackColor can be set.
Status setProperty(Form& form, Property property, const Value& value);

}  // namespace u235
