// Event mushroom trees: the placement search, the tools, and cutting,
// asking for help, a friend's cut and the owner's collection against the
// local game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/TKActivityGarbages.h"
#include "Model/TKModelRows.h"
#include "TreesTestEnv.h"
#include "gamekit/TwoCommands.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "gamekit/WarnProbe.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKActivityGarbages;
using TillKeep::TKIsoActivityGarbage;

namespace {

const int kMushroom = 610001;  // 2 x 2, axe 100010, product 100036, "exp:3"

TKActivityGarbages* mushroomModel(int helped, int dataId = 501) {
  TKActivityGarbages* model = TKActivityGarbages::create();
  model->dataId = dataId;
  model->isoX = 16;
  model->isoY = 34;
  model->helpedState = helped;
  model->activityGarbageRow = TillKeep::TKModelRows::activityGarbage(kMushroom);
  return model;
}

TKIsoActivityGarbage* viewOf(TKActivityGarbages* model) {
  TKIsoActivityGarbage* tree = TKIsoActivityGarbage::create();
  tree->initData(model);
  tree->initSkin();
  gamekit::isoStage()->addChild(tree);
  return tree;
}

std::vector<std::string> toolNames(CCArray* tools) {
  std::vector<std::string> out;
  auto* list = static_cast<CCArray*>(tools->objectAtIndex(0));
  for (unsigned int i = 0; i + 1 < list->count(); i += 2) {
    out.push_back(std::string(static_cast<CCString*>(list->objectAtIndex(i))->getCString()) + "/" +
                  std::to_string(static_cast<CCInteger*>(list->objectAtIndex(i + 1))->getValue()));
  }
  return out;
}

using MushroomTree = treestest::TreesTest;

TEST_F(MushroomTree, PlacementRejectsTheFarEdgeAndFallsBackWhenNothingFits) {
  TillKeep::TKTileManager* tiles = TillKeep::TKTileManager::shared();
  int w = 0, h = 0;
  TKIsoActivityGarbage::placementFootprint(w, h);
  ASSERT_EQ(3, h);  // the largest event tree, as no event tree has the placement row's id
  EXPECT_EQ(1, TKIsoActivityGarbage::checkPosition(CCPoint(10, 10)));
  EXPECT_EQ(1, TKIsoActivityGarbage::checkPosition(CCPoint(10, 67)));   // rows 67 to 69
  EXPECT_EQ(-1, TKIsoActivityGarbage::checkPosition(CCPoint(10, 68)));  // row 70 is free but far
  EXPECT_EQ(-1, TKIsoActivityGarbage::checkPosition(CCPoint(TillKeep::TKMap::MAPTILE_MAX_X, 5)));
  // One taken tile under the footprint blocks it.
  TKIsoActivityGarbage* owner = TKIsoActivityGarbage::create();
  tiles->getTile(11, 11, 1)->setOwner(owner);
  EXPECT_EQ(-1, TKIsoActivityGarbage::checkPosition(CCPoint(10, 10)));
  tiles->getTile(11, 11, 1)->setOwner(nullptr);
  // Every tile taken: the fixed fallback.
  std::vector<TillKeep::TKTile*> taken;
  for (int x = TillKeep::TKMap::MAPTILE_MIN_X; x < TillKeep::TKMap::MAPTILE_MAX_X; ++x) {
    for (int y = TillKeep::TKMap::MAPTILE_MIN_Y; y < TillKeep::TKMap::MAPTILE_MAX_Y; ++y) {
      TillKeep::TKTile* tile = tiles->getTile(x, y, 1);
      if (tile != nullptr && tile->getOwner() == nullptr) {
        tile->setOwner(owner);
        taken.push_back(tile);
      }
    }
  }
  const CCPoint none = TKIsoActivityGarbage::getActivityGarbagePosition();
  EXPECT_FLOAT_EQ(54, none.x);
  EXPECT_FLOAT_EQ(-8, none.y);
  for (TillKeep::TKTile* tile : taken) tile->setOwner(nullptr);
  // A free farm gives a spot that fits.
  const CCPoint spot = TKIsoActivityGarbage::getActivityGarbagePosition();
  EXPECT_EQ(1, TKIsoActivityGarbage::checkPosition(spot));
}

TEST_F(MushroomTree, ToolsSignAndTheFarmersFarm) {
  struct {
    int helped;
    std::vector<std::string> tools;
    unsigned int signs;
  } cases[] = {{0, {"100010/0", "MushroomTree_relive/5"}, 0},
               {1, {"100010/0", "210001_horn/6"}, 1},
               {2, {}, 1},  // the friend's head
               {3, {"100010/0"}, 0}};
  for (const auto& c : cases) {
    TKIsoActivityGarbage* tree = viewOf(mushroomModel(c.helped));
    EXPECT_EQ(c.tools, toolNames(tree->currentActionTools())) << c.helped;
    EXPECT_EQ(c.signs, tree->getBrandLayer()->getChildrenCount()) << c.helped;
    tree->removeFromParentAndCleanup(true);
  }
  // On the farmer's farm a tap does nothing, whatever the tree asks.
  gamekit::resetWarnLayer();
  TillKeep::TKPlayer* farmer = TillKeep::TKPlayer::create();
  farmer->gameuid = 3006;
  treestest::player()->level = 10;
  gamekit::ScopedNeighbor visit(farmer);
  TKIsoActivityGarbage* tree = viewOf(mushroomModel(1));
  tree->onClick();
  EXPECT_FALSE(tree->getIsDestroying());
  EXPECT_TRUE(gamekit::warnShows().empty());
  tree->removeFromParentAndCleanup(true);
}

class MushroomServer : public treestest::ServerTest {
 protected:
  // A mushroom tree on the server's farm (placement 501) and its view.
  TKIsoActivityGarbage* placeTree(int helped, int helper = 0) {
    EXPECT_GT(server.place(gameuid(), "activityGarbages",
                           "{\"dataid\":\"501\",\"helped_state\":\"" + std::to_string(helped) +
                               "\",\"helped_gameuid\":\"" + std::to_string(helper) + "\"}"),
              0);
    EXPECT_TRUE(login());
    // Event trees show from level 16 on; the seed farm's player is level 3,
    // so the model is made here as the world would make it.
    TKActivityGarbages* model = mushroomModel(helped);
    model->helpedUid = helper;
    return viewOf(model);
  }
  void levelUp() {
    // Debris is cleared from level 5: the server's player too.
    treestest::player()->level = 6;
  }
};

TEST_F(MushroomServer, OwnerCutsAloneForThreeProducts) {
  ASSERT_TRUE(login());
  TKIsoActivityGarbage* tree = placeTree(0);
  ASSERT_NE(nullptr, tree);
  tree->retain();
  // The seed farm's player is level 3: the server refuses and the tree
  // stands again.
  tree->buyNeedSourceBack();
  EXPECT_TRUE(tree->getIsDestroying());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("MushroomCmd") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"action", "useCash", "dataid"}), paramsOf("MushroomCmd"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !tree->getIsDestroying(); }));
  EXPECT_TRUE(tree->getSkin()->isVisible());
  EXPECT_NE(nullptr, tree->getParent());
  tree->removeFromParentAndCleanup(true);
  tree->release();
}

TEST_F(MushroomServer, AskingForHelpIsKeptByTheServer) {
  ASSERT_TRUE(login());
  TKIsoActivityGarbage* tree = placeTree(0);
  ASSERT_NE(nullptr, tree);
  {
    treestest::HeldTool held(5, tree);
    tree->onFingerOver();
    EXPECT_NE(nullptr, TillKeep::CursorController::shared()->getCurrentTool());  // stays in hand
  }
  EXPECT_EQ(1, tree->getModel()->helpedState);
  EXPECT_EQ(1u, tree->getBrandLayer()->getChildrenCount());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("MushroomCmd") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"action", "dataid"}), paramsOf("MushroomCmd"));
  // Level 3 on the server: refused, and the sign goes again.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return tree->getModel()->helpedState == 0; }));
  EXPECT_EQ(0u, tree->getBrandLayer()->getChildrenCount());
  tree->removeFromParentAndCleanup(true);
}

TEST_F(MushroomServer, OwnerCollectsATreeAFriendCut) {
  ASSERT_TRUE(login());
  TKIsoActivityGarbage* tree = placeTree(2, 4242);
  ASSERT_NE(nullptr, tree);
  levelUp();
  tree->retain();
  tree->onClick();
  EXPECT_EQ(nullptr, tree->getParent());  // collected and gone
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("MushroomCmd") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"action", "dataid"}), paramsOf("MushroomCmd"));
  tree->release();
}

// Two commands for one tree before either is answered, one failing:
// afterwards the screen shows what a new login shows.
class MushroomTwoCommands : public MushroomServer {
 protected:
  void TearDown() override {
    if (tree != nullptr) {
      tree->removeFromParentAndCleanup(true);
      tree->release();
    }
    MushroomServer::TearDown();
  }
  // The tree as the screen shows it: its help state, -1 when it is gone.
  std::string shown() {
    gamekit::pumpFrames(120);
    const bool standing =
        tree->getParent() != nullptr && !tree->getIsDestroying() && tree->getModel() != nullptr;
    return gamekit::figure("helped", standing ? tree->getModel()->helpedState : -1);
  }
  // The tree as a new login loads it.
  std::string loaded() {
    int helped = -1;
    auto* trees = dynamic_cast<engine2d::CCDictionary*>(loadGameData()->objectForKey("activityGarbages"));
    engine2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(trees, element) {
      auto* entry = dynamic_cast<engine2d::CCDictionary*>(element->getObject());
      if (entry != nullptr && entry->valueForKey("dataid")->intValue() == 501) {
        helped = entry->valueForKey("helped_state")->intValue();
      }
    }
    return gamekit::figure("helped", helped);
  }

  TKIsoActivityGarbage* tree = nullptr;
};

TEST_F(MushroomTwoCommands, AskingForHelpRefusedThenTheCutRefused) {
  ASSERT_TRUE(login());
  tree = placeTree(0);
  ASSERT_NE(nullptr, tree);
  tree->retain();
  bool reloaded = false;
  gamekit::TwoCommands two;
  // The seed farm's player is level 3 on the server: both are refused.
  two.first = [this] {
    treestest::HeldTool held(5, tree);
    tree->onFingerOver();
  };
  two.second = [this] { tree->buyNeedSourceBack(); };
  two.screen = [&] { return reloaded ? loaded() : shown(); };
  two.reload = [&] { return reloaded = login(); };
  EXPECT_TRUE(gamekit::screenMatchesServer(two));
}

}  // namespace
