// The calls from the browser's adapter (front_end.cpp) into the page's script, each declared once
// at the end of this file: the part of the page object it goes to, its name, and its fields by
// kind and name. A declaration gives the adapter a function that takes the fields by name,
//     page::canvas::fillDisc({.left = l, .top = t, .size = s, .rgb = c});
// and calls the method of that name on that part of the page object (page_start.js) with one
// object holding the same names,
//     fillDisc({left, top, size, rgb}) { ... }
// Neither side passes anything by position, so two values of one type cannot trade places
// unnoticed; a field left out does not compile, and one the page reads that the core does not
// send fails the browser tests (tests/web/calls.test.mjs).
#pragma once

#include <emscripten/emscripten.h>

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

// How each kind of field is declared in C++ and handed to the page.
#define U235_PAGE_TYPE_number double
#define U235_PAGE_TYPE_integer int
#define U235_PAGE_TYPE_flag bool
#define U235_PAGE_TYPE_text const char*
// Numbers go as they are, flags as booleans, texts as strings.
#define U235_PAGE_JS_number(value) value
#define U235_PAGE_JS_integer(value) value
#define U235_PAGE_JS_flag(value) !!value
#define U235_PAGE_JS_text(value) UTF8ToString(value)
// A call gives back what the page's method returns only where it returns something.
#define U235_PAGE_RETURN_void
#define U235_PAGE_RETURN_double return

// Each (kind, name) field of a call in turn, through `m`, side by side or separated by commas,
// with a letter of its own: the imported function takes its parameters by letter, which keeps
// the page's script short. (__VA_OPT__ recursion: each rescan in U235_PAGE_EXPAND takes the next
// field, 81 in all.)
#define U235_PAGE_LETTERS (a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p)
#define U235_PAGE_HEAD(first, ...) first
#define U235_PAGE_TAIL(first, ...) (__VA_ARGS__)
#define U235_PAGE_UNPACK(...) __VA_ARGS__
#define U235_PAGE_APPLY(m, ...) m(__VA_ARGS__)
#define U235_PAGE_PARENS ()
#define U235_PAGE_EXPAND(...) U235_PAGE_EXPAND3(U235_PAGE_EXPAND3(U235_PAGE_EXPAND3(__VA_ARGS__)))
#define U235_PAGE_EXPAND3(...) U235_PAGE_EXPAND2(U235_PAGE_EXPAND2(U235_PAGE_EXPAND2(__VA_ARGS__)))
#define U235_PAGE_EXPAND2(...) U235_PAGE_EXPAND1(U235_PAGE_EXPAND1(U235_PAGE_EXPAND1(__VA_ARGS__)))
#define U235_PAGE_EXPAND1(...) U235_PAGE_EXPAND0(U235_PAGE_EXPAND0(U235_PAGE_EXPAND0(__VA_ARGS__)))
#define U235_PAGE_EXPAND0(...) __VA_ARGS__
#define U235_PAGE_EACH(m, ...) \
    __VA_OPT__(U235_PAGE_EXPAND(U235_PAGE_EACH_ONE(m, U235_PAGE_LETTERS, __VA_ARGS__)))
#define U235_PAGE_EACH_ONE(m, letters, field, ...)                     \
    U235_PAGE_APPLY(m, U235_PAGE_HEAD letters, U235_PAGE_UNPACK field) \
    __VA_OPT__(U235_PAGE_EACH_AGAIN U235_PAGE_PARENS(m, U235_PAGE_TAIL letters, __VA_ARGS__))
#define U235_PAGE_EACH_AGAIN() U235_PAGE_EACH_ONE
#define U235_PAGE_LIST(m, ...) \
    __VA_OPT__(U235_PAGE_EXPAND(U235_PAGE_LIST_ONE(m, U235_PAGE_LETTERS, __VA_ARGS__)))
#define U235_PAGE_LIST_ONE(m, letters, field, ...)                     \
    U235_PAGE_APPLY(m, U235_PAGE_HEAD letters, U235_PAGE_UNPACK field) \
    __VA_OPT__(, U235_PAGE_LIST_AGAIN U235_PAGE_PARENS(m, U235_PAGE_TAIL letters, __VA_ARGS__))
#define U235_PAGE_LIST_AGAIN() U235_PAGE_LIST_ONE

// A field as a member of the call's fields, as a parameter of the imported function, as an entry
// of the object the page's method receives, and as the argument the adapter's function passes.
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is the member being declared
#define U235_PAGE_MEMBER(letter, kind, name) ::u235::page::Field<U235_PAGE_TYPE_##kind> name;
#define U235_PAGE_PARAM(letter, kind, name) U235_PAGE_TYPE_##kind letter
// clang-format takes `name:` for a label.
// clang-format off
#define U235_PAGE_ENTRY(letter, kind, name) name: U235_PAGE_JS_##kind(letter)
// clang-format on
#define U235_PAGE_ARGUMENT(letter, kind, name) fields.name.value

// The imported function's parameters: (void) for none, which is how emscripten reads "none".
#define U235_PAGE_PARAMETERS(...) \
    __VA_OPT__((U235_PAGE_LIST(U235_PAGE_PARAM, __VA_ARGS__))U235_PAGE_DROP)(void)
#define U235_PAGE_DROP(...)

// EM_JS writes its body as it is given: the fields are expanded before it sees them.
#define U235_PAGE_EM_JS(...) EM_JS(__VA_ARGS__)

/// Declares the call `part.call` of the page: u235::page::part::call(fields), which returns
/// `result` (void or double), with the fields (kind, name) that follow; the kinds are number
/// (double), integer (int), flag (bool) and text (a C string, which the page gets as a string).
#define U235_PAGE_CALL(result, part, call, ...)                                              \
    namespace u235::page::part {                                                             \
    struct call##Fields {                                                                    \
        ::u235::page::ByNameOnly byNameOnly;                                                 \
        U235_PAGE_EACH(U235_PAGE_MEMBER, __VA_ARGS__)                                        \
    };                                                                                       \
    }                                                                                        \
    U235_PAGE_EM_JS(result, u235js_##part##_##call, U235_PAGE_PARAMETERS(__VA_ARGS__), {     \
        U235_PAGE_RETURN_##result Module.page.part.call(                                     \
            __VA_OPT__({U235_PAGE_LIST(U235_PAGE_ENTRY, __VA_ARGS__)}));                     \
    })                                                                                       \
    namespace u235::page::part {                                                             \
    [[gnu::always_inline]] inline result call([[maybe_unused]] const call##Fields& fields) { \
        return u235js_##part##_##call(U235_PAGE_LIST(U235_PAGE_ARGUMENT, __VA_ARGS__));      \
    }                                                                                        \
    }

// The window and its controls (page_controls.js). Places are in CSS pixels, sizes of fonts too;
// `order` is each control's place in the core's reading order, which the page follows.
U235_PAGE_CALL(void, controls, form, (number, width), (number, height))
U235_PAGE_CALL(void, controls, button, (integer, index), (text, name), (text, caption),
               (number, left), (number, top), (number, width), (number, height), (flag, enabled),
               (integer, order), (number, pixels), (flag, bold))
// `reading` says how a screen reader reads the label: "text", "heading" (the title) or "nuclide"
// (only as part of the nuclide's name, which a reading gives).
U235_PAGE_CALL(void, controls, label, (text, name), (text, caption), (number, left), (number, top),
               (number, width), (number, height), (flag, visible), (integer, order),
               (number, pixels), (flag, bold), (flag, underline), (text, reading))
// What the core reads of the scene beyond its labels; `role` is "summary", "picture" or
// "nuclide".
U235_PAGE_CALL(void, controls, reading, (text, id), (text, role), (text, text), (number, left),
               (number, top), (number, width), (number, height), (flag, shown), (integer, order))
U235_PAGE_CALL(void, controls, announce, (text, text))
U235_PAGE_CALL(void, controls, status, (text, text), (number, left), (number, top), (number, width),
               (number, height), (number, pixels), (integer, order))
// F asked to fill the screen (on) or to leave it.
U235_PAGE_CALL(void, controls, fullScreen, (flag, on))

// The page's own texts (page_start.js): its title, its language and its notices, in the language
// by its code ("de", "en").
U235_PAGE_CALL(void, notices, language, (text, code))
// How the run ends (page_start.js).
U235_PAGE_CALL(void, notices, ended)
U235_PAGE_CALL(void, notices, fatal, (text, message))

// The Canvas 2D backend (page_canvas.js). Text is measured and drawn in twips, and so are the
// drawing steps but for the clip, the mask pen's rows and the picture, in device pixels.
U235_PAGE_CALL(double, canvas, advance, (text, text), (number, size), (flag, bold))
U235_PAGE_CALL(double, canvas, lineHeight, (number, size), (flag, bold))
U235_PAGE_CALL(void, canvas, beginPaint, (number, scaleX), (number, scaleY))
U235_PAGE_CALL(void, canvas, clipRect, (integer, left), (integer, top), (integer, width),
               (integer, height))
U235_PAGE_CALL(void, canvas, beginClip)
U235_PAGE_CALL(void, canvas, endClip)
U235_PAGE_CALL(void, canvas, fillArea, (integer, rgb))
U235_PAGE_CALL(void, canvas, fillDisc, (number, left), (number, top), (number, size),
               (integer, rgb))
U235_PAGE_CALL(void, canvas, strokeLine, (number, x1), (number, y1), (number, x2), (number, y2),
               (number, width), (integer, rgb), (flag, roundCap))
U235_PAGE_CALL(void, canvas, beginMask, (integer, rgb))
U235_PAGE_CALL(void, canvas, maskRow, (integer, row), (integer, left), (integer, right))
U235_PAGE_CALL(void, canvas, endMask)
U235_PAGE_CALL(void, canvas, beginText, (number, left), (number, top), (number, width),
               (number, height), (number, size), (flag, bold), (flag, underline), (integer, rgb))
U235_PAGE_CALL(void, canvas, textLine, (text, text), (number, left), (number, top))
U235_PAGE_CALL(void, canvas, endText)
U235_PAGE_CALL(void, canvas, drawPicture, (integer, left), (integer, top), (integer, width),
               (integer, height))
