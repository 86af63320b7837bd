// The developer panel's tree, pasture and event-tree actions: placing on the
// local game server's farm.

#include <gtest/gtest.h>

#include "Dev/TKDevPanel.h"
#include "Model/TKFruit.h"
#include "TreesTestEnv.h"

namespace {

class DevPanelTrees : public treestest::ServerTest {};

TEST_F(DevPanelTrees, PlantsATreeOnTheServersFarm) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(TillKeep::TKDevPanel::run("Trees", "Plant a ripe apple tree"));
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    for (const auto& r : server.captured())
      if (r.target == "/control/place") return true;
    return false;
  }));
  // The server has the request once it is captured, and stores the tree
  // right after: a login shortly later finds it.
  auto treesAfterLogin = [&] {
    if (!login()) return -1;
    int trees = 0;
    engine2d::CCArray* list = treestest::player()->entityList;
    for (unsigned int i = 0; i < list->count(); ++i) {
      trees += dynamic_cast<TillKeep::TKFruit*>(list->objectAtIndex(i)) != nullptr ? 1 : 0;
    }
    return trees;
  };
  int trees = treesAfterLogin();
  for (int attempt = 0; attempt < 20 && trees == 0; ++attempt) {
    gamekit::pumpFrames(10);
    trees = treesAfterLogin();
  }
  EXPECT_EQ(1, trees);
}

}  // namespace
