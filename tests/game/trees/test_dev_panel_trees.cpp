// The developer panel's event-tree actions: placing a mushroom tree on the
// local game server's farm (the server grows none by itself yet). Fruit trees
// and pastures come from the shop and are no panel actions.

#include <gtest/gtest.h>

#include "Dev/TKDevPanel.h"
#include "TreesTestEnv.h"

namespace {

class DevPanelTrees : public treestest::ServerTest {};

TEST_F(DevPanelTrees, GrowsAMushroomTreeOnTheServersFarm) {
  ASSERT_TRUE(login());
  // Event trees show from level 16.
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":16}"));
  ASSERT_TRUE(login());
  ASSERT_EQ(0u, treestest::player()->activityGarbageList->count());
  ASSERT_TRUE(TillKeep::TKDevPanel::run("Event trees", "Grow a mushroom tree"));
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    for (const auto& r : server.captured())
      if (r.target == "/control/place") return true;
    return false;
  }));
  // The server has the request once it is captured, and stores the tree
  // right after: a login shortly later finds it.
  auto treesAfterLogin = [&] {
    if (!login()) return -1;
    return static_cast<int>(treestest::player()->activityGarbageList->count());
  };
  int trees = treesAfterLogin();
  for (int attempt = 0; attempt < 20 && trees == 0; ++attempt) {
    gamekit::pumpFrames(10);
    trees = treesAfterLogin();
  }
  EXPECT_EQ(1, trees);
  // Fruit trees and pastures are bought in the shop.
  for (const char* gone : {"Plant a ripe apple tree", "Plant a withered apple tree",
                           "Plant a tree a friend revived"}) {
    EXPECT_FALSE(TillKeep::TKDevPanel::run("Trees", gone)) << gone;
  }
  EXPECT_FALSE(TillKeep::TKDevPanel::run("Pastures", "Build a cow pasture with two cows"));
}

}  // namespace
