// What every call from the browser's adapter into the page's script is made of. The calls
// themselves are declared in web/page_calls.txt, from which the build writes web/page_calls.h: a
// struct of fields per call, which begins with ByNameOnly and holds a Field per value.
#pragma once

namespace u235::page {

/// A field of a call: it has no default, so a call site cannot leave it out.
template <class T>
struct Field {
    [[gnu::always_inline]] constexpr Field(T v)
        : value(v) {}  // NOLINT(google-explicit-constructor): `.left = l` converts
    T value;
};

/// The first member of every call's fields. It takes no value, so fields listed by position
/// (`{l, t, s, c}`) do not compile: only designated ones (`.left = l`) fill a call.
struct ByNameOnly {
    ByNameOnly() = default;
};

}  // namespace u235::page
