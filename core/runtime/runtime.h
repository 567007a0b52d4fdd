#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "language/language.h"
#include "scene/scene.h"

namespace u235 {

/// The fatal run-time error. No handler catches it: it stops the running handler at the failing
/// step and is reported by the platform layer, which then ends the program.
class FatalError : public std::runtime_error {
public:
    /// `property` names the property whose set failed; empty for any other operation.
    FatalError(std::string operation, std::string element, std::string kind, std::string reason,
               std::string property = {});

    const std::string& operation() const { return m_operation; }  // "Visible setzen", "Move" ...
    const std::string& element() const { return m_element; }      // "Label12"; empty for arithmetic
    const std::string& kind() const { return m_kind; }            // "Label"; empty for arithmetic
    const std::string& reason() const { return m_reason; }
    const std::string& property() const { return m_property; }  // "Visible"; empty but for a set

private:
    std::string m_operation;
    std::string m_element;
    std::string m_kind;
    std::string m_reason;
    std::string m_property;
};

/// The report of the error in that language; what() is the German one.
std::string reportOf(const FatalError& error, Language language);

/// Checked property set by element name ("Form1" for the window); throws FatalError on failure.
void set(Scene& scene, ElementName element, Property property, const Value& value);

/// Checked Move of a Shape (Left in scene units; Top, Width, Height optional); throws FatalError.
void move(Scene& scene, ElementName element, float left, std::optional<float> top = std::nullopt,
          std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt);

/// 16-bit integer counter arithmetic. An overflow of the 16-bit range raises FatalError.
namespace counter {
std::int16_t add(std::int16_t a, std::int16_t b);
std::int16_t multiply(std::int16_t a, std::int16_t b);
std::int16_t subtract(std::int16_t a, std::int16_t b);
constexpr bool equals(std::int16_t a, std::int16_t b) {
    return a == b;
}
constexpr float toSingle(std::int16_t a) {
    return static_cast<float>(a);
}
}  // namespace counter

/// Single-precision a + b; raises FatalError when the addition signals an invalid operation, a
/// division by zero or an overflow. Underflow and inexact results are ignored.
float checkedAdd(float a, float b);

}  // namespace u235
