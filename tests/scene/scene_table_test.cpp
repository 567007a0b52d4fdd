/*
 * Checks the values makeScene() builds the scene from, then how Scene::set and Scene::move change
 * them. Each test builds its own scene, so the tests share no state and may run in any order. The
 * fixed values come first: names, stacking order, captions, colours and extents. Unit conversion
 * and the circle inside a box follow, because later expectations are worked out with that scale.
 * The refusal tests keep an untouched copy, make one bad call, and use differences() to show that
 * the returned status is the call's only effect.
 */
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene.h"

namespace u235 {
namespace {

// The counts per kind add up to the total: 2 + 3 + 13 + 7 + 18 + 1 = 44. The window is not among
// them; it is reached through form(). A new element therefore needs both the total and its kind's
// count raised.
TEST(SceneTable, HoldsTheWindowAndItsFortyFourUniquelyNamedElements) {
    const Scene scene = makeScene();
    EXPECT_EQ(scene.form().name, names::Form1);
    EXPECT_EQ(scene.form().caption, "Die Grundlagen des Zerfalls");
    EXPECT_EQ(scene.form().backColor, colours::kWindowBackground);
    EXPECT_EQ(scene.form().clientWidth, 14910);
    EXPECT_EQ(scene.form().clientHeight, 11400);

    ASSERT_EQ(scene.elements().size(), 44u);
    std::set<std::string> names;
    std::map<Kind, int> kinds;
    for (const Element& e : scene.elements()) {
        // A set's insert reports false in second when the name is already there, so a duplicate
        // fails here and prints its name.
        EXPECT_TRUE(names.insert(nameOf(e)).second) << nameOf(e);
        ++kinds[kindOf(e)];
        // Compares addresses, not contents: find must hand out the very element the scene holds,
        // because callers read later changes through that pointer.
        EXPECT_EQ(scene.find(nameOf(e)), &e);
    }
    EXPECT_EQ(kinds[Kind::CommandButton], 2);
    EXPECT_EQ(kinds[Kind::Timer], 3);
    EXPECT_EQ(kinds[Kind::Label], 13);
    EXPECT_EQ(kinds[Kind::Shape], 7);
    EXPECT_EQ(kinds[Kind::Line], 18);
    EXPECT_EQ(kinds[Kind::Image], 1);
    // The numbering of the shapes has a gap: there are no shapes 3 to 5.
    for (const char* missing : {"Shape3", "Shape4", "Shape5", "Form2", "Label14", "Line19"}) {
        EXPECT_EQ(scene.find(missing), nullptr) << missing;
    }
}

TEST(SceneTable, PaintsInTheDesignedStackingOrder) {
    // Holds 39 names: the 44 elements less the two buttons and three timers, which take no part in
    // the paint order. Numbering does not decide the order: Shape1 and Shape2 come after Label5,
    // and Shape6 comes first.
    const std::vector<std::string> expected = {
        names::Shape6, names::Shape7,  names::Shape8,  names::Shape9,  names::Shape10,
        names::Line1,  names::Line2,   names::Line3,   names::Line4,   names::Line5,
        names::Line6,  names::Line7,   names::Line8,   names::Line9,   names::Line10,
        names::Line11, names::Line12,  names::Label1,  names::Label2,  names::Label3,
        names::Label4, names::Label5,  names::Shape1,  names::Shape2,  names::Label6,
        names::Label7, names::Label8,  names::Label9,  names::Label10, names::Label11,
        names::Line13, names::Line14,  names::Line15,  names::Line16,  names::Line17,
        names::Line18, names::Label12, names::Label13, names::Image1};
    const Scene scene = makeScene();
    std::vector<std::string> order;
    // Raised before each comparison, so the first element painted must have layer 1. Adding or
    // removing a painted element shifts the layer of all that follow it.
    int layer = 0;
    for (const Element* e : scene.paintOrder()) {
        order.push_back(nameOf(*e));
        EXPECT_EQ(layerOf(*e), ++layer) << nameOf(*e);  // unique layers 1 to 39, no gap
    }
    EXPECT_EQ(order, expected);
}

// Copy construction and copy assignment are separate operations, so both are tried. The assigned
// scene already has elements of its own, which the assignment must replace together with whatever
// the paint order refers to.
TEST(SceneTable, ACopyPaintsItsOwnElements) {
    // Kept on the heap so that the test can end its life before the copies are read.
    auto original = std::make_unique<Scene>(makeScene());
    Scene copy = *original;
    Scene assigned = makeScene();
    assigned = *original;
    original.reset();  // the copies must not point into it
    for (const Scene* scene : {&copy, &assigned}) {
        ASSERT_EQ(scene->paintOrder().size(), 39u);
        EXPECT_EQ(nameOf(*scene->paintOrder().front()), names::Shape6);
        // The name alone does not show whose element it is. Equal addresses prove that the paint
        // order leads into the same scene that find searches.
        EXPECT_EQ(scene->paintOrder().front(), scene->find(names::Shape6));
    }
}

TEST(SceneTable, FirstPictureShowsOnlyTitleNucleusNeutronAndPhaseOneText) {
    const Scene scene = makeScene();
    // The complete list of what is visible at the start. The loop compares in both directions: a
    // listed element that is hidden fails, and so does an unlisted one that shows. Buttons and
    // timers are not in the paint order and are checked separately below.
    const std::set<std::string> shown = {names::Label1, names::Label2, names::Label3, names::Label4,
                                         names::Label5, names::Shape6, names::Shape7};
    for (const Element* e : scene.paintOrder()) {
        const bool visible = isVisible(*e);
        EXPECT_EQ(visible, shown.contains(nameOf(*e))) << nameOf(*e);
    }
    // All three timers must start disabled.
    for (const ElementName t : {names::Timer1, names::Timer2, names::Timer3}) {
        EXPECT_FALSE(scene.find<Timer>(t)->enabled) << t;
    }
    EXPECT_EQ(scene.find<Timer>(names::Timer1)->interval, 1);
    EXPECT_EQ(scene.find<Timer>(names::Timer2)->interval, 1200);
    EXPECT_EQ(scene.find<Timer>(names::Timer3)->interval, 150);

    // Start is enabled and Ende is not, so before a run only the first button can be used. The tab
    // indices 13 and 14 put them next to each other in that order.
    const auto* start = scene.find<CommandButton>(names::Command1);
    const auto* end = scene.find<CommandButton>(names::Command2);
    EXPECT_EQ(start->caption, "Start");
    EXPECT_TRUE(start->enabled);
    EXPECT_EQ(start->tabIndex, 13);
    EXPECT_EQ(end->caption, "Ende");
    EXPECT_FALSE(end->enabled);
    EXPECT_EQ(end->tabIndex, 14);
    EXPECT_EQ(start->font, (Font{"MS Sans Serif", 13.5f, true, false}));
}

TEST(SceneTable, CaptionsKeepUmlautsQuotesAndTheBariumNumberOfTheClosingText) {
    const Scene scene = makeScene();
    EXPECT_EQ(scene.find<Label>(names::Label4)->caption,
              "Ein langsames (\"thermisches\") Neutron prallt auf einen Uran-235 Kern und wird "
              "dort eingefangen.");
    const std::string closing = scene.find<Label>(names::Label12)->caption;
    EXPECT_NE(closing.find("Barium-144)"), std::string::npos);
    // The two escapes are the UTF-8 bytes of one letter. A hex escape runs on for as long as hex
    // digits follow, so this literal works only because n is not one; the same goes for the r in
    // the next check. Before a letter from a to f the string would have to be split.
    EXPECT_NE(closing.find("k\xC3\xB6nnen"), std::string::npos);  // UTF-8 ö
    EXPECT_NE(scene.find<Label>(names::Label13)->caption.find("F\xC3\xBCr kurze Zeit"),
              std::string::npos);
    EXPECT_TRUE(scene.find<Label>(names::Label1)->font.underline);
    // Counts over all labels. With the check on Label1 above, a total of 1 means that no other
    // label is underlined.
    int underlined = 0;
    for (const Element& e : scene.elements()) {
        if (const auto* l = std::get_if<Label>(&e)) {
            // The bool adds 0 or 1.
            underlined += l->font.underline;
            EXPECT_EQ(l->font.face, "MS Sans Serif");
        }
    }
    EXPECT_EQ(underlined, 1);
}

TEST(SceneTable, ShapesTakeTheKindsDefaultsWhereTheTableListsNone) {
    const Scene scene = makeScene();
    // Shape6 and Shape9 are checked as a contrast: border width 2 against 1, and an opaque back
    // against a transparent one. A default applied to every shape alike would fail one of the two.
    const auto* neutron = scene.find<Shape>(names::Shape6);
    EXPECT_EQ(neutron->fillColor, colours::kBlack);
    EXPECT_EQ(neutron->borderStyle, BorderStyle::Solid);
    EXPECT_EQ(neutron->borderWidth, 2);
    EXPECT_EQ(neutron->backStyle, BackStyle::Opaque);
    EXPECT_EQ(neutron->backColor, colours::kWindowFrame);
    const auto* fast = scene.find<Shape>(names::Shape9);
    EXPECT_EQ(fast->borderWidth, 1);
    EXPECT_EQ(fast->backStyle, BackStyle::Transparent);
    EXPECT_EQ(scene.find<Shape>(names::Shape7)->borderStyle, BorderStyle::None);
    EXPECT_EQ(scene.find<Shape>(names::Shape1)->fillColor, Colour{0x008080FF});
    EXPECT_EQ(scene.find<Shape>(names::Shape2)->fillColor, Colour{0x0080C0FF});
    // Line4 and Line5 follow each other in the paint order but draw in different modes, so the
    // mode has to be kept for each line.
    EXPECT_EQ(scene.find<Line>(names::Line4)->drawMode, DrawMode::MaskPen);
    EXPECT_EQ(scene.find<Line>(names::Line5)->drawMode, DrawMode::CopyPen);
}

TEST(SceneTable, EveryElementLiesInsideTheDesignedClientArea) {
    const Scene scene = makeScene();
    // The largest right and lower edges are gathered over all elements and then compared exactly.
    // They stay within the client area of 14910 by 11400 twips: 14160 across and 10215 down.
    double maxX = 0;
    double maxY = 0;
    for (const Element& e : scene.elements()) {
        std::visit(
            [&](const auto& x) {
                // Chosen at compile time for each kind by the members it has: a box gives its
                // right and lower edges, and a line gives the larger of its two ends, since either
                // end may be the farther one. A kind with neither leaves the maxima alone.
                if constexpr (requires { x.rect; }) {
                    maxX = std::max(maxX, x.rect.right());
                    maxY = std::max(maxY, x.rect.bottom());
                } else if constexpr (requires { x.x1; }) {
                    maxX = std::max({maxX, x.x1, x.x2});
                    maxY = std::max({maxY, x.y1, x.y2});
                }
            },
            e);
    }
    EXPECT_EQ(maxX, 14160);  // the tip of the lower-right arrow
    EXPECT_EQ(maxY, 10215);  // the lower edge of the buttons
}

TEST(Units, SceneUnitIsTheSinglePrecisionRatioOfTheDesignedWidth) {
    // 14910 twips / 12500 units = 1.1928. The f matters: the double 1.1928 is a different number,
    // so a constant held in double precision would not compare equal.
    EXPECT_EQ(kTwipsPerSceneUnit, 1.1928f);
    EXPECT_NEAR(sceneUnitsToTwips(12500.0f), 14910.0, 1e-3);
}

// One row of the conversion table: the same distance in scene units, twips and pixels.
struct Conversion {
    float sceneUnits;
    double twips;
    double pixels;
    // GoogleTest finds this through its argument type and prints the value in a failure message
    // instead of the raw bytes.
    friend void PrintTo(const Conversion& c, std::ostream* os) { *os << c.sceneUnits << " units"; }
};

class SceneUnitConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(SceneUnitConversion, ConvertsToTwipsAndPixels) {
    const Conversion c = GetParam();
    EXPECT_NEAR(sceneUnitsToTwips(c.sceneUnits), c.twips, 1e-3);
    // A pixel is 15 twips: 4556.496 / 15 = 303.766, listed as 303.77. The tolerance is wider than
    // for twips because the table's pixels are rounded to two decimals.
    EXPECT_NEAR(twipsToPixels(sceneUnitsToTwips(c.sceneUnits)), c.pixels, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SceneUnitConversion,
    ::testing::Values(Conversion{3820, 4556.496, 303.77}, Conversion{4225, 5039.58, 335.97},
                      Conversion{-150, -178.92, -11.93}, Conversion{1460, 1741.488, 116.10}),
    [](const auto& info) {
        // A test name may hold no minus sign, so -150 becomes Minus150Units. The cast drops any
        // fraction, so two rows with the same whole part would get the same name, which GoogleTest
        // does not accept.
        const int v = static_cast<int>(info.param.sceneUnits);
        return (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v)) + "Units";
    });

TEST(Circle, TakesTheSmallerSideOfItsBoxCentredInIt) {
    Scene scene = makeScene();
    const Rect neutron = circleOf(*scene.find<Shape>(names::Shape6));
    // The smaller side becomes the diameter and what is left of the longer side is split evenly:
    // 217.5 + 300 / 2 = 367.5, the middle of the box.
    EXPECT_DOUBLE_EQ(neutron.width, 300);
    EXPECT_DOUBLE_EQ(neutron.left, 217.5);
    EXPECT_DOUBLE_EQ(neutron.left + neutron.width / 2, 367.5);
    EXPECT_DOUBLE_EQ(neutron.top + neutron.height / 2, 5190);

    const Rect nucleus = circleOf(*scene.find<Shape>(names::Shape7));
    EXPECT_DOUBLE_EQ(nucleus.width, 1620);
    EXPECT_DOUBLE_EQ(nucleus.left, 4620);  // the disc reaches from x 4620 to 6240
    EXPECT_DOUBLE_EQ(nucleus.right(), 6240);

    // A width in scene units is converted before the comparison: 1460 units are 1741.488 twips,
    // wider than the height, so the height decides.
    ASSERT_EQ(scene.set(names::Shape7, Property::Width, 1460.0f), Status::Ok);
    const auto* shape7 = scene.find<Shape>(names::Shape7);
    EXPECT_NEAR(shape7->rect.width, 1741.488, 1e-3);
    EXPECT_DOUBLE_EQ(circleOf(*shape7).width, 1620);
}

// Only the horizontal value is scaled: Left 4225 becomes 4225 * 1.1928 = 5039.58 twips, while Top
// 4650 is stored unchanged. The window is set through the same call, by its own name.
TEST(SceneSet, StoresWindowScaleValuesInTwips) {
    Scene scene = makeScene();
    ASSERT_EQ(scene.set(names::Label2, Property::Left, 4225.0f), Status::Ok);
    ASSERT_EQ(scene.set(names::Label2, Property::Top, 4650.0f), Status::Ok);
    EXPECT_NEAR(scene.find<Label>(names::Label2)->rect.left, 5039.58, 1e-3);
    EXPECT_EQ(scene.find<Label>(names::Label2)->rect.top, 4650);
    ASSERT_EQ(scene.set(names::Form1, Property::BackColor, colours::kMagenta), Status::Ok);
    EXPECT_EQ(scene.form().backColor, colours::kMagenta);
}

// Names of whatever differs between two scenes: the window's own name for the window.
std::vector<std::string> differences(const Scene& before, const Scene& after) {
    std::vector<std::string> names;
    if (!(before.form() == after.form())) {
        names.push_back(before.form().name);
    }
    // Pairs the elements by position, so both scenes must hold the same elements in the same
    // order. That is so when one began as a copy of the other, since set and move are not asked to
    // add or remove any.
    for (std::size_t i = 0; i < before.elements().size(); ++i) {
        if (!(before.elements()[i] == after.elements()[i])) {
            names.push_back(nameOf(before.elements()[i]));
        }
    }
    return names;
}

// Every ordered comparison with NaN is false, so a check such as value < 0 lets it through, as it
// does positive infinity. The tables below therefore try both beside the negative numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One refused call to set. The type held in value matters as much as its content: 1.0f for a
// Caption is WrongType, while -20.0f for a FontSize has the right type and is an InvalidValue.
struct RefusedSet {
    ElementName element;
    Property property;
    // Also the last part of the test's name, so it may hold only letters, digits and underscores.
    const char* what;  // the value, in words
    Value value;
    Status expected;
};

void PrintTo(const RefusedSet& c, std::ostream* os) {
    *os << c.element << "." << propertyName(c.property) << " = " << c.what;
}

class SceneSetRefused : public ::testing::TestWithParam<RefusedSet> {};

// A refused set is checked before anything is stored: the whole scene stays as it was.
TEST_P(SceneSetRefused, ChangesNothing) {
    const RefusedSet& c = GetParam();
    const Scene before = makeScene();
    Scene scene = before;
    EXPECT_EQ(scene.set(c.element, c.property, c.value), c.expected);
    // Comparing lists of names rather than a yes or no makes a failure print which elements were
    // changed.
    EXPECT_EQ(differences(before, scene), std::vector<std::string>{});
}

// Every property a handler can set, on each kind that has it, with values it must refuse.
INSTANTIATE_TEST_SUITE_P(
    EveryProperty, SceneSetRefused,
    ::testing::Values(
        RefusedSet{names::Form1, Property::BackColor, "True", Boolean::True, Status::WrongType},
        RefusedSet{names::Form1, Property::BackColor, "NotAColour", Colour{0x12345678},
                   Status::InvalidValue},
        RefusedSet{names::Command1, Property::Caption, "Number", 1.0f, Status::WrongType},
        RefusedSet{names::Command2, Property::Enabled, "Text", std::string("True"),
                   Status::WrongType},
        RefusedSet{names::Timer1, Property::Enabled, "Number", 1.0f, Status::WrongType},
        RefusedSet{names::Label2, Property::Caption, "Number", 236.0f, Status::WrongType},
        RefusedSet{names::Label2, Property::Left, "Text", std::string("4000"), Status::WrongType},
        RefusedSet{names::Label2, Property::Left, "NaN", kNaN, Status::InvalidValue},
        RefusedSet{names::Label2, Property::Top, "Infinity", kInfinity, Status::InvalidValue},
        RefusedSet{names::Label2, Property::Visible, "Colour", Colour{0}, Status::WrongType},
        RefusedSet{names::Label2, Property::FontSize, "Text", std::string("20"), Status::WrongType},
        RefusedSet{names::Label2, Property::FontSize, "NaN", kNaN, Status::InvalidValue},
        RefusedSet{names::Label2, Property::FontSize, "Infinity", kInfinity, Status::InvalidValue},
        RefusedSet{names::Label2, Property::FontSize, "Negative", -20.0f, Status::InvalidValue},
        RefusedSet{names::Label2, Property::FontSize, "Zero", 0.0f, Status::InvalidValue},
        RefusedSet{names::Label2, Property::FontBold, "Number", 1.0f, Status::WrongType},
        RefusedSet{names::Shape7, Property::Left, "MinusInfinity", -kInfinity,
                   Status::InvalidValue},
        RefusedSet{names::Shape7, Property::Top, "NaN", kNaN, Status::InvalidValue},
        RefusedSet{names::Shape7, Property::Top, "Colour", Colour{0}, Status::WrongType},
        RefusedSet{names::Shape7, Property::Width, "Negative", -1.0f, Status::InvalidValue},
        RefusedSet{names::Shape7, Property::Width, "Infinity", kInfinity, Status::InvalidValue},
        RefusedSet{names::Shape7, Property::Height, "Negative", -1.0f, Status::InvalidValue},
        RefusedSet{names::Shape7, Property::Height, "NaN", kNaN, Status::InvalidValue},
        RefusedSet{names::Shape7, Property::Visible, "Colour", Colour{0}, Status::WrongType},
        RefusedSet{names::Shape7, Property::FillColor, "NotAColour", Colour{0x12345678},
                   Status::InvalidValue},
        RefusedSet{names::Shape7, Property::FillColor, "HighByteSet", Colour{0x01000000},
                   Status::InvalidValue},
        RefusedSet{names::Shape7, Property::FillColor, "Number", 255.0f, Status::WrongType},
        RefusedSet{names::Line1, Property::Visible, "Number", -1.0f, Status::WrongType},
        RefusedSet{names::Image1, Property::Left, "Infinity", kInfinity, Status::InvalidValue},
        RefusedSet{names::Image1, Property::Top, "NaN", kNaN, Status::InvalidValue},
        RefusedSet{names::Image1, Property::Visible, "Text", std::string("True"),
                   Status::WrongType},
        // Names and properties the scene does not have.
        RefusedSet{ElementName{"Label99"}, Property::Visible, "True", Boolean::True,
                   Status::UnknownElement},
        RefusedSet{names::Line4, Property::Left, "Number", 10.0f, Status::NotSettable},
        RefusedSet{names::Timer1, Property::Caption, "Text", std::string("x"), Status::NotSettable},
        RefusedSet{names::Form1, Property::Caption, "Text", std::string("x"), Status::NotSettable}),
    [](const ::testing::TestParamInfo<RefusedSet>& info) {
        // Element and property alone would not be unique: FontSize of Label2 is refused in five
        // rows, and only the words for the value tell them apart.
        return std::string(info.param.element) + std::string(propertyName(info.param.property)) +
               info.param.what;
    });

TEST(SceneMove, SetsWhatItIsGivenAndKeepsWhatIsOmitted) {
    Scene scene = makeScene();
    // Taken once and read after every call below, so set and move must change the element in
    // place. The steps build on one another: each expects what the earlier ones left behind.
    const auto* s = scene.find<Shape>(names::Shape8);
    // Left alone, as phase 1 moves: a Top an earlier set gave and the designed size stay.
    ASSERT_EQ(scene.set(names::Shape8, Property::Top, 2280.0f), Status::Ok);
    ASSERT_EQ(scene.move(names::Shape8, -150.0f), Status::Ok);
    EXPECT_NEAR(s->rect.left, -178.92, 1e-3);  // a negative Left is taken
    EXPECT_EQ(s->rect.top, 2280);
    EXPECT_EQ(s->rect.width, 735);
    EXPECT_EQ(s->rect.height, 300);

    // Left, Top and Width: a Height an earlier set gave stays.
    ASSERT_EQ(scene.set(names::Shape8, Property::Height, 400.0f), Status::Ok);
    ASSERT_EQ(scene.move(names::Shape8, 100.0f, 2000.0f, 700.0f), Status::Ok);
    // Left and Width are scaled, Top and Height are not: 100 becomes 119.28 and 700 becomes
    // 834.96, while 2000 and 400 stay as given.
    EXPECT_NEAR(s->rect.left, 119.28, 1e-3);
    EXPECT_EQ(s->rect.top, 2000);
    EXPECT_NEAR(s->rect.width, 834.96, 1e-3);
    EXPECT_EQ(s->rect.height, 400);

    // Left and Top, as phase 3 moves: the Width the last Move gave stays.
    ASSERT_EQ(scene.move(names::Shape8, 4750.0f, 5250.0f), Status::Ok);
    EXPECT_NEAR(s->rect.left, 5665.8, 1e-2);
    EXPECT_EQ(s->rect.top, 5250);
    EXPECT_NEAR(s->rect.width, 834.96, 1e-3);
    EXPECT_EQ(s->rect.height, 400);

    // Height without Width.
    ASSERT_EQ(scene.move(names::Shape8, 0.0f, 0.0f, std::nullopt, 300.0f), Status::Ok);
    // Zero is a value and not an omission: Left and Top really go to 0, while the Width passed as
    // nullopt keeps its 834.96.
    EXPECT_EQ(s->rect.left, 0);
    EXPECT_EQ(s->rect.top, 0);
    EXPECT_NEAR(s->rect.width, 834.96, 1e-3);
    EXPECT_EQ(s->rect.height, 300);
}

// One refused call to move. Left is a plain float because every move gives it; an empty optional
// stands for an argument left out.
struct RefusedMove {
    // Used unchanged as the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    ElementName element;
    float left;
    std::optional<float> top;
    std::optional<float> width;
    std::optional<float> height;
    Status expected;
};

void PrintTo(const RefusedMove& c, std::ostream* os) {
    *os << c.name;
}

class SceneMoveRefused : public ::testing::TestWithParam<RefusedMove> {};

// All or nothing: a bad later argument must not let the earlier ones through.
TEST_P(SceneMoveRefused, ChangesNothing) {
    const RefusedMove& c = GetParam();
    const Scene before = makeScene();
    Scene scene = before;
    EXPECT_EQ(scene.move(c.element, c.left, c.top, c.width, c.height), c.expected);
    EXPECT_EQ(differences(before, scene), std::vector<std::string>{});
}

// Puts a bad value in each of the four positions. In HeightNegative the values 100, 200 and 700
// are all acceptable and come before the -1, so code that stored as it checked would already have
// moved the shape. The last rows separate an element that exists but cannot move, NotSettable,
// from a name in the gap of the shapes' numbering, UnknownElement.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SceneMoveRefused,
    ::testing::Values(
        RefusedMove{"LeftNaN", names::Shape9, kNaN, 200, 700, 300, Status::InvalidValue},
        RefusedMove{"LeftInfinity", names::Shape9, kInfinity, {}, {}, {}, Status::InvalidValue},
        RefusedMove{"TopInfinity", names::Shape9, 100, kInfinity, {}, {}, Status::InvalidValue},
        RefusedMove{"TopNaN", names::Shape8, 1, kNaN, {}, {}, Status::InvalidValue},
        RefusedMove{"WidthNegative", names::Shape9, 100, 200, -5.0f, {}, Status::InvalidValue},
        RefusedMove{"WidthNaN", names::Shape9, 100, 200, kNaN, 300, Status::InvalidValue},
        RefusedMove{"HeightNegative", names::Shape9, 100, 200, 700, -1.0f, Status::InvalidValue},
        RefusedMove{"HeightInfinity", names::Shape9, 100, 200, {}, kInfinity, Status::InvalidValue},
        // Only a Shape moves.
        RefusedMove{"ALabel", names::Label2, 100, 200, {}, {}, Status::NotSettable},
        RefusedMove{"ThePicture", names::Image1, 100, {}, {}, {}, Status::NotSettable},
        RefusedMove{"TheWindow", names::Form1, 100, {}, {}, {}, Status::NotSettable},
        RefusedMove{
            "AMissingShape", ElementName{"Shape4"}, 100, {}, {}, {}, Status::UnknownElement}),
    [](const ::testing::TestParamInfo<RefusedMove>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace u235
