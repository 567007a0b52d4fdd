/*
 * Checks that the runtime layer turns refused scene changes and failed arithmetic into a
 * FatalError whose fields and text name what went wrong. Property failures run as a table, each
 * row against its own fresh scene, while a refused move is a single case. The 16-bit counter
 * operations are probed at both ends of their range through a shared helper. Float addition has
 * its own table, where a row expects either a stored sum or a particular reason.
 */
#include "runtime/runtime.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace u235 {
namespace {

// One refused assignment and the error it must produce. The last three fields are the expected
// texts, compared with the error's own accessors.
struct FailedSet {
    ElementName element;
    Property property;
    Value value;
    const char* operation;
    const char* kind;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailedSet; otherwise a failing row is printed as raw bytes.
void PrintTo(const FailedSet& c, std::ostream* os) {
    *os << c.element << " " << propertyName(c.property);
}

class FailedSetTest : public testing::TestWithParam<FailedSet> {};

TEST_P(FailedSetTest, RaisesFatalErrorNamingOperationElementAndKind) {
    const FailedSet& c = GetParam();
    Scene scene = makeScene();
    try {
        set(scene, c.element, c.property, c.value);
        // Reached when set() returns normally. FAIL() records the failure and returns from the
        // test; it does not throw, so the handler below never sees it.
        FAIL() << "no FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.operation(), c.operation);
        EXPECT_EQ(e.element(), c.element);
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.reason(), c.reason);
        // The report names all of it, for the platform to show.
        const std::string what = e.what();
        // An empty part would be found at position 0 and prove nothing, so this check relies on
        // rows whose four texts are all non-empty.
        for (const std::string& part : {e.operation(), e.element(), e.kind(), e.reason()}) {
            EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    }
}

// The rows cover four reasons: an element that is not found, a property that cannot be set, a
// value of the wrong type and a value out of range. The -1.0f and NaN rows pass a float to a float
// property, so it is the value itself that is refused.
INSTANTIATE_TEST_SUITE_P(
    Runtime, FailedSetTest,
    testing::Values(FailedSet{ElementName{"Shape3"}, Property::Visible, Boolean::True,
                              "Visible setzen", "unbekannt", "Element nicht gefunden"},
                    FailedSet{names::Label2, Property::FillColor, Colour{0xFF}, "FillColor setzen",
                              "Label", "Eigenschaft kann nicht gesetzt werden"},
                    FailedSet{names::Line4, Property::Top, 5000.0f, "Top setzen", "Line",
                              "Eigenschaft kann nicht gesetzt werden"},
                    FailedSet{names::Form1, Property::Visible, Boolean::False, "Visible setzen",
                              "Form", "Eigenschaft kann nicht gesetzt werden"},
                    FailedSet{names::Timer2, Property::Enabled, 1.0f, "Enabled setzen", "Timer",
                              "Typen unverträglich"},
                    FailedSet{names::Command1, Property::Caption, Boolean::True, "Caption setzen",
                              "CommandButton", "Typen unverträglich"},
                    FailedSet{names::Shape7, Property::Width, -1.0f, "Width setzen", "Shape",
                              "Ungültiger Eigenschaftswert"},
                    FailedSet{names::Image1, Property::Top, std::numeric_limits<float>::quiet_NaN(),
                              "Top setzen", "Image", "Ungültiger Eigenschaftswert"},
                    FailedSet{names::Form1, Property::BackColor, Colour{0x12345678},
                              "BackColor setzen", "Form", "Ungültiger Eigenschaftswert"}),
    [](const testing::TestParamInfo<FailedSet>& info) {
        // Test names must be unique within the suite, so a second row with the same element and
        // property would clash. The first row becomes Shape3Visible.
        return std::string(info.param.element) + std::string(propertyName(info.param.property));
    });

TEST(Runtime, ARefusedMoveRaisesFatalErrorNamingTheMove) {
    Scene scene = makeScene();
    try {
        move(scene, names::Label2, 100.0f, 200.0f);
        FAIL() << "no FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.operation(), "Move");
        EXPECT_EQ(e.element(), names::Label2);
        EXPECT_EQ(e.kind(), "Label");
        EXPECT_EQ(e.reason(), "Eigenschaft kann nicht gesetzt werden");
    }
}

TEST(Runtime, CounterArithmeticStaysIn16BitsOrRaisesFatalError) {
    // The largest values the phases reach.
    EXPECT_EQ(counter::multiply(175, 20), 3500);
    // 460 * 15 = 6900, and 5000 more gives 11900.
    EXPECT_EQ(counter::add(5000, counter::multiply(460, 15)), 11900);
    // 350 * 15 = 5250, so the difference drops below zero: the counter is signed.
    EXPECT_EQ(counter::subtract(5100, counter::multiply(350, 15)), -150);
    EXPECT_EQ(counter::add(32766, 1), 32767);
    EXPECT_EQ(counter::subtract(-32767, 1), -32768);

    // Takes any callable, since each lambda passed in has its own type. The name serves both as
    // the expected operation and as part of the expected message.
    const auto expectOverflow = [](auto operation, const char* name) {
        try {
            operation();
            ADD_FAILURE() << name << ": no FatalError";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.operation(), name);
            EXPECT_EQ(e.element(), "");
            // Compared as a whole, unlike the property failures: with no element the text is
            // exactly "Laufzeitfehler bei Addition: Überlauf" for an addition.
            EXPECT_EQ(e.what(), std::string("Laufzeitfehler bei ") + name + ": Überlauf");
            EXPECT_EQ(e.reason(), "Überlauf");
        }
    };
    expectOverflow([] { counter::add(32767, 1); }, "Addition");
    expectOverflow([] { counter::subtract(-32768, 1); }, "Subtraktion");
    // 0 - (-32768) is 32768, one past the top, although both operands fit.
    expectOverflow([] { counter::subtract(0, -32768); }, "Subtraktion");
    expectOverflow([] { counter::multiply(200, 200); }, "Multiplikation");
    // The one product with -1 that leaves the range: 32768.
    expectOverflow([] { counter::multiply(-32768, -1); }, "Multiplikation");
}

struct FloatSum {
    const char* name;
    float a;
    float b;
    const char* reason;  // nullptr: the sum is stored
};

void PrintTo(const FloatSum& c, std::ostream* os) {
    *os << c.name;
}

class CheckedAddTest : public testing::TestWithParam<FloatSum> {};

TEST_P(CheckedAddTest, RaisesOnInvalidOperationOrOverflowOnly) {
    const FloatSum& c = GetParam();
    // A row without a reason must finish here, as the code below treats a normal return as a
    // failure.
    if (!c.reason) {
        // Declared outside the macro so that the assigned result is still in scope for the
        // comparison.
        float sum = 0;
        EXPECT_NO_THROW(sum = checkedAdd(c.a, c.b));
        EXPECT_EQ(sum, c.a + c.b);
        return;
    }
    try {
        checkedAdd(c.a, c.b);
        FAIL() << "no FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.element(), "");
        EXPECT_EQ(e.operation(), "Addition");
        EXPECT_EQ(e.reason(), c.reason);
    }
}

// Neighbouring floats this large lie so far apart that adding 1 rounds back to kMax, while kMax +
// kMax becomes infinite.
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();
// A quiet NaN raises no IEEE invalid flag when added, yet the NaNOperand row expects the error, so
// checking that flag alone would not be enough.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Runtime, CheckedAddTest,
    testing::Values(
        FloatSum{"Count", 4.0f, 1.0f, nullptr},
        // Inexact results are no fault: 2^24 + 1 rounds back to 2^24.
        FloatSum{"Inexact", 16777216.0f, 1.0f, nullptr},
        FloatSum{"InexactAtTheTop", kMax, 1.0f, nullptr},
        FloatSum{"Overflow", kMax, kMax, "Überlauf"},
        FloatSum{"NegativeOverflow", -kMax, -kMax, "Überlauf"},
        FloatSum{"NaNOperand", kNaN, 1.0f, "Ungültige Gleitkommaoperation"},
        FloatSum{"InfinityMinusInfinity", kInf, -kInf, "Ungültige Gleitkommaoperation"},
        // An infinite operand signals nothing when added to a finite one: the sum is exact.
        FloatSum{"InfinityPlusOne", kInf, 1.0f, nullptr}),
    [](const testing::TestParamInfo<FloatSum>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace u235
