#pragma once

#include "scene/scene.h"

namespace u235 {

/// The element that a test build of a front end lacks: the Start handler fails where it would
/// show it, so that the report of the fatal run-time error can be checked from outside.
inline constexpr ElementName kFaultElement = names::Line2;

/// The scene a front end starts with: the table's, or in a test build (U235_FAULT_BUILD) the
/// table's less kFaultElement. Inline, so that each front end's own build decides.
inline Scene startingScene() {
#ifdef U235_FAULT_BUILD
    return makeScene().without(kFaultElement);
#else
    return makeScene();
#endif
}

}  // namespace u235
