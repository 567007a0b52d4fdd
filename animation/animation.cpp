/*
 * Passes a click on Command2 to the platform as the request to end the program.
 */
#include "animation.h"

namespace u235 {

Animation::Animation(Scene& scene, Platform& platform) : m_scene(scene), m_platform(platform) {}

void Animation::onCommand1Click() {}
void Animation::onCommand2Click() { m_platform.endProgram(); }
void Animation::onTimer1() {}
void Animation::onTimer2() {}
void Animation::onTimer3() {}

}  // namespace u235
