#pragma once

#include <cstddef>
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
/// no widgets, so on their own they would be invisible to assistive technology. Here everything a
/// screen reader can read in the window stands in one list, built in one place from the scene,
/// the core's readings, the status line and the last event: the labels (the title a heading),
/// the window's push buttons, the summary of the scene, the burst picture's text alternative
/// while the picture is shown, each nuclide as one name in place of its three loose labels, the
/// teacher's status line and the notice of what just happened. The window's accessible children
/// are the shown entries in the core's reading order; what a handler shows, hides or rewrites is
/// announced once the handler has returned, and each event once as a notification.
///
/// The window's own accessible interface comes from a factory that Qt asks for every widget; it
/// answers for windows that have a SceneAccessibility. Buttons are found among the window's
/// direct children by the object name of their CommandButton.
class SceneAccessibility {
public:
    /// What an entry of the list is, and so how a screen reader is offered it.
    enum class Role {
        Heading,     // the scene's title
        Caption,     // any other label, read as its caption
        Button,      // a push button, read through its own widget
        Summary,     // what the scene shows now, in the core's words
        Picture,     // the burst picture's text alternative
        Nuclide,     // a nuclide's three labels read as one name
        StatusLine,  // the teacher's status line beside the scene
        Notice,      // what just happened, said once for each event
    };

    /// One thing in the window that a screen reader can read. A button's entry holds only its
    /// role, name and place: its push button's own interface reads it.
    struct Entry {
        Role role = Role::Caption;
        std::string name;  // the element's name, the reading's id, kStatusName or kNoticeName
        std::string text;  // what a screen reader reads
        Rect box;          // twips
        bool shown = false;
        int layer = 0;     // of two entries at a point, the one on top is found there
        double place = 0;  // in the core's reading order; infinite for what is said, not read
    };

    /// Serves window, reading the labels and buttons of scene, which must outlive this object,
    /// and the readings the core gives for it.
    SceneAccessibility(QWidget& window, const Scene& scene, const std::vector<Reading>& readings);
    ~SceneAccessibility();
    SceneAccessibility(const SceneAccessibility&) = delete;
    SceneAccessibility& operator=(const SceneAccessibility&) = delete;

    /// The SceneAccessibility serving that window, or nullptr.
    static SceneAccessibility* of(const QObject* window);

    /// One event sent about an entry: the entry's interface and what happened to it.
    struct Announcement {
        QAccessible::Id id;
        QAccessible::Event type;
        friend bool operator==(const Announcement&, const Announcement&) = default;
    };

    /// Reads the list anew, with the readings as the core gives them now, and announces each
    /// difference from what was last announced: an entry shown or hidden, a shown entry's new
    /// text or new place, and an entry that reappears with another text than it last showed
    /// (renamed, then shown); then the events told by announce(). Call it after each handler.
    /// Returns what it announced, in order, whether or not an assistive technology listens.
    std::vector<Announcement> sceneChanged(const std::vector<Reading>& readings);

    /// The status line that the window paints beside the scene (empty while there is none) and
    /// its place in twips: a status bar read where the core's reading order has it (last), from
    /// the next sceneChanged() on, and announced by it as a label is: when it appears, changes or
    /// goes.
    void setStatus(const std::string& text, const Rect& twips);
    /// The name of the status line's entry, for labelId().
    static constexpr std::string_view kStatusName = kStatusLine;

    /// What just happened, in the order it happened: told by the next sceneChanged(), after the
    /// other entries' changes, as a notification that shows anew (a screen reader speaks it once).
    void announce(const std::vector<std::string>& events);
    /// The name of the notice's entry, for labelId().
    static constexpr std::string_view kNoticeName = "Notice";

    /// The id of the accessible interface that stands for the named label, for the reading of
    /// that id (Summary, Picture, Nucleus ...), the status line or the notice; or 0. Labels read
    /// as part of a nuclide and buttons (Qt serves them) have none.
    QAccessible::Id labelId(std::string_view name) const;

    /// The window's accessible children: the shown entries in the core's reading order, the
    /// notification after them all.
    std::vector<QAccessibleInterface*> children() const;

    /// The child at a point in screen coordinates: a button before any other entry, and of two
    /// overlapping entries the one painted on top; nullptr if there is none.
    QAccessibleInterface* childAt(const QPoint& screenPoint) const;

    QWidget& window() const { return m_window; }

    /// The entry behind the accessible interface of that index.
    const Entry& entry(std::size_t index) const { return m_list.at(index).now; }

    /// A rectangle in twips of the window's client area, in screen pixels.
    QRect screenRect(const Rect& twips) const;

    /// Where the window shows the scene: scaled by `scale` from its top-left corner at `offset`
    /// (logical pixels), as in full screen.
    void setPlacement(double scale, QPointF offset) {
        m_scale = scale;
        m_offset = offset;
    }

private:
    // What a screen reader was last told about one entry. The text is the one it showed when it
    // was last shown, as a screen reader may have read and kept it; none before it was ever
    // shown.
    struct Told {
        bool shown = false;
        std::optional<std::string> text;
        Rect box;
    };
    // One entry as it is served: what it is now, what a screen reader was last told of it and
    // the id of its accessible interface (0 for a button).
    struct Item {
        Entry now;
        Told told;
        QAccessible::Id id = 0;
    };

    // Everything that can be read in the window now, always the same entries in the same order:
    // the scene's labels (but a nuclide's) and buttons in the scene's order, the core's
    // readings, the status line, the notice.
    std::vector<Entry> entries(const std::vector<Reading>& readings) const;
    // Where the name stands in the core's reading order; after everything for any other.
    double placeOf(std::string_view name) const;
    // The interface of a shown entry, or nullptr.
    QAccessibleInterface* shownInterface(const Item& item) const;
    void tell(Item& item, std::vector<Announcement>& announced);
    void tellNotice(Item& item, std::vector<Announcement>& announced);

    QWidget& m_window;
    const Scene& m_scene;
    double m_scale = 1.0;
    QPointF m_offset;
    std::vector<std::string> m_order;  // the core's reading order, by name
    std::string m_status;
    Rect m_statusBox;
    std::optional<std::string> m_notice;  // none before the first event
    bool m_noticePending = false;
    std::vector<Item> m_list;
};

}  // namespace u235
