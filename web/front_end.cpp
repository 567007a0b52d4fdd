// The browser's front end: owns the scene, Form1's behaviour and the clock that drives its timers,
// and carries out what the core decides with the page's means. The page (page.js) calls the
// exported functions below; everything the page must show comes back through the functions of
// canvas_library.js. Nothing of the scene, its handlers or its timing is decided here.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <emscripten/emscripten.h>

#include "animation.h"
#include "clock.h"
#include "drawing.h"
#include "runtime.h"
#include "scene.h"

// The page's side, in canvas_library.js.
extern "C" {
void u235js_title(const char* caption);
void u235js_button(int index, const char* name, const char* caption, double left, double top,
                   double width, double height, int enabled, int tabIndex, double points, int bold);
void u235js_label(const char* name, const char* caption, double left, double top, double width,
                  double height, int visible, int tabIndex, double points, int bold, int underline);
void u235js_ended();
void u235js_fatal(const char* message);
double u235js_advance(const char* text, int length, double points, int bold);
double u235js_line_height(double points, int bold);
void u235js_fill_area(int rgb);
void u235js_fill_disc(double left, double top, double size, int rgb);
void u235js_stroke_circle(double left, double top, double size, double width, int rgb);
void u235js_stroke_line(double x1, double y1, double x2, double y2, double width, int rgb,
                        int roundCap, int andBlend);
void u235js_begin_text(double left, double top, double width, double height, double points,
                       int bold, int underline, int rgb);
void u235js_text_line(const char* text, double left, double top);
void u235js_end_text();
void u235js_draw_picture(int picture, double left, double top, double width, double height);
void u235js_begin_clip(double left, double top, double width, double height);
void u235js_end_clip();
}

namespace u235 {
namespace {

Scene buildScene() {
#ifdef U235_FAULT_ELEMENT
    // A test page lacks one element, so that the handler that sets it raises the fatal run-time
    // error and the page's report can be checked.
    return makeScene().without(U235_FAULT_ELEMENT);
#else
    return makeScene();
#endif
}

int packed(Rgb c) {
    return c.red << 16 | c.green << 8 | c.blue;
}

// The page measures with the faces it draws with. Wrapping a caption asks for the same widths on
// every repaint, each a call into the page, so they are kept.
class PageTextMetrics final : public TextMetrics {
public:
    double advance(const Font& font, std::string_view text) const override {
        Key key{font.face, font.size, font.bold, std::string(text)};
        if (const auto it = m_advances.find(key); it != m_advances.end()) {
            return it->second;
        }
        // Captions and sizes come from a short list; this only guards against a runaway.
        if (m_advances.size() >= kMaxKept) {
            m_advances.clear();
        }
        const double width =
            u235js_advance(text.data(), static_cast<int>(text.size()), font.size, font.bold);
        m_advances.emplace(std::move(key), width);
        return width;
    }

    double lineHeight(const Font& font) const override {
        Key key{font.face, font.size, font.bold, {}};
        if (const auto it = m_lineHeights.find(key); it != m_lineHeights.end()) {
            return it->second;
        }
        const double height = u235js_line_height(font.size, font.bold);
        m_lineHeights.emplace(std::move(key), height);
        return height;
    }

private:
    using Key = std::tuple<std::string, float, bool, std::string>;
    static constexpr std::size_t kMaxKept = 4096;
    mutable std::map<Key, double> m_advances;
    mutable std::map<Key, double> m_lineHeights;
};

// The Canvas 2D backend: one call into the page per step.
void paintStep(const draw::FillArea& step) {
    u235js_fill_area(packed(step.colour));
}
void paintStep(const draw::FillDisc& step) {
    u235js_fill_disc(step.square.left, step.square.top, step.square.width, packed(step.colour));
}
void paintStep(const draw::StrokeCircle& step) {
    u235js_stroke_circle(step.square.left, step.square.top, step.square.width, step.width,
                         packed(step.colour));
}
void paintStep(const draw::StrokeLine& step) {
    u235js_stroke_line(step.x1, step.y1, step.x2, step.y2, step.width, packed(step.colour),
                       step.cap == draw::Cap::Round, step.blend == draw::Blend::And);
}
void paintStep(const draw::DrawText& step) {
    const Rect& clip = step.clip;
    u235js_begin_text(clip.left, clip.top, clip.width, clip.height, step.font.size, step.font.bold,
                      step.font.underline, packed(step.colour));
    for (const draw::TextLine& line : step.lines) {
        u235js_text_line(line.text.c_str(), line.left, line.top);
    }
    u235js_end_text();
}
void paintStep(const draw::DrawPicture& step) {
    u235js_draw_picture(static_cast<int>(step.picture), step.box.left, step.box.top, step.box.width,
                        step.box.height);
}

// Where two lists of steps paint differently, in twips: the bounds of every step that only one of
// them has. Empty when they paint the same; nullopt when the background changed, which touches
// everything.
std::optional<Rect> changedArea(const std::vector<draw::Step>& before,
                                const std::vector<draw::Step>& after) {
    std::optional<Rect> area = Rect{};
    bool empty = true;
    const auto add = [&](const draw::Step& step) {
        if (step.everywhere) {
            area.reset();
        }
        if (!area) {
            return;
        }
        const Rect& b = step.bounds;
        if (empty) {
            *area = b;
            empty = false;
            return;
        }
        const double left = std::min(area->left, b.left);
        const double top = std::min(area->top, b.top);
        *area = Rect{left, top, std::max(area->right(), b.right()) - left,
                     std::max(area->bottom(), b.bottom()) - top};
    };
    const auto onlyIn = [&](const std::vector<draw::Step>& some,
                            const std::vector<draw::Step>& other) {
        std::vector<bool> matched(other.size(), false);
        for (const draw::Step& step : some) {
            bool found = false;
            for (std::size_t i = 0; i < other.size() && !found; ++i) {
                if (!matched[i] && other[i] == step) {
                    matched[i] = found = true;
                }
            }
            if (!found) {
                add(step);
            }
        }
    };
    onlyIn(before, after);
    onlyIn(after, before);
    return area;
}

bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

class FrontEnd final : private Platform {
public:
    FrontEnd()
        : m_scene(buildScene()),
          m_animation(m_scene, *this),
          m_clock(m_scene, [this](EventSource event) { dispatch(event); }) {}

    /// Tells the page the window's title, its buttons and its texts as the scene table has them.
    void publishAll() {
        u235js_title(m_scene.form().caption.c_str());
        for (const Element& e : m_scene.elements()) {
            publish(e);
        }
        m_published = m_scene.elements();
        m_publishedForm = m_scene.form();
        m_dirty = true;
    }

    /// Lets the clock run to `ms` after the page loaded, delivering every tick due by then.
    void advanceTo(double ms) {
        if (!m_ended) {
            m_clock.advance(static_cast<std::int64_t>(ms) - m_clock.now());
        }
    }

    /// Clicks Command1 (0) or Command2 (1) at the clock's time; a disabled button does nothing.
    void click(int button) {
        if (!m_ended) {
            m_clock.click(button == 0 ? ButtonId::Command1 : ButtonId::Command2);
        }
    }

    /// The clock's time in milliseconds after the page loaded.
    double now() const { return static_cast<double>(m_clock.now()); }

    /// When the next tick is due, or -1 while no timer runs (or the program has ended).
    double nextDue() const {
        if (m_ended) {
            return -1;
        }
        const std::optional<std::int64_t> next = m_clock.nextTickAt();
        return next ? static_cast<double>(*next) : -1.0;
    }

    /// Paints what a handler changed since the last paint, or the whole scene if `force`.
    void paint(bool force) {
        if (m_ended || (!m_dirty && !force)) {
            return;
        }
        m_dirty = false;
        std::vector<draw::Step> steps = drawingSteps(m_scene, m_metrics);
        // A phase-1 tick repaints only the strip the neutron left and entered.
        const std::optional<Rect> changed =
            force || m_painted.empty() ? std::nullopt : changedArea(m_painted, steps);
        if (changed && changed->width <= 0 && changed->height <= 0) {
            return;
        }
        if (changed) {
            u235js_begin_clip(changed->left, changed->top, changed->width, changed->height);
        }
        for (const draw::Step& step : steps) {
            if (!changed || step.everywhere || intersects(step.bounds, *changed)) {
                std::visit([](const auto& operation) { paintStep(operation); }, step.operation);
            }
        }
        if (changed) {
            u235js_end_clip();
        }
        m_painted = std::move(steps);
    }

private:
    // Runs one handler as one event, as the desktop window does: a fatal run-time error is
    // reported here and nothing runs after it; after the handler returns, the page's buttons and
    // texts follow the scene and the next frame repaints it.
    void dispatch(EventSource event) {
        if (m_ended) {
            return;
        }
        try {
            m_animation.handle(event);
        } catch (const FatalError& error) {
            m_ended = true;
            u235js_fatal(error.what());
            return;
        }
        if (!m_ended) {
            publishChanges();
        }
    }

    void endProgram() override {
        m_ended = true;
        u235js_ended();
    }

    void publishChanges() {
        const auto& now = m_scene.elements();
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != m_published[i]) {
                publish(now[i]);
                m_dirty = true;
            }
        }
        if (m_scene.form() != m_publishedForm) {
            m_dirty = true;
        }
        m_published = now;
        m_publishedForm = m_scene.form();
    }

    void publish(const Element& element) {
        if (const auto* b = std::get_if<CommandButton>(&element)) {
            u235js_button(b->name == "Command1" ? 0 : 1, b->name.c_str(), b->caption.c_str(),
                          b->rect.left, b->rect.top, b->rect.width, b->rect.height, b->enabled,
                          b->tabIndex, b->font.size, b->font.bold);
        } else if (const auto* l = std::get_if<Label>(&element)) {
            u235js_label(l->name.c_str(), l->caption.c_str(), l->rect.left, l->rect.top,
                         l->rect.width, l->rect.height, l->visible, l->tabIndex, l->font.size,
                         l->font.bold, l->font.underline);
        }
    }

    Scene m_scene;
    PageTextMetrics m_metrics;
    Animation m_animation;
    Clock m_clock;
    std::vector<draw::Step> m_painted;  // what the canvas shows
    std::vector<Element> m_published;
    Form m_publishedForm;
    bool m_dirty = true;
    bool m_ended = false;
};

FrontEnd& frontEnd() {
    static FrontEnd instance;
    return instance;
}

}  // namespace
}  // namespace u235

extern "C" {

EMSCRIPTEN_KEEPALIVE void u235_start() {
    u235::frontEnd().publishAll();
}

EMSCRIPTEN_KEEPALIVE void u235_advance_to(double ms) {
    u235::frontEnd().advanceTo(ms);
}

EMSCRIPTEN_KEEPALIVE void u235_click(int button) {
    u235::frontEnd().click(button);
}

EMSCRIPTEN_KEEPALIVE double u235_now() {
    return u235::frontEnd().now();
}

EMSCRIPTEN_KEEPALIVE double u235_next_due() {
    return u235::frontEnd().nextDue();
}

EMSCRIPTEN_KEEPALIVE void u235_paint(int force) {
    u235::frontEnd().paint(force != 0);
}

}  // extern "C"
