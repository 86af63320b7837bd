#pragma once
// Helpers of the layer and menu tests: a director running one scene on the
// 480 x 320 view, and touches entered through the GL view the way the window
// system enters them (view coordinates: origin top left, y down).

#include <gtest/gtest.h>

#include "engine2d.h"
#include "testkit/GLFixtures.h"

namespace layertest {

class SceneFixture : public testkit::SceneGLFixture {};

}  // namespace layertest
