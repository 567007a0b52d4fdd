#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/animation.h"
#include "animation/clock.h"
#include "tests/animation/scene_snapshot.h"

namespace u235::testing_support {

/// Stands in for the platform: it only counts the requests to end the program.
class RecordingPlatform : public Platform {
public:
    void endProgram() override { ++m_endRequests; }
    int endRequests() const { return m_endRequests; }

private:
    int m_endRequests = 0;
};

/// The scene as the first Start leaves it: the initial scene with the values the Start changes,
/// taken from the scene table's twips.
Scene expectedAfterFirstStart();

/// The scene a complete run rests in.
Scene expectedRest();

/// A fresh scene driven by the animation on a virtual clock at the default granularity.
class AnimationTest : public ::testing::Test {
protected:
    /// Delivers the next n ticks, whichever timer they come from.
    void ticks(int n);

    const Shape& shape(ElementName name) const { return *m_scene.find<Shape>(name); }
    const Label& label(ElementName name) const { return *m_scene.find<Label>(name); }
    const Line& line(ElementName name) const { return *m_scene.find<Line>(name); }
    const Image& image(ElementName name) const { return *m_scene.find<Image>(name); }
    bool timerEnabled(ElementName name) const { return m_scene.find<Timer>(name)->enabled; }
    const CommandButton& button(ElementName name) const {
        return *m_scene.find<CommandButton>(name);
    }

    Scene m_scene = makeScene();
    RecordingPlatform m_platform;
    Animation m_animation{m_scene, m_platform};
    Clock m_clock{m_animation};
};

}  // namespace u235::testing_support
