// What a screen reader finds in the window and is told when the scene changes, read through Qt's
// accessibility interfaces on the offscreen platform; and the focused button's frame.
#include "desktop/scene_accessibility.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include "animation/description.h"
#include "desktop/form_window.h"
#include "language/language.h"
#include "scene/roles.h"
#include "scene/scene.h"

// Stands in the global namespace because GoogleTest finds PrintTo by argument-dependent lookup,
// which searches the namespace of the printed type, and QString lives there. Inside u235 it would
// not be found.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace u235 {

// The stream goes back to decimal after the event type; std::hex sticks, and later numbers in the
// same failure message would otherwise print in hex.
void PrintTo(const SceneAccessibility::Announcement& a, std::ostream* os) {
    *os << "{id " << a.id << ", event 0x" << std::hex << a.type << std::dec << "}";
}

namespace {

// The name must be that of a label in the scene, since the result of find is used without a check.
// For a name that may be a reading's instead, nameOf does the lookup.
QString caption(const Scene& scene, ElementName name) {
    return QString::fromStdString(scene.find<Label>(name)->caption);
}

// What the core reads of a scene beyond its labels, by the reading's id.
QString readingOf(const Scene& scene, std::string_view id) {
    // The readings are worked out afresh from the scene as it stands at the call, so the result
    // follows each change a test has made before.
    for (const Reading& reading : readingsOf(scene)) {
        if (reading.id == id) {
            return QString::fromStdString(reading.text);
        }
    }
    // ADD_FAILURE records the failure and goes on, which a function with a return value needs:
    // FAIL contains a plain return and would not compile here.
    ADD_FAILURE() << "no reading " << id;
    return {};
}

// What a label or a reading of that name reads now.
QString nameOf(const Scene& scene, std::string_view name) {
    // Labels are tried first, and a name that no label bears falls through to the readings. So one
    // column of expected names can hold both kinds, and a name that is neither fails in readingOf.
    const auto* label = scene.find<Label>(name);
    return label ? QString::fromStdString(label->caption) : readingOf(scene, name);
}

// The mass number must stay first: the rename test below gives new captions to entry 0 alone,
// while it shows and hides all three.
constexpr std::array<ElementName, 3> kNucleusLabels = {
    roles::kNucleusMassNumber, roles::kNucleusSymbol, roles::kNucleusAtomicNumber};

// Role and name copied out at one moment. Lists of these compare as plain values and keep what was
// read, even when the interface reads differently later.
struct Child {
    QAccessible::Role role;
    QString name;
    friend bool operator==(const Child&, const Child&) = default;
};

// The role is a plain enum and prints as its number, to be looked up in QAccessible::Role.
void PrintTo(const Child& c, std::ostream* os) {
    *os << "{" << c.role << ", \"" << c.name.toStdString() << "\"}";
}

// Collects the children in index order, which is the order the tests compare. Each index below
// childCount must yield an interface, as the pointer is used at once.
std::vector<Child> childrenOf(QAccessibleInterface* window) {
    std::vector<Child> children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        children.push_back({child->role(), child->text(QAccessible::Name)});
    }
    return children;
}

// Adds to what the first picture already shows; elements not in the list stay as makeScene made
// them. The names may be those of pictures too, since Visible is set by name. A refused change is
// reported with its element and the rest are still applied.
Scene sceneShowing(std::initializer_list<ElementName> labels) {
    Scene scene = makeScene();
    for (const ElementName name : labels) {
        EXPECT_EQ(scene.set(name, Property::Visible, Boolean::True), Status::Ok) << name;
    }
    return scene;
}

// Qt hands events to an update handler only while a platform accessibility bridge is active,
// and the offscreen platform has none: what was announced is read from sceneChanged().
class SceneAccessibilityTest : public ::testing::Test {
protected:
    // The burst picture is a single pixel, enough because these tests read roles, names and
    // rectangles and no picture content. The window is moved away from the screen's corner so that
    // a rectangle in window coordinates differs from the right one in screen coordinates.
    std::unique_ptr<FormWindow> makeWindow(Scene scene) {
        auto window =
            std::make_unique<FormWindow>(std::move(scene), QImage(1, 1, QImage::Format_RGB32));
        window->move(100, 50);
        window->show();
        return window;
    }

    // The real window, shown, on a virtual clock that reads `now`.
    static std::unique_ptr<FormWindow> clockedWindow(const std::int64_t& now) {
        // The clock keeps a reference to the caller's variable, so that variable must outlive the
        // window. The tests declare it before the window, which makes it the later one to be
        // destroyed. Time stands still until a test assigns a new value.
        auto window = std::make_unique<FormWindow>(makeScene(), QImage(1, 1, QImage::Format_RGB32),
                                                   [&now] { return now; });
        window->show();
        return window;
    }

    // Qt creates the interface on the first request and keeps it in its own cache, so callers must
    // not delete it. A missing interface only records a failure here and null is returned; a
    // caller that wants to stop must assert for itself.
    static QAccessibleInterface* accessible(QObject* object) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(iface, nullptr);
        return iface;
    }
};

TEST_F(SceneAccessibilityTest, FirstPictureReadsTitleSummaryNuclideTextAndButtonsInOrder) {
    // A second scene from the same table supplies the expected captions, since the window takes
    // its own scene by move.
    const Scene table = makeScene();
    auto window = makeWindow(makeScene());
    QAccessibleInterface* form = accessible(window.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->role(), QAccessible::Window);
    EXPECT_EQ(form->text(QAccessible::Name), QStringLiteral("Die Grundlagen des Zerfalls"));

    // Hidden labels (the fragments' symbols, the closing text, the phase-2 text) and the hidden
    // picture are not there at all; the nucleus's three labels are one name.
    const std::vector<Child> expected = {
        {QAccessible::Heading, caption(table, roles::kTitle)},
        {QAccessible::Paragraph, QString::fromStdString(summaryOf(table))},
        {QAccessible::StaticText, QStringLiteral("Uran-235: Massenzahl 235, Ordnungszahl 92")},
        {QAccessible::StaticText, caption(table, roles::kPhase1Text)},
        {QAccessible::Button, QStringLiteral("Start")},
        {QAccessible::Button, QStringLiteral("Ende")},
    };
    // Whole lists are compared, so an extra child, a missing one and a swapped pair fail alike.
    EXPECT_EQ(childrenOf(form), expected);
}

TEST_F(SceneAccessibilityTest, EverythingShownReadsInTabIndexOrderNotInTableOrder) {
    // Nine elements are made visible, but the six children of the first picture grow by five, to
    // eleven: each fragment's three labels fold into one name, and the picture, the phase-2 text
    // and the closing text add one each.
    Scene scene = sceneShowing({roles::kUpperFragmentMassNumber, roles::kUpperFragmentSymbol,
                                roles::kUpperFragmentAtomicNumber, roles::kLowerFragmentMassNumber,
                                roles::kLowerFragmentAtomicNumber, roles::kLowerFragmentSymbol,
                                roles::kClosingText, roles::kPhase2Text, roles::kBurstPicture});
    // Copied before the move below, because the expected texts are still read from it once the
    // window has taken the original.
    const Scene shown = scene;
    auto window = makeWindow(std::move(scene));
    QAccessibleInterface* form = accessible(window.get());

    const std::vector<Child> expected = {
        {QAccessible::Heading, caption(shown, roles::kTitle)},
        {QAccessible::Paragraph, readingOf(shown, "Summary")},
        {QAccessible::Graphic, readingOf(shown, "Picture")},
        {QAccessible::StaticText, caption(shown, roles::kPhase2Text)},
        {QAccessible::StaticText, QStringLiteral("Uran-235: Massenzahl 235, Ordnungszahl 92")},
        {QAccessible::StaticText, caption(shown, roles::kPhase1Text)},
        {QAccessible::StaticText, QStringLiteral("Krypton-89: Massenzahl 89, Ordnungszahl 36")},
        {QAccessible::StaticText, QStringLiteral("Barium-144: Massenzahl 144, Ordnungszahl 56")},
        {QAccessible::StaticText, caption(shown, roles::kClosingText)},
        {QAccessible::Button, QStringLiteral("Start")},
        {QAccessible::Button, QStringLiteral("Ende")},
    };
    EXPECT_EQ(childrenOf(form), expected);
}

TEST_F(SceneAccessibilityTest, ChildrenKnowTheirPlaceTheirParentAndTheirScreenRectangle) {
    auto window = makeWindow(makeScene());
    QAccessibleInterface* form = accessible(window.get());
    // geometry() leaves out the window frame, so this is the screen position of the client area's
    // corner, from which the children's rectangles are counted.
    const QPoint origin = window->geometry().topLeft();

    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface* child = form->child(i);
        // child and indexOfChild must be inverses of each other, or a reader that steps from a
        // child to its neighbour would land in the wrong place.
        EXPECT_EQ(form->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), form);
        EXPECT_FALSE(child->state().invisible) << i;
    }
    // One past the end and a negative index both give null, not a neighbour.
    EXPECT_EQ(form->child(form->childCount()), nullptr);
    EXPECT_EQ(form->child(-1), nullptr);

    // The phase-1 text: Left 480, Top 3720, Width 3855, Height 975 twips at 15 twips a pixel.
    QAccessibleInterface* text = form->child(3);
    // Divided by 15 the twips give 32, 248, 257 and 65. With the window's corner at 100, 50 the
    // text therefore starts at 132, 298 on the screen. Index 3 is this text because title, summary
    // and nucleus come before it.
    EXPECT_EQ(text->rect(), QRect(origin + QPoint(32, 248), QSize(257, 65)));
    EXPECT_EQ(text->window(), window->windowHandle());
    EXPECT_EQ(text->childCount(), 0);

    // The nucleus reads as one name over its three labels (from 336, 320 to 393, 361); the
    // button lies above all; where nothing else is, the summary describes the scene.
    const QString nucleus = QStringLiteral("Uran-235: Massenzahl 235, Ordnungszahl 92");
    const QString summary = QString::fromStdString(summaryOf(window->scene()));
    // Points in pixels from the client area's corner. The point 40, 260, for one, lies in the
    // phase-1 text, which covers 32 to 289 across and 248 to 313 down.
    const struct {
        QPoint at;
        QString name;
    } hits[] = {
        {{340, 322}, nucleus},
        {{370, 335}, nucleus},
        {{100, 650}, QStringLiteral("Start")},
        {{40, 260}, caption(window->scene(), roles::kPhase1Text)},
        {{900, 700}, summary},
        // The upper fragment's mass number (hidden) would lie here.
        {{430, 75}, summary},
    };
    for (const auto& hit : hits) {
        // childAt takes screen coordinates, so the window's corner is added to each point.
        QAccessibleInterface* found =
            form->childAt(origin.x() + hit.at.x(), origin.y() + hit.at.y());
        // Asserted, since the next line uses the pointer; a miss ends the test with the name that
        // was looked for.
        ASSERT_NE(found, nullptr) << hit.name.toStdString();
        EXPECT_EQ(found->text(QAccessible::Name), hit.name);
    }
    // The summary answers for empty places inside the window only; beyond its edge there is no
    // child at all.
    EXPECT_EQ(form->childAt(origin.x() + 1200, origin.y() + 900), nullptr) << "off the window";
}

// A handler's changes to the labels, and what a screen reader must be told of them afterwards.
struct Change {
    // Also the suffix of the test's name, through the generator at the end of the suite: letters,
    // digits and underscores only, and different for each case.
    const char* what;
    // Applied from first to last, so a later entry can undo an earlier one.
    std::vector<std::tuple<ElementName, Property, Value>> changes;
    // The order counts, as the announcements are compared as a list. The names are views and must
    // refer to text that lives as long as the parameters, as string literals do.
    std::vector<std::pair<QAccessible::Event, std::string_view>> told;  // a label or reading
};

// Without this GoogleTest would print the parameter as raw bytes in its listings and failure
// messages.
void PrintTo(const Change& change, std::ostream* os) {
    *os << change.what;
}

class AnnouncementTest : public SceneAccessibilityTest,
                         public ::testing::WithParamInterface<Change> {};

TEST_P(AnnouncementTest, IsToldOnceTheHandlerIsDone) {
    // A window of our own whose scene the test changes as a handler would; FormWindow keeps its
    // scene to itself.
    Scene scene = makeScene();
    QWidget window;
    // The readings given here are what the first sceneChanged compares with. Labels are read from
    // the scene itself, by reference, so the scene must outlive this object; being declared last,
    // it is destroyed first.
    SceneAccessibility accessibility(window, scene, readingsOf(scene));
    window.show();

    // The whole batch is applied before the single question below, so what is told is the net
    // difference. A refused change ends the test, as the expectations would no longer mean
    // anything.
    for (const auto& [name, property, value] : GetParam().changes) {
        ASSERT_EQ(scene.set(name, property, value), Status::Ok) << name;
    }
    std::vector<SceneAccessibility::Announcement> expected;
    for (const auto& [type, name] : GetParam().told) {
        // labelId turns a label's or a reading's name into the id of its accessible object, so the
        // expectations can be written with names.
        expected.push_back({accessibility.labelId(name), type});
    }
    const auto told = accessibility.sceneChanged(readingsOf(scene));
    EXPECT_EQ(told, expected);
    // The event's object already reads as the label, or the core, reads now.
    for (std::size_t i = 0; i < told.size() && i < expected.size(); ++i) {
        // The index stays below both sizes because the comparison above does not stop the test,
        // and the lists may differ in length.
        const std::string_view name = GetParam().told[i].second;
        // The object is fetched by the announced id alone, the way a receiver of the event gets
        // from the id to the text.
        EXPECT_EQ(QAccessible::accessibleInterface(told[i].id)->text(QAccessible::Name),
                  nameOf(scene, name));
    }
    // Told once: a second look without a change says nothing.
    EXPECT_TRUE(accessibility.sceneChanged(readingsOf(scene)).empty());
}

// One visible label of a fragment's three is enough for the fragment to be shown, as the symbol
// alone does in the second case. Moving or renaming a nuclide's label is told of the nuclide,
// since such a label has no object of its own. For one object a new name comes before a new place.
// A label and a reading changed together give the label's event first, whatever order the changes
// were made in.
INSTANTIATE_TEST_SUITE_P(
    Labels, AnnouncementTest,
    ::testing::Values(
        // In the labels' table order, as they are compared, then the readings: the summary,
        // the picture, the nuclides.
        Change{"phase_two_text_replaces_the_first",
               {{roles::kPhase1Text, Property::Visible, Boolean::False},
                {roles::kPhase2Text, Property::Visible, Boolean::True}},
               {{QAccessible::ObjectHide, roles::kPhase1Text},
                {QAccessible::ObjectShow, roles::kPhase2Text}}},
        Change{"closing_text_and_a_nuclide_appear",
               {{roles::kClosingText, Property::Visible, Boolean::True},
                {roles::kUpperFragmentSymbol, Property::Visible, Boolean::True}},
               {{QAccessible::ObjectShow, roles::kClosingText},
                {QAccessible::NameChanged, "Summary"},
                {QAccessible::ObjectShow, "UpperFragment"}}},
        Change{"a_mass_number_changes",
               {{roles::kNucleusMassNumber, Property::Caption, std::string("236")}},
               {{QAccessible::NameChanged, "Summary"}, {QAccessible::NameChanged, "Nucleus"}}},
        // Never shown before, so no screen reader has read it yet.
        Change{"a_nuclide_shown_with_a_new_mass_is_shown_once",
               {{roles::kUpperFragmentMassNumber, Property::Caption, std::string("90")},
                {roles::kUpperFragmentMassNumber, Property::Visible, Boolean::True}},
               {{QAccessible::ObjectShow, "UpperFragment"}}},
        Change{"a_hidden_nuclide_changes_silently",
               {{roles::kUpperFragmentMassNumber, Property::Caption, std::string("90")}},
               {}},
        Change{"a_nuclides_label_moves",
               {{roles::kNucleusSymbol, Property::Left, 4600.0f}},
               {{QAccessible::LocationChanged, "Nucleus"}}},
        Change{"the_picture_appears",
               {{roles::kBurstPicture, Property::Visible, Boolean::True}},
               {{QAccessible::NameChanged, "Summary"}, {QAccessible::ObjectShow, "Picture"}}},
        Change{"a_nuclide_moves_and_is_renamed",
               {{roles::kNucleusMassNumber, Property::Top, 4680.0f},
                {roles::kNucleusMassNumber, Property::Caption, std::string("236")}},
               {{QAccessible::NameChanged, "Summary"},
                {QAccessible::NameChanged, "Nucleus"},
                {QAccessible::LocationChanged, "Nucleus"}}},
        Change{"a_text_shown_and_hidden_within_one_handler_is_never_told",
               {{roles::kPhase2Text, Property::Visible, Boolean::True},
                {roles::kPhase2Text, Property::Visible, Boolean::False}},
               {}},
        Change{"values_set_to_what_they_were",
               {{roles::kTitle, Property::Visible, Boolean::True},
                {roles::kNucleusMassNumber, Property::Caption, std::string("235")}},
               {}}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.what; });

// A screen reader keeps the name it read of an object while the object is hidden. Renamed
// meanwhile, it is renamed before it is shown again, as the nucleus is: Uran-236 when it bursts,
// Uran-235 at the next Start. Renamed and back again while hidden, it is just shown.
TEST_F(SceneAccessibilityTest, ANuclideRenamedWhileHiddenIsRenamedBeforeItReappears) {
    Scene scene = makeScene();
    QWidget window;
    SceneAccessibility accessibility(window, scene, readingsOf(scene));
    window.show();
    // Taken once and used for all steps, so the nucleus has to keep this id while it is hidden and
    // shown again.
    const QAccessible::Id nucleus = accessibility.labelId("Nucleus");
    // Zero is the answer for a name without an object of its own, as the next check shows for the
    // mass number.
    ASSERT_NE(nucleus, 0U);
    EXPECT_EQ(accessibility.labelId(roles::kNucleusMassNumber), 0U)
        << "read only as part of the nucleus";

    // The steps share one scene and build on each other, so their order matters. The name is
    // compared with the one last told, not the one last held: at the next Start 236 was told and
    // 235 is there, hence a rename and then the show. In the final step 235 was told and 235 is
    // back, so the detour over 236 leaves only the show.
    const struct {
        const char* what;
        std::vector<std::pair<Property, Value>> changes;
        std::vector<QAccessible::Event> told;
    } steps[] = {
        {"captured", {{Property::Caption, std::string("236")}}, {QAccessible::NameChanged}},
        {"burst", {{Property::Visible, Boolean::False}}, {QAccessible::ObjectHide}},
        {"renamed while hidden", {{Property::Caption, std::string("235")}}, {}},
        {"next Start",
         {{Property::Visible, Boolean::True}},
         {QAccessible::NameChanged, QAccessible::ObjectShow}},
        {"hidden again", {{Property::Visible, Boolean::False}}, {QAccessible::ObjectHide}},
        {"renamed and back while hidden",
         {{Property::Caption, std::string("236")}, {Property::Caption, std::string("235")}},
         {}},
        {"shown as last read", {{Property::Visible, Boolean::True}}, {QAccessible::ObjectShow}},
    };
    for (const auto& step : steps) {
        for (const auto& [property, value] : step.changes) {
            // The nucleus shows and hides whole; its mass number changes.
            for (const ElementName label : kNucleusLabels) {
                if (property == Property::Visible || label == kNucleusLabels[0]) {
                    ASSERT_EQ(scene.set(label, property, value), Status::Ok) << step.what;
                }
            }
        }
        std::vector<SceneAccessibility::Announcement> expected;
        for (QAccessible::Event type : step.told) {
            expected.push_back({nucleus, type});
        }
        std::vector<SceneAccessibility::Announcement> aboutTheNucleus;
        // Called in steps that expect nothing as well, because each call also sets what the next
        // one compares with. The summary may be renamed along with the nucleus, so events of other
        // objects are dropped; the nucleus's own keep their order.
        for (const auto& told : accessibility.sceneChanged(readingsOf(scene))) {
            if (told.id == nucleus) {
                aboutTheNucleus.push_back(told);
            }
        }
        EXPECT_EQ(aboutTheNucleus, expected) << step.what;
    }
}

TEST_F(SceneAccessibilityTest, ALabelKeepsItsIdentityWhileHiddenAndShownAndGoesWithTheWindow) {
    Scene scene = makeScene();
    // Both are held by pointer so that the test can end them one at a time: first the
    // accessibility, then the window it describes.
    auto window = std::make_unique<QWidget>();
    auto accessibility = std::make_unique<SceneAccessibility>(*window, scene, readingsOf(scene));
    QAccessibleInterface* form = accessible(window.get());
    const QString text = caption(scene, roles::kPhase1Text);
    ASSERT_EQ(form->child(3)->text(QAccessible::Name), text);
    const QAccessible::Id id = QAccessible::uniqueId(form->child(3));
    // Qt's id for the child and the one looked up by name must be the same, or announcements would
    // point at a different object than the tree shows.
    ASSERT_EQ(id, accessibility->labelId(roles::kPhase1Text));

    ASSERT_EQ(scene.set(roles::kPhase1Text, Property::Visible, Boolean::False), Status::Ok);
    // The announcements themselves are ignored here; the tree after the change is what is looked
    // at.
    accessibility->sceneChanged(readingsOf(scene));
    EXPECT_EQ(form->child(3), nullptr) << "the last child went; this window has no buttons";
    // A hidden label leaves the tree but still answers to its id, so whoever kept the id can ask
    // and is told that it is invisible.
    QAccessibleInterface* hidden = QAccessible::accessibleInterface(id);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->state().invisible);
    EXPECT_EQ(form->indexOfChild(hidden), -1);

    ASSERT_EQ(scene.set(roles::kPhase1Text, Property::Visible, Boolean::True), Status::Ok);
    accessibility->sceneChanged(readingsOf(scene));
    EXPECT_EQ(QAccessible::uniqueId(form->child(3)), id);
    // This pointer was fetched while the label was hidden; that it now reports visible shows that
    // the same object came back, not a new one under the old id.
    EXPECT_FALSE(hidden->state().invisible);

    accessibility.reset();
    // The labels' objects end with the accessibility and their ids lead nowhere, so the pointer to
    // the hidden label must not be used from here on.
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    // The window stays readable as a plain widget until it goes too.
    EXPECT_EQ(form->childCount(), 0);
    window.reset();
}

TEST_F(SceneAccessibilityTest, AButtonWithANewCaptionReadsItInItsPlace) {
    auto window = makeWindow(makeScene());
    QAccessibleInterface* form = accessible(window.get());
    // Set on the widget directly, with no sceneChanged afterwards: a button's name comes from the
    // button itself, not from a comparison of scenes.
    window->button(ButtonId::Command1)->setText(QStringLiteral("Nochmal"));
    // The two buttons are the last children as long as neither a status line nor a notification
    // shows, so Command1 is the last but one.
    QAccessibleInterface* button = form->child(form->childCount() - 2);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Nochmal"));
    EXPECT_EQ(button->object(), window->button(ButtonId::Command1));
}

// The teacher's status line is read after everything else, as a status bar, and told once when it
// appears, changes and goes.
TEST_F(SceneAccessibilityTest, TheStatusLineIsAStatusBarReadLastAndToldWhenItChanges) {
    Scene scene = makeScene();
    QWidget window;
    SceneAccessibility accessibility(window, scene, readingsOf(scene));
    window.show();
    QAccessibleInterface* form = accessible(&window);
    // Counted while there is no status line. The same number is then the index at which the line
    // must appear, after all the others.
    const int plain = form->childCount();
    // The id exists before the line has ever been shown, so it can be looked up once and used in
    // each step.
    const QAccessible::Id status = accessibility.labelId(SceneAccessibility::kStatusName);
    ASSERT_NE(status, 0u);
    const Rect box{120, 10980, 7200, 300};

    // What is told depends on the step before: the same text again tells nothing, a different one
    // is a rename of a line already there, and an empty text takes the line away.
    const struct {
        const char* text;
        std::vector<QAccessible::Event> told;
    } steps[] = {
        {"Angehalten – P: weiter, →: ein Schritt", {QAccessible::ObjectShow}},
        {"Angehalten – P: weiter, →: ein Schritt", {}},
        {"Angehalten (Zeitlupe: 1/2) – P: weiter, →: ein Schritt", {QAccessible::NameChanged}},
        {"", {QAccessible::ObjectHide}},
    };
    for (const auto& step : steps) {
        // setStatus only notes the text; the events come from the next sceneChanged. The scene
        // does not change in this test, so whatever is told is about the status line.
        accessibility.setStatus(step.text, box);
        std::vector<SceneAccessibility::Announcement> expected;
        for (QAccessible::Event type : step.told) {
            expected.push_back({status, type});
        }
        EXPECT_EQ(accessibility.sceneChanged(readingsOf(scene)), expected) << step.text;
        if (*step.text) {
            // Asserted, because the child at this index is used right below.
            ASSERT_EQ(form->childCount(), plain + 1) << step.text;
            const Child last{form->child(plain)->role(),
                             form->child(plain)->text(QAccessible::Name)};
            // The extra parentheses keep the comma between the braces from splitting the macro's
            // arguments. The text goes through fromUtf8 because the literals contain characters
            // beyond ASCII.
            EXPECT_EQ(last, (Child{QAccessible::StatusBar, QString::fromUtf8(step.text)}));
        } else {
            EXPECT_EQ(form->childCount(), plain);
        }
    }
}

// What just happened is a notification read after everything else, shown anew for each event
// (a screen reader speaks a notification as it shows), renamed first when it says something new.
TEST_F(SceneAccessibilityTest, EachEventShowsTheNotificationOnceAfterTheScenesChanges) {
    Scene scene = makeScene();
    QWidget window;
    SceneAccessibility accessibility(window, scene, readingsOf(scene));
    window.show();
    QAccessibleInterface* form = accessible(&window);
    const int plain = form->childCount();
    const QAccessible::Id notice = accessibility.labelId(SceneAccessibility::kNoticeName);
    ASSERT_NE(notice, 0U);

    // The first event is shown without a rename, as nothing was read under this object before. An
    // empty list leaves the notification in place with its old text and tells nothing, while the
    // same text sent again is shown again. Several events in one call become one text joined by a
    // space, so there is a single rename and a single show.
    const struct {
        const char* what;
        std::vector<std::string> events;
        std::vector<QAccessible::Event> told;
        const char* reads;
    } steps[] = {
        {"no event yet", {}, {}, nullptr},
        {"the first", {"Start: eins."}, {QAccessible::ObjectShow}, "Start: eins."},
        {"a plain tick", {}, {}, "Start: eins."},
        {"the same again (Nochmal)", {"Start: eins."}, {QAccessible::ObjectShow}, "Start: eins."},
        {"another", {"Zwei."}, {QAccessible::NameChanged, QAccessible::ObjectShow}, "Zwei."},
        {"two at once",
         {"Drei.", "Vier."},
         {QAccessible::NameChanged, QAccessible::ObjectShow},
         "Drei. Vier."},
    };
    for (const auto& step : steps) {
        accessibility.announce(step.events);
        std::vector<SceneAccessibility::Announcement> expected;
        for (QAccessible::Event type : step.told) {
            expected.push_back({notice, type});
        }
        EXPECT_EQ(accessibility.sceneChanged(readingsOf(scene)), expected) << step.what;
        // Null stands for no notification yet: the tree must then still be as long as at the
        // beginning.
        if (!step.reads) {
            EXPECT_EQ(form->childCount(), plain) << step.what;
            continue;
        }
        ASSERT_EQ(form->childCount(), plain + 1) << step.what;
        QAccessibleInterface* last = form->child(plain);
        EXPECT_EQ((Child{last->role(), last->text(QAccessible::Name)}),
                  (Child{QAccessible::Notification, QString::fromUtf8(step.reads)}))
            << step.what;
    }
}

// A whole run in the real window on a virtual clock: what is read at each phase and what the
// notification says, each event once. The window takes no focus for it.
TEST_F(SceneAccessibilityTest, AWholeRunReadsEachPhaseAndTellsEachEventOnce) {
    std::int64_t now = 0;
    const auto window = clockedWindow(now);
    SceneAccessibility* accessibility = SceneAccessibility::of(window.get());
    ASSERT_NE(accessibility, nullptr);
    QAccessibleInterface* form = accessible(window.get());
    const QAccessible::Id noticeId = accessibility->labelId(SceneAccessibility::kNoticeName);
    // Gives an empty text while the notification is hidden, which equals the default value of
    // lastNotice. So the checks before the first event need no special case.
    const auto notice = [&] {
        QAccessibleInterface* iface = QAccessible::accessibleInterface(noticeId);
        return iface->state().invisible ? QString() : iface->text(QAccessible::Name);
    };
    // The run's moments: the Start, the capture, the burst, the rest (milliseconds on time).
    const struct {
        // Points on the virtual clock. The first has to be 0, as that value selects the click on
        // the button further down; the others are reached by waking.
        std::int64_t at;
        std::vector<QAccessible::Role> reads;
        const char* says;  // a word of the event just told
        // Nuclides that must be among the children. None is listed for the burst, where the single
        // static text left is the running text; in the last moment two of the three static texts
        // are the fragments.
        std::vector<const char*> names;
    } moments[] = {
        {0,
         {QAccessible::Heading, QAccessible::Paragraph, QAccessible::StaticText,
          QAccessible::StaticText, QAccessible::Button, QAccessible::Button,
          QAccessible::Notification},
         "Start",
         {"Uran-235: Massenzahl 235, Ordnungszahl 92"}},
        {2800,
         {QAccessible::Heading, QAccessible::Paragraph, QAccessible::StaticText,
          QAccessible::StaticText, QAccessible::Button, QAccessible::Button,
          QAccessible::Notification},
         "Uran-236",
         {"Uran-236: Massenzahl 236, Ordnungszahl 92"}},
        {8800,
         {QAccessible::Heading, QAccessible::Paragraph, QAccessible::Graphic,
          QAccessible::StaticText, QAccessible::Button, QAccessible::Button,
          QAccessible::Notification},
         "zerplatzt",
         {}},
        {11050,
         {QAccessible::Heading, QAccessible::Paragraph, QAccessible::Graphic,
          QAccessible::StaticText, QAccessible::StaticText, QAccessible::StaticText,
          QAccessible::Button, QAccessible::Button, QAccessible::Notification},
         "Krypton-89",
         {"Krypton-89: Massenzahl 89, Ordnungszahl 36",
          "Barium-144: Massenzahl 144, Ordnungszahl 56"}},
    };
    // Taken before the Start. It may even be null, as the test only asks that it stays the same;
    // click() works the button without giving it the focus.
    QWidget* focused = QApplication::focusWidget();
    QString lastNotice;
    for (const auto& moment : moments) {
        // Adds the moment's time to each failure message, which would not otherwise tell the
        // rounds of this loop apart.
        SCOPED_TRACE(moment.at);
        // Every tick before the moment, on time; none of them tells anything new.
        while (window->session().wakeAt() && *window->session().wakeAt() < moment.at) {
            now = *window->session().wakeAt();
            window->wake();
            EXPECT_EQ(notice(), lastNotice) << "at " << now;
        }
        now = moment.at;
        if (moment.at == 0) {
            window->button(ButtonId::Command1)->click();
        } else {
            window->wake();
        }
        const std::vector<Child> children = childrenOf(form);
        std::vector<QAccessible::Role> roles;
        roles.reserve(children.size());
        for (const Child& child : children) {
            roles.push_back(child.role);
        }
        EXPECT_EQ(roles, moment.reads);
        // Index 1 is the summary paragraph in each of the four lists, and it has to match the
        // session's own text at that time.
        EXPECT_EQ(children[1].name, QString::fromStdString(window->session().summary()));
        for (const char* name : moment.names) {
            // Found by role and name together, so the same words in the summary or the
            // notification do not count.
            EXPECT_NE(std::ranges::find(children,
                                        Child{QAccessible::StaticText, QString::fromUtf8(name)}),
                      children.end())
                << name;
        }
        // Two checks: the text differs from the last one, so something new was told, and it
        // contains the word that belongs to this event.
        EXPECT_NE(notice(), lastNotice) << "a new event";
        EXPECT_TRUE(notice().contains(QString::fromUtf8(moment.says))) << notice().toStdString();
        lastNotice = notice();
        EXPECT_EQ(QApplication::focusWidget(), focused) << "no focus moved";
    }
    // With the last moment over, no further tick is due, so the run ends by itself.
    EXPECT_FALSE(window->session().wakeAt().has_value()) << "at rest";
}

// L in the middle of a run: the window's name, every label, reading and button read in the new
// language at once, and the notification tells the new summary, once.
TEST_F(SceneAccessibilityTest, LReadsEverythingInTheNextLanguageAndTellsTheSummaryOnce) {
    std::int64_t now = 0;
    const auto window = clockedWindow(now);
    SceneAccessibility* accessibility = SceneAccessibility::of(window.get());
    ASSERT_NE(accessibility, nullptr);
    QAccessibleInterface* form = accessible(window.get());
    // One pointer serves the whole test, since the notification's object stays the same while its
    // text changes.
    QAccessibleInterface* notice =
        QAccessible::accessibleInterface(accessibility->labelId(SceneAccessibility::kNoticeName));
    window->button(ButtonId::Command1)->click();
    // Inclusive here, so that the tick due at 2800 has run and the capture has happened: the
    // nucleus is already 236 when the language changes.
    while (window->session().wakeAt() && *window->session().wakeAt() <= 2800) {
        now = *window->session().wakeAt();
        window->wake();
    }
    // Read before the key press, so that the English title afterwards is known to be a change.
    ASSERT_EQ(form->text(QAccessible::Name), QStringLiteral("Die Grundlagen des Zerfalls"));

    // Sent straight to the window and handled before sendEvent returns. The checks below need no
    // event loop, and the test does not depend on which window is active.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    QApplication::sendEvent(window.get(), &press);

    EXPECT_EQ(window->session().language(), Language::named("en"));
    EXPECT_EQ(form->text(QAccessible::Name), QStringLiteral("The Basics of Nuclear Fission"));
    const std::vector<Child> children = childrenOf(form);
    const QString summary = QString::fromStdString(window->session().summary());
    EXPECT_TRUE(summary.startsWith(QStringLiteral("The nucleus has captured")))
        << summary.toStdString();
    const std::vector<Child> expected = {
        {QAccessible::Heading,
         QStringLiteral("The process of Nuklitrese by neutron capture in uranium-235")},
        {QAccessible::Paragraph, summary},
        {QAccessible::StaticText,
         QString::fromStdString(
             window->session().scene().find<Label>(roles::kPhase2Text)->caption)},
        {QAccessible::StaticText, QStringLiteral("uranium-236: mass number 236, atomic number 92")},
        {QAccessible::Button, QStringLiteral("Again")},
        {QAccessible::Button, QStringLiteral("Quit")},
        {QAccessible::Notification, summary},
    };
    EXPECT_EQ(children, expected);
    // The expected phase-2 text above comes from the session's own scene and would match in either
    // language; this check is the one that rules out German. The search is case-sensitive, so a
    // lower-case uranium passes.
    EXPECT_FALSE(children[2].name.contains(QStringLiteral("Uran")))
        << "the phase-2 text in English";

    // Told once: the run's next ticks tell nothing new until its next event.
    const QString told = notice->text(QAccessible::Name);
    // Stops short of the burst, and the assertion ends the loop at the first tick that speaks,
    // with its time.
    while (window->session().wakeAt() && *window->session().wakeAt() < 8800) {
        now = *window->session().wakeAt();
        window->wake();
        ASSERT_EQ(notice->text(QAccessible::Name), told) << "at " << now;
    }
    now = 8800;
    // The loop left the clock at an earlier tick, so the burst's time is set by hand before this
    // wake.
    window->wake();
    EXPECT_TRUE(notice->text(QAccessible::Name).contains(QStringLiteral("burst")))
        << notice->text(QAccessible::Name).toStdString();
}

// The focused button carries a dark frame a few pixels inside its edge; the other does not.
TEST(FocusFrame, MarksTheFocusedButtonOnly) {
    Scene scene = makeScene();
    // A disabled widget cannot take the keyboard focus, and the loop below gives it to each button
    // in turn.
    ASSERT_EQ(scene.set(names::Command2, Property::Enabled, Boolean::True), Status::Ok);
    FormWindow window(std::move(scene), QImage(1, 1, QImage::Format_RGB32));
    window.show();
    window.activateWindow();
    // Activation arrives through the event loop. Fifty rounds at most are given to it, so a
    // platform that never activates the window fails the assertion and does not hang the test.
    for (int i = 0; i < 50 && !window.isActiveWindow(); ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(window.isActiveWindow());

    // Counts the sides, 0 to 4, on which the frame is found, with one pixel probed on each. The
    // button is drawn into an image with its present focus state.
    const auto framed = [](QPushButton* button) {
        const QImage image = button->grab().toImage();
        // Counted in image pixels, so a device pixel ratio of 1 is assumed.
        const int inset = 4;  // inside the 2 pixel frame that starts 3 pixels in
        const int w = image.width();
        const int h = image.height();
        // For an image of 100 by 40 the points are 50, 4 and 50, 35 and 4, 13 and 95, 13. The far
        // sides count back from the last pixel, hence the 1.
        const QPoint sides[] = {
            {w / 2, inset}, {w / 2, h - 1 - inset}, {inset, h / 3}, {w - 1 - inset, h / 3}};
        int dark = 0;
        for (const QPoint& p : sides) {
            // qGray runs from 0 to 255, so the limit of 80 takes the dark frame and leaves out a
            // light face, where 240, 240, 240 gives 240.
            dark += qGray(image.pixel(p)) < 80 ? 1 : 0;
        }
        return dark;
    };
    // Each button has the focus once, so the frame is seen to leave the first button when the
    // second one gets it.
    for (const ButtonId focused : kButtons) {
        const ButtonId other =
            focused == ButtonId::Command1 ? ButtonId::Command2 : ButtonId::Command1;
        window.button(focused)->setFocus(Qt::TabFocusReason);
        // Lets events that the focus change has queued be handled before the buttons are drawn.
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.button(focused)->hasFocus());
        // All four sides must be dark on the focused button and none on the other, so a frame with
        // a side missing fails as well as one left behind.
        EXPECT_EQ(framed(window.button(focused)), 4) << elementOf(focused);
        EXPECT_EQ(framed(window.button(other)), 0) << elementOf(other);
    }
}

}  // namespace
}  // namespace u235
