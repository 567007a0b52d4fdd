/*
 * Builds the scenes that the tests compare a run against, and steps the virtual clock for them.
 * Both expected scenes start from makeScene() and get their changes by hand, without running any
 * handler, so a wrong handler cannot shape its own expectation. Whatever is not written here is
 * thereby expected to be as in the initial scene.
 */
#include "tests/animation/animation_fixture.h"

#include <algorithm>

namespace u235::testing_support {

Scene expectedAfterFirstStart() {
    Scene s = makeScene();
    s.find<Timer>(names::Timer1)->enabled = true;
    for (ElementName name : {names::Line1, names::Line2, names::Line3}) {
        s.find<Line>(name)->visible = true;
    }
    s.find<Label>(names::Label12)->rect.top = 5000;
    // The twips are literals, so this scene does not depend on unitsToTwips: 4225 units at 1.1928
    // twips each are 5039.58, and 1460 units are 1741.488.
    s.find<Label>(names::Label2)->rect.left = 5039.58;  // 4225 scene units
    s.find<Label>(names::Label2)->font.size = 10;
    s.find<Shape>(names::Shape7)->rect.width = 1741.488;  // 1460 scene units
    s.find<Shape>(names::Shape7)->rect.left = 4556.496;   // 3820 scene units
    s.find<CommandButton>(names::Command2)->enabled = true;
    s.find<CommandButton>(names::Command1)->caption = "Nochmal";
    return s;
}

Scene expectedRest() {
    Scene s = makeScene();
    s.find<CommandButton>(names::Command1)->caption = "Nochmal";
    s.find<CommandButton>(names::Command2)->enabled = true;

    Image& burst = *s.find<Image>(names::Image1);
    burst.visible = true;
    burst.rect.left = unitsToTwips(4600);
    burst.rect.top = 4000;

    struct Place {
        ElementName name;
        double left;  // scene units
        double top;   // twips
    };
    // Where fifteen ticks of phase three lead. Shape1, for example, has its top at 5077 after the
    // first tick and gains 277 with each further one: 5077 + 14 * 277 = 8955.
    for (const Place& p : {Place{names::Shape1, 5100, 8955}, Place{names::Shape2, 4900, 775},
                           Place{names::Shape8, -150, 8750}, Place{names::Shape9, 11900, 9500},
                           Place{names::Shape10, 10850, 1850}}) {
        Shape& shape = *s.find<Shape>(p.name);
        shape.visible = true;
        shape.rect.left = unitsToTwips(p.left);
        shape.rect.top = p.top;
    }
    for (int i = 4; i <= 18; ++i) {
        s.find<Line>("Line" + std::to_string(i))->visible = true;
    }
    for (int i = 6; i <= 12; ++i) {
        s.find<Label>("Label" + std::to_string(i))->visible = true;
    }
    s.find<Label>(names::Label12)->rect.top = 5000;

    Shape& neutron = *s.find<Shape>(names::Shape6);
    neutron.visible = false;
    // 175 ticks of 20 units each.
    neutron.rect.left = unitsToTwips(3500);
    s.find<Label>(names::Label4)->visible = false;

    Shape& nucleus = *s.find<Shape>(names::Shape7);
    nucleus.visible = false;
    nucleus.fillColor = Colour{0x000000FF};
    nucleus.rect = Rect{unitsToTwips(3700), 4300, unitsToTwips(1700), 1700};

    Label& mass = *s.find<Label>(names::Label2);
    mass.visible = false;
    mass.caption = "236";
    mass.rect.left = unitsToTwips(4000);
    mass.rect.top = 4650;
    mass.font.size = 20;
    mass.font.bold = true;
    s.find<Label>(names::Label3)->visible = false;
    s.find<Label>(names::Label5)->visible = false;
    return s;
}

void AnimationTest::ticks(int n) {
    for (int i = 0; i < n; ++i) {
        // A failed assertion leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(m_clock.advanceToNextTick()) << "no timer runs after " << i << " ticks";
    }
}

}  // namespace u235::testing_support
