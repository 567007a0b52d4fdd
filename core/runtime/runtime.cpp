#include "runtime/runtime.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace u235 {

namespace {

// An element operation names the element and its kind; arithmetic has neither. The parts are
// held in German, and found in the catalogues by that text.
std::string reportText(Language language, const std::string& operation, const std::string& element,
                       const std::string& kind, const std::string& reason,
                       const std::string& property) {
    const std::string title = text(language, Text::FatalTitle);
    const std::string doing = property.empty()
                                  ? std::string(shownText(language, operation))
                                  : text(language, Text::OperationSet, {{"property", property}});
    const std::string_view why = shownText(language, reason);
    if (element.empty()) {
        return text(language, Text::FatalReport,
                    {{"title", title}, {"operation", doing}, {"reason", why}});
    }
    return text(language, Text::FatalReportElement,
                {{"title", title},
                 {"operation", doing},
                 {"element", element},
                 {"kind", shownText(language, kind)},
                 {"reason", why}});
}

}  // namespace

FatalError::FatalError(std::string operation, std::string element, std::string kind,
                       std::string reason, std::string property)
    : std::runtime_error(reportText(kGerman, operation, element, kind, reason, property)),
      m_operation(std::move(operation)),
      m_element(std::move(element)),
      m_kind(std::move(kind)),
      m_reason(std::move(reason)),
      m_property(std::move(property)) {}

std::string reportOf(const FatalError& error, Language language) {
    return reportText(language, error.operation(), error.element(), error.kind(), error.reason(),
                      error.property());
}

namespace {

// The kind of a named element for the report; unknown names have none.
std::string kindFor(const Scene& scene, std::string_view element) {
    if (element == scene.form().name) {
        return std::string(kindName(Kind::Form));
    }
    const Element* e = scene.find(element);
    return e ? std::string(kindName(kindOf(*e))) : std::string(germanText(Text::KindUnknown));
}

[[noreturn]] void raise(const Scene& scene, std::string operation, std::string_view element,
                        Status status, std::string property = {}) {
    throw FatalError(std::move(operation), std::string(element), kindFor(scene, element),
                     std::string(statusText(status)), std::move(property));
}

std::int16_t checked16(int result, Text operation) {
    if (result < std::numeric_limits<std::int16_t>::min() ||
        result > std::numeric_limits<std::int16_t>::max()) {
        throw FatalError(std::string(germanText(operation)), {}, {},
                         std::string(germanText(Text::ReasonOverflow)));
    }
    return static_cast<std::int16_t>(result);
}

}  // namespace

void set(Scene& scene, ElementName element, Property property, const Value& value) {
    const Status status = scene.set(element, property, value);
    if (status != Status::Ok) {
        const std::string name(propertyName(property));
        raise(scene, text(kGerman, Text::OperationSet, {{"property", name}}), element, status,
              name);
    }
}

void move(Scene& scene, ElementName element, float left, std::optional<float> top,
          std::optional<float> width, std::optional<float> height) {
    const Status status = scene.move(element, left, top, width, height);
    if (status != Status::Ok) {
        raise(scene, std::string(germanText(Text::OperationMove)), element, status);
    }
}

namespace counter {
std::int16_t add(std::int16_t a, std::int16_t b) {
    return checked16(int{a} + int{b}, Text::OperationAdd);
}
std::int16_t multiply(std::int16_t a, std::int16_t b) {
    return checked16(int{a} * int{b}, Text::OperationMultiply);
}
std::int16_t subtract(std::int16_t a, std::int16_t b) {
    return checked16(int{a} - int{b}, Text::OperationSubtract);
}
}  // namespace counter

float checkedAdd(float a, float b) {
    // volatile keeps the addition between the flag reads, where the compiler cannot fold it.
    volatile float x = a;
    volatile float y = b;
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
    std::feclearexcept(FE_ALL_EXCEPT);
    const float sum = x + y;
    const bool fault = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
#else
    // WebAssembly has no floating-point flags; the checks on the result below catch the same
    // faults of an addition.
    const float sum = x + y;
    const bool fault = false;
#endif
    // A NaN operand passes through an addition without raising a flag; it is just as invalid.
    if (fault || std::isnan(sum) || (std::isinf(sum) && std::isfinite(a) && std::isfinite(b))) {
        throw FatalError(std::string(germanText(Text::OperationAdd)), {}, {},
                         std::string(germanText(std::isnan(sum) ? Text::ReasonInvalidFloat
                                                                : Text::ReasonOverflow)));
    }
    return sum;
}

}  // namespace u235
