#include "desktop/scene_accessibility.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <QWindow>

#include "animation/description.h"
#include "desktop/scene_painter.h"
#include "scene/roles.h"

namespace u235 {

namespace {

QHash<const QObject*, SceneAccessibility*>& servedWindows() {
    static QHash<const QObject*, SceneAccessibility*> windows;
    return windows;
}

// One painted label as a screen reader sees it: a static text named by its caption. It has no
// QObject of its own, so it lives in Qt's cache under a fixed id for as long as the window does,
// and a screen reader that holds it keeps a valid object across hiding and showing.
class LabelAccessible : public QAccessibleInterface {
public:
    LabelAccessible(const SceneAccessibility& owner, std::size_t index)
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
        return t == QAccessible::Name ? QString::fromStdString(label().caption) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return m_owner.screenRect(label().rect); }
    QAccessible::Role role() const override { return m_owner.role(m_index); }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !label().visible;
        return state;
    }

private:
    const Label& label() const { return m_owner.label(m_index); }

    const SceneAccessibility& m_owner;
    std::size_t m_index;
};

// The window: its children are the visible labels and the buttons, in reading order, instead of
// its child widgets alone. Should it be asked once its SceneAccessibility is gone (while the
// window is being destroyed), it falls back to the plain widget's answers.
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

// The labels that stand for what the core reads, as it reads them now.
void updateReadings(std::vector<Label>& labels, const std::vector<Reading>& readings) {
    for (std::size_t i = 0; i < labels.size() && i < readings.size(); ++i) {
        labels[i].caption = readings[i].text;
        labels[i].rect = readings[i].box;
        labels[i].visible = readings[i].shown;
        labels[i].layer = readings[i].layer;
    }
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

    for (const Element& element : m_scene.elements()) {
        const auto* label = std::get_if<Label>(&element);
        // A nuclide's labels are read as its one name.
        if (label && !isNuclideLabel(label->name)) {
            add(label,
                label->name == roles::kTitle ? QAccessible::Heading : QAccessible::StaticText);
        }
    }
    // Their number never changes, so the pointers to them hold.
    m_readings.resize(readings.size());
    for (std::size_t i = 0; i < readings.size(); ++i) {
        static constexpr std::array<QAccessible::Role, 3> kRoles = {
            QAccessible::Paragraph, QAccessible::Graphic, QAccessible::StaticText};
        m_readings[i].name = readings[i].id;
        add(&m_readings[i], kRoles.at(static_cast<std::size_t>(readings[i].role)));
    }
    updateReadings(m_readings, readings);
    m_status.name = kStatusName;
    m_status.visible = false;
    add(&m_status, QAccessible::StatusBar);
    // Said, not read in order: after everything.
    m_notice.name = kNoticeName;
    m_notice.visible = false;
    add(&m_notice, QAccessible::Notification);
    for (const Label* label : m_labels) {
        m_announced.push_back({label->visible,
                               label->visible ? std::optional(label->caption) : std::nullopt,
                               label->rect});
    }
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        // Qt's cache owns the interface from here on; the destructor hands it back for deletion.
        m_ids.push_back(QAccessible::registerAccessibleInterface(new LabelAccessible(*this, i)));
    }
    servedWindows().insert(&m_window, this);
}

void SceneAccessibility::add(const Label* label, QAccessible::Role role) {
    m_labels.push_back(label);
    m_roles.push_back(role);
    m_orders.push_back(placeOf(label->name));
}

double SceneAccessibility::placeOf(std::string_view name) const {
    const auto it = std::find(m_order.begin(), m_order.end(), name);
    return it == m_order.end() ? std::numeric_limits<double>::infinity()
                               : static_cast<double>(it - m_order.begin());
}

SceneAccessibility::~SceneAccessibility() {
    servedWindows().remove(&m_window);
    for (QAccessible::Id id : m_ids) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

SceneAccessibility* SceneAccessibility::of(const QObject* window) {
    return servedWindows().value(window, nullptr);
}

std::vector<SceneAccessibility::Announcement> SceneAccessibility::sceneChanged(
    const std::vector<Reading>& readings) {
    updateReadings(m_readings, readings);
    std::vector<Announcement> announced;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i] == &m_notice) {
            continue;
        }
        told(i, announced);
    }
    if (m_noticePending) {
        m_noticePending = false;
        // Shown anew for every event, also one that says what the last said (Nochmal twice):
        // a screen reader speaks a notification as it shows.
        const std::size_t i = m_labels.size() - 1;
        if (m_announced[i].caption && *m_announced[i].caption != m_notice.caption) {
            send(m_ids[i], QAccessible::NameChanged, announced);
        }
        send(m_ids[i], QAccessible::ObjectShow, announced);
        m_announced[i] = {true, m_notice.caption, m_notice.rect};
    }
    return announced;
}

void SceneAccessibility::told(std::size_t i, std::vector<Announcement>& announced) {
    const Label& now = *m_labels[i];
    Announced& then = m_announced[i];
    if (now.visible != then.visible) {
        // A screen reader keeps the names it has read (AT-SPI clients cache them until told
        // otherwise), so a label renamed while hidden must be renamed before it reappears,
        // or the old caption is read. Its place is always asked afresh.
        if (now.visible && then.caption && *then.caption != now.caption) {
            send(m_ids[i], QAccessible::NameChanged, announced);
        }
        send(m_ids[i], now.visible ? QAccessible::ObjectShow : QAccessible::ObjectHide, announced);
    } else if (now.visible) {
        if (now.caption != then.caption) {
            send(m_ids[i], QAccessible::NameChanged, announced);
        }
        if (now.rect != then.rect) {
            send(m_ids[i], QAccessible::LocationChanged, announced);
        }
    }
    then.visible = now.visible;
    then.rect = now.rect;
    if (now.visible) {
        then.caption = now.caption;
    }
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
    m_notice.caption = std::move(text);
    m_notice.visible = true;
    m_noticePending = true;
}

void SceneAccessibility::setStatus(const std::string& text, const Rect& twips) {
    m_status.caption = text;
    m_status.visible = !text.empty();
    m_status.rect = twips;
}

QAccessible::Id SceneAccessibility::labelId(std::string_view name) const {
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i]->name == name) {
            return m_ids[i];
        }
    }
    return 0;
}

std::vector<QAccessibleInterface*> SceneAccessibility::children() const {
    struct Child {
        double order;
        QAccessibleInterface* iface;
    };
    std::vector<Child> children;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (!m_labels[i]->visible) {
            continue;
        }
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(m_ids[i])) {
            children.push_back({m_orders[i], iface});
        }
    }
    for (const Element& element : m_scene.elements()) {
        const auto* model = std::get_if<CommandButton>(&element);
        if (!model) {
            continue;
        }
        auto* button = m_window.findChild<QWidget*>(QString::fromStdString(model->name),
                                                    Qt::FindDirectChildrenOnly);
        if (!button || button->isHidden()) {
            continue;
        }
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button)) {
            children.push_back({placeOf(model->name), iface});
        }
    }
    std::ranges::stable_sort(children, {}, &Child::order);
    std::vector<QAccessibleInterface*> ordered;
    ordered.reserve(children.size());
    for (const Child& child : children) {
        ordered.push_back(child.iface);
    }
    return ordered;
}

QAccessibleInterface* SceneAccessibility::childAt(const QPoint& screenPoint) const {
    const std::vector<QAccessibleInterface*> children = this->children();
    // Buttons are child windows above everything painted.
    for (QAccessibleInterface* child : children) {
        if (child->object() && child->rect().contains(screenPoint)) {
            return child;
        }
    }
    const Label* top = nullptr;
    QAccessibleInterface* topChild = nullptr;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const Label& label = *m_labels[i];
        if (!label.visible || !screenRect(label.rect).contains(screenPoint) ||
            (top && top->layer > label.layer)) {
            continue;
        }
        top = &label;
        topChild = QAccessible::accessibleInterface(m_ids[i]);
    }
    return topChild;
}

QRect SceneAccessibility::screenRect(const Rect& twips) const {
    const QRect local = pixelRect(twips, m_scale, m_offset);
    return QRect(m_window.mapToGlobal(local.topLeft()), local.size());
}

}  // namespace u235
