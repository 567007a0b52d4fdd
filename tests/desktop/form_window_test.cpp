// The window as a pupil meets it, headless: real push buttons pressed with QTest, real Qt timers.
#include "desktop/form_window.h"

#include <cmath>
#include <set>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "assets/burst_picture.h"
#include "desktop/desktop_settings.h"
#include "desktop/glossary_view.h"
#include "desktop/key_names.h"
#include "desktop/scene_painter.h"
#include "scene/roles.h"
#include "scene/scene.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace u235 {
namespace {

class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerSceneFonts();
        show(makeScene());
    }

    void show(Scene scene, FormWindow::WallClock wallClock = {}) {
        m_window = std::make_unique<FormWindow>(std::move(scene), loadBurstPicture(), kGerman,
                                                std::move(wallClock));
        m_window->show();
        m_window->button(ButtonId::Command1)->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QPushButton* start() const { return m_window->button(ButtonId::Command1); }
    QPushButton* end() const { return m_window->button(ButtonId::Command2); }
    const Clock& clock() const { return m_window->session().clock(); }
    std::vector<bool> activeTimers() const {
        return {clock().nextTickAt(TimerId::Timer1).has_value(),
                clock().nextTickAt(TimerId::Timer2).has_value(),
                clock().nextTickAt(TimerId::Timer3).has_value()};
    }
    // The one Qt timer of the window, which wakes the session when a tick is due.
    const QTimer* wake() const { return m_window->findChild<QTimer*>(QStringLiteral("wake")); }

    std::unique_ptr<FormWindow> m_window;
};

TEST_F(FormWindowTest, OpensWithTheDesignedClientAreaButtonsAndNoTimerRunning) {
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Die Grundlagen des Zerfalls"));
    EXPECT_EQ(m_window->size(), QSize(994, 760));
    EXPECT_EQ(start()->geometry(), QRect(64, 624, 113, 57));
    EXPECT_EQ(end()->geometry(), QRect(184, 624, 121, 57));
    EXPECT_EQ(start()->text(), QStringLiteral("Start"));
    EXPECT_EQ(end()->text(), QStringLiteral("Ende"));
    EXPECT_TRUE(start()->isEnabled());
    EXPECT_FALSE(end()->isEnabled());
    EXPECT_TRUE(start()->hasFocus());
    EXPECT_EQ(activeTimers(), (std::vector<bool>{false, false, false}));
    // Nothing moves before the first Start: a while later the timers are still quiet, and
    // nothing is set to wake the window.
    QTest::qWait(50);
    EXPECT_EQ(activeTimers(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(wake()->isActive());
    EXPECT_FALSE(m_window->session().animation().tickCount().has_value());
}

TEST_F(FormWindowTest, ADisabledEndButtonTakesNoClick) {
    QTest::mouseClick(end(), Qt::LeftButton);
    EXPECT_FALSE(m_window->session().ended());
    EXPECT_FALSE(end()->isEnabled());
}

TEST_F(FormWindowTest, StartRenamesItsButtonEnablesEndAndRunsTheFirstTimerOnly) {
    QSignalSpy finished(m_window.get(), &FormWindow::handlerFinished);
    QTest::mouseClick(start(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(start()->text(), QStringLiteral("Nochmal"));
    EXPECT_TRUE(end()->isEnabled());
    EXPECT_EQ(activeTimers(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(wake()->isActive());

    // The real event loop drives phase 1 to its capture, which hands over to the second timer.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return clock().nextTickAt(TimerId::Timer2).has_value(); }, 20000));
    EXPECT_EQ(activeTimers(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_window->scene().find<Label>(roles::kNucleusMassNumber)->caption, "236");
}

TEST_F(FormWindowTest, SpaceAndEnterPressTheFocusedButtonAndTabMovesBetweenThem) {
    QTest::keyClick(start(), Qt::Key_Space);
    EXPECT_EQ(start()->text(), QStringLiteral("Nochmal"));
    ASSERT_TRUE(end()->isEnabled());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(end()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(start()->hasFocus());

    QSignalSpy finished(m_window.get(), &FormWindow::handlerFinished);
    QTest::keyClick(start(), Qt::Key_Return);
    QTest::keyClick(start(), Qt::Key_Enter);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(m_window->session().animation().tickCount(), std::optional<std::int16_t>(0));
}

TEST_F(FormWindowTest, EndStopsEveryTimerAndNoHandlerRunsAfterIt) {
    QTest::mouseClick(start(), Qt::LeftButton);
    QTest::mouseClick(end(), Qt::LeftButton);
    EXPECT_TRUE(m_window->session().ended());
    EXPECT_FALSE(wake()->isActive());
    QSignalSpy finished(m_window.get(), &FormWindow::handlerFinished);
    QTest::mouseClick(start(), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(FormWindowTest, AFatalErrorStopsTheHandlerAndEndsTheProgram) {
    // Without Line2 the Start handler fails at the step that would show it.
    show(makeScene().without(names::Line2));
    QSignalSpy finished(m_window.get(), &FormWindow::handlerFinished);
    QTest::mouseClick(start(), Qt::LeftButton);

    EXPECT_TRUE(m_window->session().ended());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(wake()->isActive());
    // The steps before the failing one ran; the later ones did not.
    EXPECT_TRUE(m_window->scene().find<Line>(names::Line1)->visible);
    EXPECT_FALSE(m_window->scene().find<Line>(names::Line3)->visible);
    EXPECT_EQ(m_window->scene().find<CommandButton>(names::Command1)->caption, "Start");
}

// The teacher's keys reach the session whichever button has the focus, and leave Space, Enter
// and Tab alone.
TEST_F(FormWindowTest, TheTeachersKeysPauseStepAndSlowTheRun) {
    QTest::keyClick(start(), Qt::Key_Space);
    QTest::keyClick(start(), Qt::Key_P);
    EXPECT_TRUE(clock().paused());
    EXPECT_FALSE(wake()->isActive()) << "nothing wakes a paused window";
    EXPECT_EQ(m_window->session().status(), "Angehalten – P: weiter, →: ein Schritt");
    const std::optional<std::int16_t> ticks = m_window->session().animation().tickCount();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(end()->hasFocus());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ticks;
    } steps[] = {{Qt::Key_Right, Qt::NoModifier, 1},
                 {Qt::Key_PageDown, Qt::NoModifier, 1},
                 {Qt::Key_Right, Qt::ControlModifier, 0},
                 {Qt::Key_Left, Qt::NoModifier, 0}};
    std::int16_t expected = ticks.value_or(0);
    for (const auto& step : steps) {
        QTest::keyClick(end(), step.key, step.modifiers);
        expected = static_cast<std::int16_t>(expected + step.ticks);
        EXPECT_EQ(m_window->session().animation().tickCount(), expected) << step.key;
        if (step.ticks > 0) {
            EXPECT_TRUE(end()->hasFocus()) << "a step moves no focus";
        }
    }

    QTest::keyClick(end(), Qt::Key_Minus);
    QTest::keyClick(end(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(clock().slowdown(), 4);
    QTest::keyClick(end(), Qt::Key_K);
    EXPECT_FALSE(clock().paused());
    EXPECT_TRUE(wake()->isActive());
    EXPECT_EQ(m_window->session().status(), "Zeitlupe: 1/4 – +: schneller");
    QTest::keyClick(end(), Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyClick(end(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(clock().slowdown(), 1);
    EXPECT_EQ(m_window->session().status(), "");
}

// Every teacher's key reaches the session from the window as it does from the page: a key with
// text by its text, whatever the layout's key code, and every other by the name the window gives
// a key of Qt's.
TEST(WebKeyNameTest, NamesEveryTeachersKeyAsThePageDoes) {
    std::set<std::string> named;
    for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0xffff; ++key) {
        named.insert(webKeyName(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)));
    }
    for (const KeyBinding& b : teacherKeys()) {
        const QString text = QString::fromUtf8(b.key.data(), static_cast<qsizetype>(b.key.size()));
        if (text.size() == 1) {
            EXPECT_EQ(
                webKeyName(QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text)),
                b.key);
        } else {
            EXPECT_TRUE(named.contains(std::string(b.key))) << "no Qt key is named " << b.key;
        }
    }
    // Keys that write a control character go by their names, as on the web.
    EXPECT_EQ(webKeyName(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                   QStringLiteral("\x1b"))),
              "Escape");
    EXPECT_EQ(webKeyName(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier,
                                   QStringLiteral("+"))),
              "+");
}

// A key sent as the platform sends it: with its text, and repeated while held down.
void press(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {},
           bool repeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, repeat);
    QCoreApplication::sendEvent(target, &event);
}

// A key held down sends repeats; the teacher's keys and Enter act once for it. With Ctrl, Alt or
// Meta a key is the desktop's, even where the platform reports its letter (Alt+P does on X11).
TEST_F(FormWindowTest, AKeyHeldDownActsOnceAndOneWithCtrlAltOrMetaNotAtAll) {
    // The wall clock stands still, so that no tick comes due between two keys however slowly the
    // machine runs the table: a key's handlers are the key's own.
    show(makeScene(), [] { return std::int64_t{0}; });
    QTest::keyClick(start(), Qt::Key_Space);
    ASSERT_EQ(m_window->session().animation().tickCount(), std::optional<std::int16_t>(0));
    const struct {
        const char* what;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        bool paused;  // afterwards
        int slowdown;
        int handled;  // handlers run by the key
    } keys[] = {
        {"Ctrl+P", Qt::Key_P, "p", Qt::ControlModifier, false, false, 1, 0},
        {"Alt+P", Qt::Key_P, "p", Qt::AltModifier, false, false, 1, 0},
        {"Meta+P", Qt::Key_P, "p", Qt::MetaModifier, false, false, 1, 0},
        {"P", Qt::Key_P, "p", {}, false, true, 1, 0},
        {"P held", Qt::Key_P, "p", {}, true, true, 1, 0},
        {"P held on", Qt::Key_P, "p", {}, true, true, 1, 0},
        {"Right", Qt::Key_Right, "", {}, false, true, 1, 1},
        {"Right held", Qt::Key_Right, "", {}, true, true, 1, 0},
        {"Ctrl+Right", Qt::Key_Right, "", Qt::ControlModifier, false, true, 1, 0},
        {"-", Qt::Key_Minus, "-", {}, false, true, 2, 0},
        {"- held", Qt::Key_Minus, "-", {}, true, true, 2, 0},
        {"Alt+-", Qt::Key_Minus, "-", Qt::AltModifier, false, true, 2, 0},
        {"+ with Shift", Qt::Key_Plus, "+", Qt::ShiftModifier, false, true, 1, 0},
        {"Enter", Qt::Key_Return, "\r", {}, false, true, 1, 1},
        {"Enter held", Qt::Key_Return, "\r", {}, true, true, 1, 0},
        {"keypad Enter", Qt::Key_Enter, "\r", Qt::KeypadModifier, false, true, 1, 1},
    };
    for (const auto& k : keys) {
        QSignalSpy finished(m_window.get(), &FormWindow::handlerFinished);
        const std::int16_t before = m_window->session().animation().tickCount().value_or(0);
        press(start(), k.key, QString::fromLatin1(k.text), k.modifiers, k.repeat);
        EXPECT_EQ(clock().paused(), k.paused) << k.what;
        EXPECT_EQ(clock().slowdown(), k.slowdown) << k.what;
        EXPECT_EQ(finished.count(), k.handled) << k.what;
        if (k.handled == 0) {
            EXPECT_EQ(m_window->session().animation().tickCount().value_or(0), before) << k.what;
        }
    }
}

// The window sleeps until the session's next tick, in the session's time: never longer (the run
// would lag), never a timer of its own per tick, and not at all while paused.
TEST_F(FormWindowTest, TheWakeUpTimerWaitsForTheNextTickOnly) {
    std::int64_t now = 5000;
    m_window = std::make_unique<FormWindow>(makeScene(), loadBurstPicture(), kGerman,
                                            [&now] { return now; });
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));

    QTest::mouseClick(start(), Qt::LeftButton);
    ASSERT_TRUE(wake()->isActive());
    EXPECT_EQ(wake()->interval(), 16) << "the first tick of phase 1";
    now += 10;
    m_window->wake();
    EXPECT_EQ(wake()->interval(), 6) << "woken early, it sleeps the rest";
    now += 40;  // late: the session catches up and counts from the tick it delivered last
    m_window->wake();
    EXPECT_EQ(wake()->interval(), static_cast<int>(*m_window->session().wakeAt() - now));
    EXPECT_LE(wake()->interval(), 16);

    press(start(), Qt::Key_Minus, QStringLiteral("-"));
    press(start(), Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(wake()->interval(), static_cast<int>(*m_window->session().wakeAt() - now));
    EXPECT_GT(wake()->interval(), 16) << "slow motion stretches the sleep";

    press(start(), Qt::Key_P, QStringLiteral("p"));
    EXPECT_FALSE(wake()->isActive());
    const std::int16_t ticks = *m_window->session().animation().tickCount();
    press(start(), Qt::Key_Right, QString());
    EXPECT_EQ(*m_window->session().animation().tickCount(), ticks + 1);
    EXPECT_FALSE(wake()->isActive()) << "a step while paused wakes nothing";
}

TEST(FormWindowLanguageTest, StartsInTheLanguageGivenAndLTurnsItWhileTheRunGoesOn) {
    registerSceneFonts();
    const Language english = Language::named("en").value();
    FormWindow window(makeScene(), loadBurstPicture(), english);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPushButton* start = window.button(ButtonId::Command1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("The Basics of Nuclear Fission"));
    EXPECT_EQ(window.button(ButtonId::Command2)->text(), QStringLiteral("Quit"));
    QTest::keyClick(start, Qt::Key_Space);
    EXPECT_EQ(start->text(), QStringLiteral("Again"));

    // L through the languages after English, the last of them turning back to German.
    for (std::size_t i = english.index() + 1; i <= Language::all().size(); ++i) {
        QTest::keyClick(start, Qt::Key_L, Qt::NoModifier);
    }
    EXPECT_EQ(window.session().language(), kGerman);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Die Grundlagen des Zerfalls"));
    EXPECT_EQ(QApplication::applicationDisplayName(), window.windowTitle());
    EXPECT_EQ(start->text(), QStringLiteral("Nochmal"));
    EXPECT_EQ(window.button(ButtonId::Command2)->text(), QStringLiteral("Ende"));
    EXPECT_TRUE(window.session().wakeAt().has_value()) << "the run goes on";
    EXPECT_TRUE(start->hasFocus()) << "L moves no focus";

    // Shift+L turns back, from German to the last language.
    QTest::keyClick(start, Qt::Key_L, Qt::ShiftModifier);
    EXPECT_EQ(window.session().language(), Language::all().back());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Основи поділу ядра"));
}

// German with Ukrainian beside it: T turns the window's words and back, a click on a caption
// shows that one, and G holds the run under the glossary until G or Escape closes it.
TEST(FormWindowSecondLanguageTest, TTurnsTheWordsAndGShowsTheGlossaryAndHoldsTheRun) {
    registerSceneFonts();
    const Language ukrainian = Language::named("uk").value();
    FormWindow window(makeScene(), loadBurstPicture(), kGerman);
    window.setSecondLanguage(ukrainian);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPushButton* start = window.button(ButtonId::Command1);
    QTest::keyClick(start, Qt::Key_Space);
    const auto shown = [](std::string_view german, Language language) {
        return QString::fromStdString(std::string(shownText(language, german)));
    };

    struct Step {
        Qt::Key key;
        Language language;  // every word shown in it after the key
    };
    for (const Step& step : {Step{Qt::Key_T, ukrainian}, Step{Qt::Key_T, kGerman}}) {
        QTest::keyClick(start, step.key);
        EXPECT_EQ(window.session().language(), step.language);
        EXPECT_EQ(start->text(), shown("Nochmal", step.language));
        EXPECT_EQ(window.windowTitle(), shown("Die Grundlagen des Zerfalls", step.language));
        EXPECT_TRUE(window.session().wakeAt().has_value()) << "the run goes on";
    }

    // A click in the middle of the title shows it in Ukrainian, a click beside it German again.
    const Label& title = *window.session().scene().find<Label>(roles::kTitle);
    const std::string german = title.caption;
    const QRect box = pixelRect(title.rect);
    QTest::mouseClick(&window, Qt::LeftButton, {}, box.center());
    EXPECT_EQ(window.session().scene().find<Label>(roles::kTitle)->caption,
              shownText(ukrainian, german));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 5, 5));
    EXPECT_EQ(window.session().scene().find<Label>(roles::kTitle)->caption, german);

    const GlossaryView* glossary = window.glossaryView();
    ASSERT_NE(glossary, nullptr);
    EXPECT_FALSE(glossary->isVisible());
    for (const Qt::Key closing : {Qt::Key_G, Qt::Key_Escape}) {
        QTest::keyClick(start, Qt::Key_G);
        EXPECT_TRUE(glossary->isVisible());
        EXPECT_EQ(glossary->geometry(), window.rect()) << "over the whole scene";
        EXPECT_EQ(glossary->term(0, 0), QStringLiteral("das Neutron, die Neutronen"));
        EXPECT_EQ(glossary->term(0, 1), QString::fromStdString(text(ukrainian, Text::TermNeutron)));
        EXPECT_FALSE(window.session().wakeAt().has_value()) << "the run holds";
        const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&window);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->child(0)->object(), glossary) << "a screen reader reads it first";
        const std::int16_t ticks = *window.session().animation().tickCount();
        QTest::qWait(100);
        EXPECT_EQ(*window.session().animation().tickCount(), ticks);
        QTest::keyClick(start, closing);
        EXPECT_FALSE(glossary->isVisible()) << closing;
        EXPECT_TRUE(window.session().wakeAt().has_value()) << "the run goes on";
        EXPECT_FALSE(window.isFullScreen());
    }
}

// Asked for reduced motion, the window's background stays light through the burst, the picture
// shown as ever, and the screen reader's summary says what is shown; without it the burst turns
// the window magenta.
TEST_F(FormWindowTest, ReducedMotionKeepsTheBurstLight) {
    const QPoint probe(20, 100);  // background, away from every element
    QImage picture[2];
    for (const bool calm : {false, true}) {
        std::int64_t now = 0;
        m_window = std::make_unique<FormWindow>(makeScene(), loadBurstPicture(), kGerman,
                                                [&now] { return now; });
        m_window->setReducedMotion(calm);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(start(), Qt::LeftButton);
        while (m_window->scene().form().backColor != colours::kMagenta && now < 20'000) {
            now = m_window->session().wakeAt().value_or(20'000);
            m_window->wake();
        }
        const Image& image = *m_window->scene().find<Image>(roles::kBurstPicture);
        ASSERT_TRUE(image.visible) << calm;
        const QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Inside the picture's box, clear of its edges' smoothing.
        picture[calm] = shown.copy(
            QRect(qRound(twipsToPixels(image.rect.left)), qRound(twipsToPixels(image.rect.top)),
                  qRound(twipsToPixels(image.rect.width)), qRound(twipsToPixels(image.rect.height)))
                .adjusted(2, 2, -2, -2));
        const QColor background = shown.pixelColor(probe);
        if (calm) {
            // WCAG's relative luminance, near enough for a bound of 0.8: sRGB's curve.
            const auto linear = [](double c) {
                return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            };
            EXPECT_GE(0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF()) +
                          0.0722 * linear(background.blueF()),
                      0.80)
                << background.name().toStdString();
        } else {
            EXPECT_EQ(background, QColor(255, 0, 255));
        }
        const SceneAccessibility* reader = SceneAccessibility::of(m_window.get());
        ASSERT_NE(reader, nullptr);
        const QString summary =
            QAccessible::accessibleInterface(reader->labelId("Summary"))->text(QAccessible::Name);
        EXPECT_EQ(summary.contains(QStringLiteral("magenta")), !calm) << summary.toStdString();
    }
    EXPECT_EQ(picture[0], picture[1]) << "the same picture";
}

// GNOME's "reduce animation" reaches the program: GIO reads it from a schema of a folder of this
// test's own, whose enable-animations is off, with the settings kept in memory. GIO keeps the
// schemas it found for the process, so this is the only case that asks.
TEST(DesktopSettings, GnomesReduceAnimationAsksForReducedMotion) {
    QTemporaryDir schemas;
    ASSERT_TRUE(schemas.isValid());
    QFile schema(schemas.filePath(QStringLiteral("org.gnome.desktop.interface.gschema.xml")));
    ASSERT_TRUE(schema.open(QIODevice::WriteOnly));
    schema.write(R"(<schemalist>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="enable-animations" type="b"><default>false</default></key>
  </schema>
</schemalist>)");
    schema.close();
    ASSERT_EQ(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas.path()}), 0)
        << "glib-compile-schemas (libglib2.0-bin) compiles the schema";
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.path().toLocal8Bit());
    qputenv("GSETTINGS_BACKEND", "memory");
    EXPECT_TRUE(desktopAsksForReducedMotion());
}

}  // namespace
}  // namespace u235
