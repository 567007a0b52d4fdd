#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QAccessible>
#include <QPointF>
#include <QRect>

#include "animation/description.h"
#include "scene/scene.h"

class QAccessibleInterface;
class QObject;
class QWidget;

namespace u235 {

/// Makes a window whose texts are painted from a scene readable by screen readers. The labels are
/// no widgets, so on their own they would be invisible to assistive technology: here every
/// visible Label becomes a static text child of the window's accessible interface (the title a
/// heading), read together with the window's push buttons in TabIndex order, and what a handler
/// shows, hides or rewrites is announced once the handler has returned. Beside them stand what
/// the core says of the scene (the session's readings): its summary after the title, the burst
/// picture's text alternative while the picture is shown, and each nuclide as one name in place
/// of its three loose labels. All of them are read in the core's reading order.
/// What just happened is said through a notification, once for each event.
///
/// The window's own accessible interface comes from a factory that Qt asks for every widget; it
/// answers for windows that have a SceneAccessibility. Buttons are found among the window's
/// direct children by the object name of their CommandButton.
class SceneAccessibility {
public:
    /// Serves window, reading the labels and buttons of scene, which must outlive this object,
    /// and the readings the core gives for it.
    SceneAccessibility(QWidget& window, const Scene& scene, const std::vector<Reading>& readings);
    ~SceneAccessibility();
    SceneAccessibility(const SceneAccessibility&) = delete;
    SceneAccessibility& operator=(const SceneAccessibility&) = delete;

    /// The SceneAccessibility serving that window, or nullptr.
    static SceneAccessibility* of(const QObject* window);

    /// One event sent about a label: the label's interface and what happened to it.
    struct Announcement {
        QAccessible::Id id;
        QAccessible::Event type;
        friend bool operator==(const Announcement&, const Announcement&) = default;
    };

    /// Compares the labels with the state last announced and announces each difference: a label
    /// shown or hidden, a visible label's new caption or new place, and a label that reappears
    /// with another caption than it last showed (renamed, then shown); so with the readings, as
    /// the core gives them now. Call it after each handler. Returns what it announced, in
    /// order, whether or not an assistive technology listens.
    std::vector<Announcement> sceneChanged(const std::vector<Reading>& readings);

    /// The status line that the window paints beside the scene (empty while there is none) and
    /// its place in twips: a status bar child read where the core's reading order has it (last),
    /// announced by the next
    /// sceneChanged() as a label is: when it appears, changes or goes.
    void setStatus(const std::string& text, const Rect& twips);
    /// The name of the status line's interface, for labelId().
    static constexpr std::string_view kStatusName = kStatusLine;

    /// What just happened, in the order it happened: told by the next sceneChanged(), after the
    /// labels' changes, as a notification that shows anew (a screen reader speaks it once).
    void announce(const std::vector<std::string>& events);
    /// The name of the notification's interface, for labelId().
    static constexpr std::string_view kNoticeName = "Notice";

    /// The id of the accessible interface that stands for the named label, or for the reading of
    /// that id (Summary, Picture, Nucleus ...), or 0. Labels read as part of a nuclide have none.
    QAccessible::Id labelId(std::string_view name) const;

    /// The window's accessible children in the core's reading order: the visible labels and
    /// readings, the shown buttons and the status line; then the notification.
    std::vector<QAccessibleInterface*> children() const;

    /// The child at a point in screen coordinates: a button before any label, and of two
    /// overlapping labels the one painted on top; nullptr if there is none.
    QAccessibleInterface* childAt(const QPoint& screenPoint) const;

    QWidget& window() const { return m_window; }

    /// The label behind the accessible interface of that index, and its role.
    const Label& label(std::size_t index) const { return *m_labels.at(index); }
    QAccessible::Role role(std::size_t index) const { return m_roles.at(index); }

    /// A rectangle in twips of the window's client area, in screen pixels.
    QRect screenRect(const Rect& twips) const;

    /// Where the window shows the scene: scaled by `scale` from its top-left corner at `offset`
    /// (logical pixels), as in full screen.
    void setPlacement(double scale, QPointF offset) {
        m_scale = scale;
        m_offset = offset;
    }

private:
    // What a screen reader was last told about one label. The caption is the one it showed when
    // it was last visible, as a screen reader may have read and kept it; none before it was ever
    // shown.
    struct Announced {
        bool visible = false;
        std::optional<std::string> caption;
        Rect rect;
    };

    // Adds a label read at its place in the core's reading order.
    void add(const Label* label, QAccessible::Role role);
    // Where the name stands in the core's reading order; after everything for any other.
    double placeOf(std::string_view name) const;
    void told(std::size_t index, std::vector<Announcement>& announced);

    QWidget& m_window;
    const Scene& m_scene;
    double m_scale = 1.0;
    QPointF m_offset;
    // What the core says beyond the labels, as labels of their own.
    std::vector<Label> m_readings;
    // The status line and the notification, read as labels after all of the scene's.
    Label m_status;
    Label m_notice;
    bool m_noticePending = false;
    // The scene's labels but those of the nuclides, the readings, the status line, the notice.
    std::vector<const Label*> m_labels;
    std::vector<QAccessible::Role> m_roles;
    std::vector<double> m_orders;        // where each stands in reading order
    std::vector<std::string> m_order;    // the core's reading order, by name
    std::vector<QAccessible::Id> m_ids;  // the labels' interfaces, owned by Qt's cache
    std::vector<Announced> m_announced;
};

}  // namespace u235
