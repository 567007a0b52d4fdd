#pragma once

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "scene/scene.h"

namespace u235::testing_support {

/// Every element's state (and the window's background under "Form1") as text, geometry rounded to
/// 0.01 twips, so that two scenes compare element by element with readable differences.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const Scene& scene);

/// The names whose state differs between two snapshots.
std::set<std::string> changed(const Snapshot& before, const Snapshot& after);

/// One failure per differing element.
::testing::AssertionResult sameScene(const Snapshot& expected, const Snapshot& actual);

/// A horizontal value that a handler gives in scene units, in twips.
constexpr double unitsToTwips(double units) {
    return units * static_cast<double>(1.1928f);
}

}  // namespace u235::testing_support
