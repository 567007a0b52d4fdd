// The browser's adapter to the session: the page (web/page_controls.js) hands it clicks, its
// time and the canvas's size through the exported functions below, and it carries out what the
// session reports through the calls of page_calls.txt. Every number the page needs (the
// client size, the scale of twips to device pixels, font sizes, the pixels of the mask pen) comes
// from here; nothing of the scene, its handlers or its timing is decided on either side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <emscripten/emscripten.h>

#include "animation/description.h"
#include "animation/session.h"
#include "animation/teacher_keys.h"
#include "language/language.h"
#include "runtime/runtime.h"
#include "scene/drawing.h"
#include "scene/mask_pen.h"
#include "scene/repaint.h"
#include "scene/roles.h"
#include "scene/scene.h"
#include "scene/starting_scene.h"
#include "web/page_calls.h"

namespace u235 {
namespace {

int packed(Rgb c) {
    return c.red << 16 | c.green << 8 | c.blue;
}

// The canvas draws text in twips: a font's size in twips.
double sizeInTwips(const Font& font) {
    return font.size * kTwipsPerPoint;
}

// The page measures with the faces it draws with. Wrapping a caption asks for the same widths on
// every repaint, each a call into the page, so they are kept.
class PageTextMetrics final : public TextMetrics {
public:
    double advance(const Font& font, std::string_view text) const override {
        // Looked up without copying the face or the text: the core wraps every caption anew at
        // every tick.
        const Lookup lookup{font.face, font.size, font.bold, text};
        if (const auto it = m_advances.find(lookup); it != m_advances.end()) {
            return it->second;
        }
        // Captions and sizes come from a short list; this only guards against a runaway.
        if (m_advances.size() >= kMaxKept) {
            m_advances.clear();
        }
        const std::string kept(text);
        const double width = page::canvas::advance(
            {.text = kept.c_str(), .size = sizeInTwips(font), .bold = font.bold});
        m_advances.emplace(Key{font.face, font.size, font.bold, kept}, width);
        return width;
    }

    double lineHeight(const Font& font) const override {
        const Lookup lookup{font.face, font.size, font.bold, {}};
        if (const auto it = m_lineHeights.find(lookup); it != m_lineHeights.end()) {
            return it->second;
        }
        const double height =
            page::canvas::lineHeight({.size = sizeInTwips(font), .bold = font.bold});
        m_lineHeights.emplace(Key{font.face, font.size, font.bold, {}}, height);
        return height;
    }

    /// Forgets every width and height measured: a face came in since.
    void forget() {
        m_advances.clear();
        m_lineHeights.clear();
    }

private:
    using Key = std::tuple<std::string, float, bool, std::string>;
    using Lookup = std::tuple<std::string_view, float, bool, std::string_view>;
    static constexpr std::size_t kMaxKept = 4096;
    mutable std::map<Key, double, std::less<>> m_advances;
    mutable std::map<Key, double, std::less<>> m_lineHeights;
};

// The Canvas 2D backend: one call into the page per step, in twips on a canvas that the page
// scales to device pixels; what needs whole device pixels gets them here.
class CanvasBackend {
public:
    CanvasBackend(DeviceScale scale, bool printing) : m_scale(scale), m_printing(printing) {}

    void operator()(const draw::FillArea& step) const {
        page::canvas::fillArea({.rgb = packed(step.colour)});
    }
    void operator()(const draw::FillDisc& step) const {
        page::canvas::fillDisc({.left = step.square.left,
                                .top = step.square.top,
                                .size = step.square.width,
                                .rgb = packed(step.colour)});
    }
    void operator()(const draw::StrokeLine& step) const {
        // On paper the mask pen is an ordinary one: printed or saved as PDF, the pixel rows it
        // covers come out as a stack of strips, grey or striped, while its colour (the text's,
        // black) ANDed onto anything is a solid line of that colour anyway.
        if (step.blend == draw::Blend::And && !m_printing) {
            // Canvas 2D has no raster operations: the page multiplies the pen into exactly the
            // pixels the core names, which for a pen of black or white per channel is the AND.
            page::canvas::beginMask({.rgb = packed(step.colour)});
            for (const PixelSpan& span : maskPenSpans(step, m_scale)) {
                page::canvas::maskRow({.row = span.row, .left = span.left, .right = span.right});
            }
            page::canvas::endMask();
            return;
        }
        page::canvas::strokeLine({.x1 = step.x1,
                                  .y1 = step.y1,
                                  .x2 = step.x2,
                                  .y2 = step.y2,
                                  .width = step.width,
                                  .rgb = packed(step.colour),
                                  .roundCap = step.cap == draw::Cap::Round});
    }
    void operator()(const draw::DrawText& step) const {
        const Rect& clip = step.clip;
        page::canvas::beginText({.left = clip.left,
                                 .top = clip.top,
                                 .width = clip.width,
                                 .height = clip.height,
                                 .size = sizeInTwips(step.font),
                                 .bold = step.font.bold,
                                 .underline = step.font.underline,
                                 .rgb = packed(step.colour),
                                 .rightToLeft = step.direction == TextDirection::RightToLeft});
        for (const draw::TextLine& line : step.lines) {
            page::canvas::textLine({.text = line.text.c_str(), .left = line.left, .top = line.top});
        }
        page::canvas::endText();
    }
    void operator()(const draw::DrawPicture& step) const {
        // The page holds the burst picture only.
        const PixelRect pixels = picturePixels(step, m_scale);
        if (step.picture == Picture::Burst && !pixels.isEmpty()) {
            page::canvas::drawPicture({.left = pixels.left,
                                       .top = pixels.top,
                                       .width = pixels.width(),
                                       .height = pixels.height()});
        }
    }

private:
    DeviceScale m_scale;
    bool m_printing;
};

class FrontEnd {
public:
    FrontEnd()
        : m_session(startingScene(), m_metrics, kGerman),
          m_readingOrder(readingOrder(m_session.scene(), m_session.readings())) {}

    /// Tells the page the window's title and size, its buttons and its texts as the scene table
    /// has them.
    void publishAll(const char* language, const char* second) {
        if (const std::optional<Language> chosen = Language::named(language)) {
            m_session.setLanguage(*chosen);
        }
        m_session.setSecondLanguage(Language::named(second));
        publishLanguage();
        const Form& form = m_session.scene().form();
        page::controls::form(
            {.width = twipsToPixels(form.clientWidth), .height = twipsToPixels(form.clientHeight)});
        for (const Element& e : m_session.scene().elements()) {
            publish(e);
        }
        publishReadings();
        publishBar();
    }

    void advanceTo(double ms) { carryOut(m_session.advanceTo(wall(ms))); }

    void click(int number, double ms) {
        if (const std::optional<ButtonId> button = buttonNumbered(number)) {
            carryOut(m_session.click(*button, wall(ms)));
        }
    }

    /// A key pressed at ms, with Ctrl, Alt or Meta held (command), held down (repeat) or with
    /// Shift; true if it is one of the teacher's keys, which the page then keeps from the browser.
    bool key(const char* name, double ms, bool command, bool repeat, bool shift) {
        const std::optional<Outcome> outcome =
            m_session.key(KeyPress{name, command, repeat, shift}, wall(ms));
        if (outcome) {
            carryOut(*outcome);
            publishBar();
        }
        return outcome.has_value();
    }

    /// A tap or click on the scene at that point, in CSS pixels of the scene at its designed
    /// size.
    void tap(double x, double y) {
        carryOut(m_session.tap(x * kTwipsPerPixel, y * kTwipsPerPixel));
    }

    /// A button of the bar tapped at ms: what the teacher's key of the same command does.
    void bar(int index, double ms) {
        const std::span<const BarButton> buttons = barButtons();
        if (index >= 0 && static_cast<std::size_t>(index) < buttons.size()) {
            carryOut(
                m_session.playback(buttons[static_cast<std::size_t>(index)].playback, wall(ms)));
            publishBar();
        }
    }

    /// The bar's choice of the language: every text in that one from now on, as L turns them.
    void chooseLanguage(const char* code) {
        if (const std::optional<Language> chosen = Language::named(code)) {
            carryOut(m_session.setLanguage(*chosen));
            publishBar();
        }
    }

    /// The browser asks for reduced motion (prefers-reduced-motion), or no longer does.
    void reducedMotion(bool on) {
        carryOut(m_session.setReducedMotion(on));
        publishBar();
    }

    /// The page fills the screen or not, and whether the browser lets it at all (a frame's
    /// host may not): F is the teacher's key only where it can.
    void fullScreen(bool shown, bool available) {
        m_session.setFullScreen(shown);
        m_session.setFullScreenAvailable(available);
        publishBar();
    }

    /// The number of the button that takes the focus when the page opens, or -1 for none.
    int openingFocus() const {
        const std::optional<ButtonId> button = u235::openingFocus(m_session.scene());
        return button ? static_cast<int>(*button) : -1;
    }

    /// When the page should hand over its time next, or -1 while nothing is due.
    double wakeAt() const {
        const std::optional<std::int64_t> at = m_session.wakeAt();
        return at ? static_cast<double>(*at) : -1.0;
    }

    /// The canvas now has that many device pixels; it is blank until painted whole.
    void resize(int width, int height) {
        const Form& form = m_session.scene().form();
        m_device = PixelRect{0, 0, width, height};
        m_scale = DeviceScale{width / form.clientWidth, height / form.clientHeight};
        m_session.invalidate();
    }

    /// The page loaded a face the language shown needs: every text is measured anew and the
    /// next paint is whole.
    void facesLoaded() {
        m_metrics.forget();
        m_session.facesChanged();
    }

    /// Paints for paper while on (the mask pen as an ordinary one), for the screen while off;
    /// the next paint is whole.
    void print(bool on) {
        m_printing = on;
        m_session.invalidate();
    }

    /// Paints what changed since the last paint: each area the session names in turn, clipped
    /// to it, so that every clip is a plain rectangle as that of a whole repaint is. The areas
    /// hold every shape they touch whole, so a part repainted equals the whole pixel for pixel.
    void paint() {
        if (m_session.ended()) {
            return;
        }
        const std::vector<PixelRect> damage = m_session.takeDamage(m_scale, m_device);
        const CanvasBackend backend(m_scale, m_printing);
        for (const PixelRect& area : damage) {
            page::canvas::beginPaint({.scaleX = m_scale.x, .scaleY = m_scale.y});
            page::canvas::clipRect({.left = area.left,
                                    .top = area.top,
                                    .width = area.width(),
                                    .height = area.height()});
            page::canvas::beginClip();
            const std::span<const PixelRect> one(&area, 1);
            for (const draw::Step& step : m_session.steps()) {
                if (touches(step, one, m_scale)) {
                    std::visit(backend, step.operation);
                }
            }
            page::canvas::endClip();
        }
    }

private:
    static std::int64_t wall(double ms) { return static_cast<std::int64_t>(std::floor(ms)); }

    void carryOut(const Outcome& outcome) {
        if (outcome.fatal) {
            page::notices::fatal({.message = outcome.fatal->c_str()});
            return;
        }
        if (outcome.ended) {
            page::notices::ended();
            return;
        }
        if (outcome.languageChanged) {
            publishLanguage();
        }
        for (const std::size_t i : outcome.changedControls) {
            publish(m_session.scene().elements()[i]);
        }
        if (outcome.readingsChanged) {
            publishReadings();
        }
        // After the scene's changes, as the desktop tells them.
        for (const std::string& said : outcome.announcements) {
            page::controls::announce({.text = said.c_str()});
        }
        if (outcome.fullScreenChanged) {
            page::controls::fullScreen({.on = m_session.fullScreen()});
        }
        if (outcome.glossaryChanged) {
            publishGlossary();
        }
        if (outcome.statusChanged) {
            const Rect r = twipsToPixels(m_session.statusBox());
            page::controls::status({.text = m_session.status().c_str(),
                                    .left = r.left,
                                    .top = r.top,
                                    .width = r.width,
                                    .height = r.height,
                                    .pixels = m_session.statusFont().size * kPixelsPerPoint,
                                    .order = placeOf(kStatusLine)});
        }
    }

    // The page's own texts and its lang follow the session's language; its title is the window's
    // caption in that language.
    void publishLanguage() {
        page::notices::language(
            {.code = std::string(m_session.language().code()).c_str(),
             .title = m_session.scene().form().caption.c_str(),
             .rightToLeft = m_session.language().direction() == TextDirection::RightToLeft});
    }

    void publishGlossary() const {
        const std::optional<Glossary> glossary = m_session.glossary();
        if (!glossary) {
            page::controls::glossary({.shown = false,
                                      .title = "",
                                      .note = "",
                                      .hint = "",
                                      .germanCode = "",
                                      .germanHeading = "",
                                      .besideCode = "",
                                      .besideHeading = ""});
            return;
        }
        const std::string germanCode(glossary->german.code());
        const std::string besideCode(glossary->beside ? glossary->beside->code() : "");
        page::controls::glossary({.shown = true,
                                  .title = glossary->title.c_str(),
                                  .note = glossary->note.c_str(),
                                  .hint = glossary->hint.c_str(),
                                  .germanCode = germanCode.c_str(),
                                  .germanHeading = glossary->germanHeading.c_str(),
                                  .besideCode = besideCode.c_str(),
                                  .besideHeading = glossary->besideHeading.c_str()});
        for (std::size_t i = 0; i < glossary->entries.size(); ++i) {
            page::controls::glossaryTerm({.row = static_cast<int>(i),
                                          .german = glossary->entries[i].german.c_str(),
                                          .beside = glossary->entries[i].beside.c_str()});
        }
    }

    // The bar's names in the page's language, what each of its buttons can do now, and every
    // language named in its own. The page changes only what differs.
    void publishBar() const {
        const Language shown = m_session.language();
        page::controls::bar({.name = text(shown, Text::BarName).c_str(),
                             .language = text(shown, Text::BarLanguage).c_str()});
        int index = 0;
        for (const BarButton& b : barButtons()) {
            page::controls::barButton({.index = index++,
                                       .id = std::string(b.id).c_str(),
                                       .name = text(shown, b.name).c_str(),
                                       .enabled = m_session.canDo(b.playback),
                                       .toggles = b.toggles,
                                       .pressed = m_session.isOn(b.playback)});
        }
        for (const Language language : Language::all()) {
            page::controls::language({.code = std::string(language.code()).c_str(),
                                      .name = text(language, Text::LanguageName).c_str(),
                                      .chosen = language == shown});
        }
    }

    // How the page reads a label: as a text of its own, as the heading, or only as part of a
    // nuclide's name.
    static const char* readingOf(const Label& label) {
        if (label.name == roles::kTitle) {
            return "heading";
        }
        return isNuclideLabel(label.name) ? "nuclide" : "text";
    }

    static const char* roleName(ReadingRole role) {
        switch (role) {
            case ReadingRole::Summary:
                return "summary";
            case ReadingRole::Picture:
                return "picture";
            case ReadingRole::Nuclide:
                return "nuclide";
        }
        return "summary";
    }

    void publishReadings() const {
        for (const Reading& r : m_session.readings()) {
            const Rect box = twipsToPixels(r.box);
            page::controls::reading({.id = r.id.c_str(),
                                     .role = roleName(r.role),
                                     .text = r.text.c_str(),
                                     .left = box.left,
                                     .top = box.top,
                                     .width = box.width,
                                     .height = box.height,
                                     .shown = r.shown,
                                     .order = placeOf(r.id)});
        }
    }

    // Where the name stands in the core's reading order, which the page follows.
    int placeOf(std::string_view name) const {
        const auto it = std::find(m_readingOrder.begin(), m_readingOrder.end(), name);
        return static_cast<int>(it - m_readingOrder.begin());
    }

    void publish(const Element& element) const {
        if (const auto* b = std::get_if<CommandButton>(&element)) {
            const Rect r = twipsToPixels(b->rect);
            page::controls::button({.index = static_cast<int>(*buttonNamed(b->name)),
                                    .name = b->name.c_str(),
                                    .caption = b->caption.c_str(),
                                    .left = r.left,
                                    .top = r.top,
                                    .width = r.width,
                                    .height = r.height,
                                    .enabled = b->enabled,
                                    .order = placeOf(b->name),
                                    .pixels = b->font.size * kPixelsPerPoint,
                                    .bold = b->font.bold});
        } else if (const auto* l = std::get_if<Label>(&element)) {
            const Rect r = twipsToPixels(l->rect);
            page::controls::label({.name = l->name.c_str(),
                                   .caption = l->caption.c_str(),
                                   .left = r.left,
                                   .top = r.top,
                                   .width = r.width,
                                   .height = r.height,
                                   .visible = l->visible,
                                   .order = placeOf(l->name),
                                   .pixels = l->font.size * kPixelsPerPoint,
                                   .bold = l->font.bold,
                                   .underline = l->font.underline,
                                   .reading = readingOf(*l)});
        }
    }

    PageTextMetrics m_metrics;  // before the session, which measures with it
    Session m_session;
    std::vector<std::string> m_readingOrder;
    DeviceScale m_scale;
    PixelRect m_device;
    bool m_printing = false;
};

FrontEnd& frontEnd() {
    static FrontEnd instance;
    return instance;
}

}  // namespace
}  // namespace u235

extern "C" {

EMSCRIPTEN_KEEPALIVE void u235_start(const char* language, const char* second) {
    u235::frontEnd().publishAll(language, second);
}

EMSCRIPTEN_KEEPALIVE void u235_tap(double x, double y) {
    u235::frontEnd().tap(x, y);
}

EMSCRIPTEN_KEEPALIVE void u235_advance_to(double ms) {
    u235::frontEnd().advanceTo(ms);
}

EMSCRIPTEN_KEEPALIVE void u235_click(int button, double ms) {
    u235::frontEnd().click(button, ms);
}

EMSCRIPTEN_KEEPALIVE int u235_key(const char* key, double ms, int command, int repeat, int shift) {
    return u235::frontEnd().key(key, ms, command != 0, repeat != 0, shift != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void u235_bar(int button, double ms) {
    u235::frontEnd().bar(button, ms);
}

EMSCRIPTEN_KEEPALIVE void u235_choose_language(const char* code) {
    u235::frontEnd().chooseLanguage(code);
}

EMSCRIPTEN_KEEPALIVE void u235_reduced_motion(int on) {
    u235::frontEnd().reducedMotion(on != 0);
}

EMSCRIPTEN_KEEPALIVE void u235_full_screen(int shown, int available) {
    u235::frontEnd().fullScreen(shown != 0, available != 0);
}

EMSCRIPTEN_KEEPALIVE int u235_opening_focus() {
    return u235::frontEnd().openingFocus();
}

EMSCRIPTEN_KEEPALIVE double u235_wake_at() {
    return u235::frontEnd().wakeAt();
}

EMSCRIPTEN_KEEPALIVE void u235_resize(int width, int height) {
    u235::frontEnd().resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void u235_faces_loaded() {
    u235::frontEnd().facesLoaded();
}

EMSCRIPTEN_KEEPALIVE void u235_print(int on) {
    u235::frontEnd().print(on != 0);
}

EMSCRIPTEN_KEEPALIVE void u235_paint() {
    u235::frontEnd().paint();
}

}  // extern "C"
