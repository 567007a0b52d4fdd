#include "desktop/scene_accessibility.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>
#include <variant>

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <QWindow>

#include "animation/description.h"
#include "desktop/glossary_view.h"
#include "desktop/scene_painter.h"
#include "scene/roles.h"

namespace u235 {

namespace {

using Role = SceneAccessibility::Role;

QHash<const QObject*, SceneAccessibility*>& servedWindows() {
    static QHash<const QObject*, SceneAccessibility*> windows;
    return windows;
}

// How Qt offers an entry of each role.
QAccessible::Role accessibleRole(Role role) {
    switch (role) {
        case Role::Heading:
            return QAccessible::Heading;
        case Role::Caption:
        case Role::Nuclide:
            return QAccessible::StaticText;
        case Role::Button:
            return QAccessible::Button;
        case Role::Summary:
            return QAccessible::Paragraph;
        case Role::Picture:
            return QAccessible::Graphic;
        case Role::StatusLine:
            return QAccessible::StatusBar;
        case Role::Notice:
            break;
    }
    return QAccessible::Notification;
}

Role roleOf(ReadingRole role) {
    switch (role) {
        case ReadingRole::Summary:
            return Role::Summary;
        case ReadingRole::Picture:
            return Role::Picture;
        case ReadingRole::Nuclide:
            break;
    }
    return Role::Nuclide;
}

// An entry other than a button as a screen reader sees it. It has no QObject of its own, so it
// lives in Qt's cache under a fixed id for as long as the window does, and a screen reader that
// holds it keeps a valid object across hiding and showing.
class EntryAccessible : public QAccessibleInterface {
public:
    EntryAccessible(const SceneAccessibility& owner, std::size_t index)
        : m_owner(owner), m_index(index) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner.window().window()->windowHandle(); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&m_owner.window());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromStdString(entry().text) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return m_owner.screenRect(entry().box); }
    QAccessible::Role role() const override { return accessibleRole(entry().role); }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !entry().shown;
        return state;
    }

private:
    const SceneAccessibility::Entry& entry() const { return m_owner.entry(m_index); }

    const SceneAccessibility& m_owner;
    std::size_t m_index;
};

// The window: its children are the shown entries in reading order, instead of its child widgets
// alone. Should it be asked once its SceneAccessibility is gone (while the window is being
// destroyed), it falls back to the plain widget's answers.
class SceneWindowAccessible : public QAccessibleWidget {
public:
    explicit SceneWindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override {
        const SceneAccessibility* scene = served();
        return scene ? static_cast<int>(scene->children().size()) : QAccessibleWidget::childCount();
    }

    QAccessibleInterface* child(int index) const override {
        const SceneAccessibility* scene = served();
        if (!scene) {
            return QAccessibleWidget::child(index);
        }
        const auto children = scene->children();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const SceneAccessibility* scene = served();
        if (!scene) {
            return QAccessibleWidget::indexOfChild(child);
        }
        const auto children = scene->children();
        const auto it = std::ranges::find(children, child);
        return it == children.end() ? -1 : static_cast<int>(it - children.begin());
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const SceneAccessibility* scene = served();
        return scene ? scene->childAt(QPoint(x, y)) : QAccessibleWidget::childAt(x, y);
    }

private:
    const SceneAccessibility* served() const { return SceneAccessibility::of(widget()); }
};

QAccessibleInterface* sceneWindowFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !SceneAccessibility::of(widget)) {
        return nullptr;
    }
    return new SceneWindowAccessible(widget);  // owned by Qt's accessibility cache
}

// Qt drops the event unless an assistive technology listens.
void send(QAccessible::Id id, QAccessible::Event type,
          std::vector<SceneAccessibility::Announcement>& announced) {
    QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
    if (!iface) {
        return;
    }
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
    announced.push_back({id, type});
}

}  // namespace

SceneAccessibility::SceneAccessibility(QWidget& window, const Scene& scene,
                                       const std::vector<Reading>& readings)
    : m_window(window), m_scene(scene), m_order(readingOrder(scene, readings)) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(sceneWindowFactory); });

    for (Entry& entry : entries(readings)) {
        Item& item = m_list.emplace_back();
        item.told = {entry.shown, entry.shown ? std::optional(entry.text) : std::nullopt,
                     entry.box};
        item.now = std::move(entry);
    }
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i].now.role != Role::Button) {
            // Qt's cache owns the interface from here on; the destructor hands it back.
            m_list[i].id = QAccessible::registerAccessibleInterface(new EntryAccessible(*this, i));
        }
    }
    servedWindows().insert(&m_window, this);
}

SceneAccessibility::~SceneAccessibility() {
    servedWindows().remove(&m_window);
    for (const Item& item : m_list) {
        if (item.id != 0) {
            QAccessible::deleteAccessibleInterface(item.id);
        }
    }
}

SceneAccessibility* SceneAccessibility::of(const QObject* window) {
    return servedWindows().value(window, nullptr);
}

std::vector<SceneAccessibility::Entry> SceneAccessibility::entries(
    const std::vector<Reading>& readings) const {
    std::vector<Entry> entries;
    for (const Element& element : m_scene.elements()) {
        if (const auto* label = std::get_if<Label>(&element)) {
            // A nuclide's labels are read as its one name.
            if (!isNuclideLabel(label->name)) {
                entries.push_back({label->name == roles::kTitle ? Role::Heading : Role::Caption,
                                   label->name, label->caption, label->rect, label->visible,
                                   label->layer, placeOf(label->name)});
            }
        } else if (const auto* button = std::get_if<CommandButton>(&element)) {
            entries.push_back(
                {Role::Button, button->name, {}, {}, false, 0, placeOf(button->name)});
        }
    }
    for (const Reading& reading : readings) {
        entries.push_back({roleOf(reading.role), reading.id, reading.text, reading.box,
                           reading.shown, reading.layer, placeOf(reading.id)});
    }
    entries.push_back({Role::StatusLine, std::string(kStatusName), m_status, m_statusBox,
                       !m_status.empty(), 0, placeOf(kStatusName)});
    // Said, not read in order: after everything.
    entries.push_back({Role::Notice, std::string(kNoticeName), m_notice.value_or(std::string()),
                       Rect{}, m_notice.has_value(), 0, placeOf(kNoticeName)});
    return entries;
}

double SceneAccessibility::placeOf(std::string_view name) const {
    const auto it = std::find(m_order.begin(), m_order.end(), name);
    return it == m_order.end() ? std::numeric_limits<double>::infinity()
                               : static_cast<double>(it - m_order.begin());
}

std::vector<SceneAccessibility::Announcement> SceneAccessibility::sceneChanged(
    const std::vector<Reading>& readings) {
    // The same entries in the same order each time: the scene's elements and the core's readings
    // never change in number.
    std::vector<Entry> now = entries(readings);
    for (std::size_t i = 0; i < m_list.size() && i < now.size(); ++i) {
        m_list[i].now = std::move(now[i]);
    }
    std::vector<Announcement> announced;
    for (Item& item : m_list) {
        if (item.now.role != Role::Button && item.now.role != Role::Notice) {
            tell(item, announced);
        }
    }
    for (Item& item : m_list) {
        if (item.now.role == Role::Notice) {
            tellNotice(item, announced);
        }
    }
    m_noticePending = false;
    return announced;
}

void SceneAccessibility::tell(Item& item, std::vector<Announcement>& announced) {
    const Entry& now = item.now;
    Told& then = item.told;
    if (now.shown != then.shown) {
        // A screen reader keeps the names it has read (AT-SPI clients cache them until told
        // otherwise), so an entry renamed while hidden must be renamed before it reappears,
        // or the old text is read. Its place is always asked afresh.
        if (now.shown && then.text && *then.text != now.text) {
            send(item.id, QAccessible::NameChanged, announced);
        }
        send(item.id, now.shown ? QAccessible::ObjectShow : QAccessible::ObjectHide, announced);
    } else if (now.shown) {
        if (now.text != then.text) {
            send(item.id, QAccessible::NameChanged, announced);
        }
        if (now.box != then.box) {
            send(item.id, QAccessible::LocationChanged, announced);
        }
    }
    then.shown = now.shown;
    then.box = now.box;
    if (now.shown) {
        then.text = now.text;
    }
}

void SceneAccessibility::tellNotice(Item& item, std::vector<Announcement>& announced) {
    if (!m_noticePending) {
        return;
    }
    // Shown anew for every event, also one that says what the last said (Nochmal twice): a
    // screen reader speaks a notification as it shows.
    if (item.told.text && *item.told.text != item.now.text) {
        send(item.id, QAccessible::NameChanged, announced);
    }
    send(item.id, QAccessible::ObjectShow, announced);
    item.told = {true, item.now.text, item.now.box};
}

void SceneAccessibility::announce(const std::vector<std::string>& events) {
    if (events.empty()) {
        return;
    }
    // Events come one to a handler; should a late front end catch up over two, both are said.
    std::string text;
    for (const std::string& event : events) {
        text += (text.empty() ? "" : " ") + event;
    }
    m_notice = std::move(text);
    m_noticePending = true;
}

void SceneAccessibility::setStatus(const std::string& text, const Rect& twips) {
    m_status = text;
    m_statusBox = twips;
}

QAccessible::Id SceneAccessibility::labelId(std::string_view name) const {
    const auto it = std::find_if(m_list.begin(), m_list.end(),
                                 [&](const Item& i) { return i.now.name == name; });
    return it == m_list.end() ? 0 : it->id;
}

QAccessibleInterface* SceneAccessibility::shownInterface(const Item& item) const {
    if (item.now.role != Role::Button) {
        return item.now.shown ? QAccessible::accessibleInterface(item.id) : nullptr;
    }
    auto* button = m_window.findChild<QWidget*>(QString::fromStdString(item.now.name),
                                                Qt::FindDirectChildrenOnly);
    return button && !button->isHidden() ? QAccessible::queryAccessibleInterface(button) : nullptr;
}

std::vector<QAccessibleInterface*> SceneAccessibility::children() const {
    struct Child {
        double place;
        QAccessibleInterface* iface;
    };
    std::vector<Child> children;
    for (const Item& item : m_list) {
        if (QAccessibleInterface* iface = shownInterface(item)) {
            children.push_back({item.now.place, iface});
        }
    }
    std::ranges::stable_sort(children, {}, &Child::place);
    std::vector<QAccessibleInterface*> ordered;
    ordered.reserve(children.size());
    for (const Child& child : children) {
        ordered.push_back(child.iface);
    }
    // The glossary, while it stands over the scene, comes first: it covers what is painted.
    auto* glossary =
        m_window.findChild<QWidget*>(QLatin1String(kGlossaryName), Qt::FindDirectChildrenOnly);
    if (glossary && glossary->isVisible()) {
        ordered.insert(ordered.begin(), QAccessible::queryAccessibleInterface(glossary));
    }
    return ordered;
}

QAccessibleInterface* SceneAccessibility::childAt(const QPoint& screenPoint) const {
    // Buttons are child windows above everything painted.
    for (QAccessibleInterface* child : children()) {
        if (child->object() && child->rect().contains(screenPoint)) {
            return child;
        }
    }
    const Item* top = nullptr;
    for (const Item& item : m_list) {
        const Entry& entry = item.now;
        if (entry.role == Role::Button || !entry.shown ||
            !screenRect(entry.box).contains(screenPoint) || (top && top->now.layer > entry.layer)) {
            continue;
        }
        top = &item;
    }
    return top ? QAccessible::accessibleInterface(top->id) : nullptr;
}

QRect SceneAccessibility::screenRect(const Rect& twips) const {
    const QRect local = pixelRect(twips, m_scale, m_offset);
    return QRect(m_window.mapToGlobal(local.topLeft()), local.size());
}

}  // namespace u235
