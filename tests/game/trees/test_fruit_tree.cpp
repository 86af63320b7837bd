// Fruit trees: the look a tree shows for its stage and clock, the withered
// picture's stem, the hanging fruit, the tools, the sway, the gates of a
// pick, and picking, refusals, revival and felling against the local game
// server.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Model/TKFruit.h"
#include "Model/TKModelRows.h"
#include "TreesTestEnv.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "gamekit/TwoCommands.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Widget/TKFruitNode.h"
#include "View/Widget/TKStandaloneProgressAnimation.h"
#include "gamekit/WarnProbe.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKFruit;
using TillKeep::TKIsoFruit;

namespace {

// Fixed device time shared by every test here; ScopedDeviceTime(kNow) pins the clock to it, and
// appleModel derives each plantTime from it.
const int kApple = 270001;  // cycle 3600 s, clearing tool 100010
const int kPear = 270002;
const long long kNow = 2000000000;

// Builds a fruit model at grid (30, 30) whose plantTime lies age seconds before kNow, so that
// under ScopedDeviceTime(kNow) the tree is exactly age seconds old. For example, age 4000 gives
// plantTime 1999996000, which still fits an int. harvestCnt and helpedState go in as given, and
// buildingRow is looked up for itemId so that a pear model gets the pear's row.
TKFruit* appleModel(int harvestCnt, int age, int helped = 0, int itemId = kApple) {
  TKFruit* fruit = TKFruit::create();
  fruit->itemId = itemId;
  fruit->dataId = 7;
  fruit->isoX = 30;
  fruit->isoY = 30;
  fruit->buildingRow = TillKeep::TKModelRows::building(itemId);
  fruit->harvestCnt = harvestCnt;
  fruit->plantTime = static_cast<int>(kNow - age);
  fruit->helpedState = helped;
  return fruit;
}

// Binds the view to the model, computes the model's state, and only then builds the skin, so the
// skin is made after the state is known; placeTree uses the same order. The tree is not added to
// any stage, so tests that tick it or touch it add it themselves.
TKIsoFruit* treeOf(TKFruit* model) {
  TKIsoFruit* tree = TKIsoFruit::create();
  tree->initData(model);
  model->setTreeState();
  tree->initSkin();
  return tree;
}

// Flattens the first entry of currentActionTools into "name/number" strings. That entry is read as
// alternating name and integer objects: for example ["100010", 0, "210001_relive", 5] becomes
// {"100010/0", "210001_relive/5"}. An empty list gives an empty vector, and an odd trailing name
// is skipped by the i + 1 bound.
std::vector<std::string> toolNames(CCArray* tools) {
  std::vector<std::string> out;
  auto* list = static_cast<CCArray*>(tools->objectAtIndex(0));
  for (unsigned int i = 0; i + 1 < list->count(); i += 2) {
    out.push_back(std::string(static_cast<CCString*>(list->objectAtIndex(i))->getCString()) + "/" +
                  std::to_string(static_cast<CCInteger*>(list->objectAtIndex(i + 1))->getValue()));
  }
  return out;
}

using FruitTree = treestest::TreesTest;

// Each case builds a fresh tree at the pinned clock and checks three things: the look name, that
// only a withered tree lacks a fruit node, and that only a withered tree carries the skin child
// tagged 666.
TEST_F(FruitTree, LookFollowsStageClockAndRevival) {
  gamekit::ScopedDeviceTime clock(kNow);
  // age is seconds before kNow: 100 and 2000 fall inside the 3600 s cycle noted at kApple, and
  // 4000 falls past it. helped is the model's helpedState.
  struct {
    int harvestCnt, age, helped;
    const char* look;
  } cases[] = {
      {0, 100, 0, "1"},      {0, 2000, 0, "1HALF"}, {0, 4000, 0, "2"},  // ripe sapling shows "2"
      {2, 100, 0, "2"},      {5, 4000, 0, "3"},                         // stage 4 is drawn as 3
      {9, 100, 3, "3"},      {9, 2000, 3, "3HALF"},                     // revived
      {9, 100, 0, "Wither"}, {13, 100, 3, "Wither"},
  };
  for (const auto& c : cases) {
    TKIsoFruit* tree = treeOf(appleModel(c.harvestCnt, c.age, c.helped));
    EXPECT_EQ(c.look, tree->getTreeState()) << c.harvestCnt << " " << c.age;
    // Whether a case is withered comes only from its expected look, so every case whose look is
    // "Wither" also expects no fruit node and the tagged child.
    const bool withered = std::string(c.look) == "Wither";
    EXPECT_EQ(withered, tree->getFruitNode() == nullptr) << c.look;
    EXPECT_EQ(withered, tree->getSkin()->getChildByTag(666) != nullptr) << c.look;
  }
  // Maps look names to the numbers parseNodeFruitState returns: the half looks take 4 to 6, and
  // "Wither", an undrawn "4" and the empty string all give 0.
  struct {
    const char* look;
    int state;
  } states[] = {{"1", 1},     {"2", 2},     {"3", 3},      {"1HALF", 4}, {"2HALF", 5},
                {"3HALF", 6}, {"Wither", 0}, {"4", 0},      {"", 0}};
  for (const auto& s : states) EXPECT_EQ(s.state, TKIsoFruit::parseNodeFruitState(s.look)) << s.look;
}

// The tree is built with the apple's row, and the row is swapped on the model only afterwards, so
// a matching stem shows that getCacheKey reads the row each time it is called. Keys are matched
// case-sensitively: "appletree" and an unlisted "PearTree" both fall back to the bare "Wither_SW".
TEST_F(FruitTree, WitheredStemFollowsTheCacheKey) {
  gamekit::ScopedDeviceTime clock(kNow);
  struct {
    const char* key;
    const char* stem;
  } cases[] = {{"Blueberry", "Berry_Wither_SW"},        {"CoffeeTree", "Berry_Wither_SW"},
               {"GrapeVine", "GrapeTree_Wither_SW"},    {"Datepalm", "Datepalm_Wither_SW"},
               {"Plumtree", "Walnuttree_Wither_SW"},    {"AppleTree", "AppleTree_Wither_SW"},
               {"PineappleTree", "PineappleTree_Wither_SW"},
               {"PitayaTree", "PitayaTree_Wither_SW"},  {"TeaTree", "TeaTree_Wither_SW"},
               {"appletree", "Wither_SW"},              {"PearTree", "Wither_SW"}};
  // A local subclass that is only there so a blank row can be created with new and given its own
  // base_cache_key.
  struct Row : TillKeep::TKBuildingDefault {};
  for (const auto& c : cases) {
    TKFruit* model = appleModel(13, 100);
    TKIsoFruit* tree = treeOf(model);
    auto* row = new Row();
    // Handed to the autorelease pool so the row outlives the check without the test deleting it.
    row->autorelease();
    row->base_cache_key = c.key;
    model->buildingRow = row;
    EXPECT_EQ(c.stem, tree->getCacheKey()) << c.key;
    EXPECT_EQ("Wither", tree->getTreeStateName());
  }
  // A visitor sees a tree revived by a friend, waiting for its owner, as
  // the revived picture.
  TKFruit* waiting = appleModel(9, 100, 2);
  // harvestCnt 9 with helpedState 2 and no neighbour would look "Wither" (see the look cases);
  // only while visiting does the cache key switch to the stage-3 withered picture.
  TKIsoFruit* tree = treeOf(waiting);
  TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
  gamekit::ScopedNeighbor visit(owner);
  EXPECT_EQ("fruit_wither_stage3", tree->getCacheKey());
}

// A tree 4000 s old with five harvests is ripe at stage 3 and hangs four fruit, tagged 0 to 3.
TEST_F(FruitTree, RipeFruitHangAtTheirStagePairs) {
  gamekit::ScopedDeviceTime clock(kNow);
  TKFruit* model = appleModel(5, 4000);  // stage 3, ripe: slots 0..3 of pairs 5..8
  TKIsoFruit* tree = treeOf(model);
  CCArray* positions = model->getFruitpositionArray();
  ASSERT_EQ(4u, tree->getFruitLayer()->getChildrenCount());
  for (int k = 0; k < 4; ++k) {
    CCNode* fruit = tree->getFruitLayer()->getChildByTag(k);
    ASSERT_NE(nullptr, fruit) << k;
    // getFruitpositionArray is read as a flat list of x, y strings; fruit k uses pair 5 + k, so
    // fruit 0 reads indices 10 and 11. The y value is negated on screen.
    const float x = static_cast<CCString*>(positions->objectAtIndex(2 * (5 + k)))->floatValue();
    const float y = static_cast<CCString*>(positions->objectAtIndex(2 * (5 + k) + 1))->floatValue();
    EXPECT_FLOAT_EQ(x, fruit->getPositionX()) << k;
    EXPECT_FLOAT_EQ(-y, fruit->getPositionY()) << k;
  }
  // The fruit layer is offset by the asset origin: x negated, y kept. That way the pair
  // coordinates above are measured from the picture's origin.
  EXPECT_FLOAT_EQ(-tree->getAssetOriginX(), tree->getFruitLayer()->getPositionX());
  EXPECT_FLOAT_EQ(tree->getAssetOriginY(), tree->getFruitLayer()->getPositionY());
  // A growing tree shows none.
  EXPECT_EQ(0u, treeOf(appleModel(5, 100))->getFruitLayer()->getChildrenCount());
}

// The expected tools depend on harvestCnt, helpedState and whether a neighbour is being visited;
// helpedState 2 offers nothing, and helpedState 3 offers only the clearing item.
TEST_F(FruitTree, ToolsFollowWitheringAndHelp) {
  gamekit::ScopedDeviceTime clock(kNow);
  struct {
    int harvestCnt, helped;
    bool visiting;
    std::vector<std::string> tools;
  } cases[] = {
      {0, 0, false, {"210001_harvest/4"}},
      {0, 0, true, {"thief_Harvest/8"}},
      {13, 0, false, {"100010/0", "210001_relive/5"}},
      {13, 1, false, {"100010/0", "210001_horn/6"}},
      {13, 2, false, {}},
      {13, 3, false, {"100010/0"}},
  };
  TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
  for (const auto& c : cases) {
    TKIsoFruit* tree = treeOf(appleModel(c.harvestCnt, 100, c.helped));
    // setNeighbor is cleared right after each case, so only the case that asks for visiting sees
    // the thief tool, and a failed expectation cannot leak the visit into later cases.
    if (c.visiting) TillKeep::TKGameController::shared()->setNeighbor(owner);
    EXPECT_EQ(c.tools, toolNames(tree->currentActionTools())) << c.harvestCnt << "/" << c.helped;
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  }
}

// Both trees are put on the stage before onGameTick; afterwards the sapling has no running action
// on its root node.
TEST_F(FruitTree, SaplingNeverSwaysAnOlderTreeDoes) {
  gamekit::ScopedDeviceTime clock(kNow);
  TKIsoFruit* sapling = treeOf(appleModel(0, 100));
  gamekit::isoStage()->addChild(sapling);
  sapling->onGameTick();
  EXPECT_FALSE(sapling->getIsSwaying());
  EXPECT_EQ(0u, sapling->getRootNode()->numberOfRunningActions());
  TKIsoFruit* ripe = treeOf(appleModel(0, 4000));  // a ripe sapling shows stage 2
  gamekit::isoStage()->addChild(ripe);
  ripe->onGameTick();
  EXPECT_TRUE(ripe->getIsSwaying());
  // The end-of-sway callback is called by hand to show that it clears the flag that onGameTick
  // set.
  ripe->swayActionCallback();
  EXPECT_FALSE(ripe->getIsSwaying());
  sapling->removeFromParentAndCleanup(true);
  ripe->removeFromParentAndCleanup(true);
}

// seedMax 100 leaves storage room, so in each block only the gate being tested can be what stops
// the pick; every block checks that the pear still hangs both its fruit.
TEST_F(FruitTree, PickGatesRefuseBeforeAnythingIsSent) {
  gamekit::ScopedDeviceTime clock(kNow);
  TillKeep::TKPlayer* me = treestest::player();
  me->seedMax = 100;
  TKIsoFruit* apple = treeOf(appleModel(0, 4000));
  TKIsoFruit* pear = treeOf(appleModel(0, 6000, 0, kPear));  // a 5400 s cycle
  gamekit::isoStage()->addChild(apple);
  gamekit::isoStage()->addChild(pear);
  CCNode* fruit = pear->getFruitLayer()->getChildByTag(0);
  ASSERT_NE(nullptr, fruit);
  // Touching a point inside the fruit selects it. The pick through onFingerOver then acts on the
  // selected fruit, which is why the selection is asserted first.
  treestest::touchAt(fruit->convertToWorldSpace(CCPoint(4, 4)));
  ASSERT_EQ(fruit, pear->getSelectFruit());
  {
    // The apple tree's tool does nothing on a pear tree.
    treestest::HeldTool held(4, apple);
    // The held tool's number 4 is the one the tool list gives the harvest tool; here it is bound
    // to the apple tree, not the pear.
    pear->onFingerOver();
    EXPECT_EQ(2u, pear->getFruitLayer()->getChildrenCount());
  }
  {
    // A full storage: the "crop" notice and no pick.
    me->seedMax = 0;
    treestest::HeldTool held(4, pear);
    pear->onFingerOver();
    EXPECT_EQ(2u, pear->getFruitLayer()->getChildrenCount());
    bool notice = false;
    for (const std::string& call : gamekit::guiCalls())
      notice = notice || call == "showFullStorageLayer(crop)";
    EXPECT_TRUE(notice);
    // Restored so that the visitor block is refused only for its stolen mark and not for storage.
    me->seedMax = 100;
  }
  {
    // A visitor who stole from this tree already drops the tool.
    TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
    gamekit::ScopedNeighbor visit(owner);
    // The model's state is set directly to 1 instead of through a real steal; 8 is the visitor's
    // harvest tool number in the tool list.
    static_cast<TKFruit*>(pear->getModel())->state = 1;
    treestest::HeldTool held(8, pear);
    pear->onFingerOver();
    EXPECT_EQ(2u, pear->getFruitLayer()->getChildrenCount());
  }
  apple->removeFromParentAndCleanup(true);
  pear->removeFromParentAndCleanup(true);
}

// A tap on the tree's footprint finds it unless another tool is being
// dragged (its cursor drawn); a tool left held after the cursor layer was
// emptied (a drag whose end never came) must not hide the tree from taps.
TEST_F(FruitTree, ATapFindsTheTreeUnlessAnotherToolIsDragged) {
  // The tree sits at grid (30, 30), so checkOver(30, 30) probes its own footprint.
  gamekit::ScopedDeviceTime clock(kNow);
  TKIsoFruit* tree = treeOf(appleModel(5, 100));
  const int seedKind = 1;
  struct Case {
    const char* what;
    bool held, drawn, found;
  };
  for (const Case& c : std::vector<Case>{
           {"no tool", false, false, true},
           {"a seed tool left held, its cursor no longer drawn", true, false, true},
           {"a seed tool dragged", true, true, false},
       }) {
    // The held tool lives in a unique_ptr scoped to one case, so the tool is released before the
    // next case starts.
    std::unique_ptr<treestest::HeldTool> held;
    if (c.held) held = std::make_unique<treestest::HeldTool>(seedKind, nullptr);
    // undraw empties the cursor layer while the tool stays held, which is the leftover state the
    // second case expects the tap to ignore.
    if (held != nullptr && !c.drawn) held->undraw();
    EXPECT_EQ(c.found, tree->checkOver(30, 30)) << c.what;
  }
}

TEST_F(FruitTree, WrongDestroyItemDoesNothingAndAMissingOneAsksToBuy) {
  gamekit::ScopedDeviceTime clock(kNow);
  // Clears the recorded warnings so that warnShows counts only what this test causes.
  gamekit::resetWarnLayer();
  TKIsoFruit* tree = treeOf(appleModel(13, 100));
  gamekit::isoStage()->addChild(tree);
  {
    // Item 100011 is not the clearing item noted at kApple, so the tree ignores it: no felling, no
    // warning, and the tool stays in hand.
    treestest::HeldTool held(0, tree, TillKeep::TKModelRows::item(100011));
    tree->onFingerOver();
    EXPECT_FALSE(tree->getIsDestroying());
    EXPECT_NE(nullptr, TillKeep::CursorController::shared()->getCurrentTool());  // still held
    EXPECT_TRUE(gamekit::warnShows().empty());
  }
  {
    // With the right item, and none of it in the package, one shortage warning appears whose entry
    // for 100010 reads "1", and the tool is dropped.
    treestest::HeldTool held(0, tree, TillKeep::TKModelRows::item(100010));
    tree->onFingerOver();
    ASSERT_EQ(1u, gamekit::warnShows().size());
    EXPECT_EQ("1", gamekit::warnShows()[0].at("100010"));
    EXPECT_EQ(nullptr, TillKeep::CursorController::shared()->getCurrentTool());  // dropped
    EXPECT_FALSE(tree->getIsDestroying());
  }
  tree->removeFromParentAndCleanup(true);
}

// helpedState 1 on a withered tree, seen by a level-20 visitor whose owner uid 4242 is not a
// friend.
TEST_F(FruitTree, AVisitorWhoIsNoFriendCannotRevive) {
  gamekit::ScopedDeviceTime clock(kNow);
  TKIsoFruit* tree = treeOf(appleModel(9, 100, 1));
  gamekit::isoStage()->addChild(tree);
  TillKeep::TKPlayer* owner = TillKeep::TKPlayer::create();
  owner->gameuid = 4242;  // not among the player's friends
  gamekit::ScopedNeighbor visit(owner);
  treestest::player()->level = 20;
  // refresh rebuilds the brand layer after the visit and level changes; without it the check would
  // read the layer built before them.
  tree->refresh();
  EXPECT_EQ(0u, tree->getBrandLayer()->getChildrenCount());  // no sign for a stranger
  // The tap leaves both the helped state and the withered look unchanged.
  tree->onClick();
  EXPECT_EQ(1, tree->getModel()->helpedState);
  EXPECT_EQ("Wither", tree->getTreeState());
  tree->removeFromParentAndCleanup(true);
}

// -- against the local game server ----------------------------------------------------

class FruitTreeServer : public treestest::ServerTest {
 protected:
  // A tree placed on the server's farm, the farm reloaded, its view made.
  TKIsoFruit* placeTree(const std::string& fields) {
    // The fields string is spliced in after the iso_y member, so it must hold one or more JSON
    // members with no leading comma; an empty string would leave a trailing comma. Values such as
    // "now-4000" are left for the server to resolve.
    const int id = server.place(gameuid(), "buildings",
                                "{\"itemid\":\"270001\",\"iso_x\":\"30\",\"iso_y\":\"30\"," +
                                    fields + "}");
    EXPECT_GT(id, 0);
    // The new building reaches the client only through a fresh login, after which entity<TKFruit>
    // finds the model by the returned id. A missing model fails the test and returns null, and
    // callers assert on that.
    EXPECT_TRUE(login());
    TKFruit* model = entity<TKFruit>(id);
    EXPECT_NE(nullptr, model);
    if (model == nullptr) return nullptr;
    TKIsoFruit* tree = TKIsoFruit::create();
    tree->initData(model);
    model->setTreeState();
    tree->initSkin();
    gamekit::isoStage()->addChild(tree);
    return tree;
  }
  // Selects the fruit in slot by touching inside it, then holds the harvest tool (number 4) over
  // the tree. The ASSERT only ends this helper, so callers go on to check the fruit count
  // themselves.
  void pick(TKIsoFruit* tree, int slot) {
    CCNode* fruit = tree->getFruitLayer()->getChildByTag(slot);
    ASSERT_NE(nullptr, fruit);
    treestest::touchAt(fruit->convertToWorldSpace(CCPoint(4, 4)));
    treestest::HeldTool held(4, tree);
    tree->onFingerOver();
  }
};

TEST_F(FruitTreeServer, PicksAreCountedByTheServerAndTheLastRestartsTheCycle) {
  ASSERT_TRUE(login());
  // A tree planted 4000 s before the server's now is ripe with two fruit on both clocks.
  TKIsoFruit* tree = placeTree("\"plant_time\":\"now-4000\",\"harvest_cnt\":\"0\"");
  ASSERT_NE(nullptr, tree);
  ASSERT_EQ(2u, tree->getFruitLayer()->getChildrenCount());
  pick(tree, 0);
  EXPECT_EQ(1u, tree->getFruitLayer()->getChildrenCount());
  // The fruit leaves the screen before the server answers; waiting here makes sure the first
  // command was sent before its parameter names are compared.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FruitHarvest") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"packageStr", "itemtype", "dataid", "itemindex"}),
            paramsOf("building/FruitHarvest"));
  pick(tree, 1);
  // The last fruit: the tree starts a new cycle at once.
  EXPECT_EQ(0u, tree->getFruitLayer()->getChildrenCount());
  EXPECT_EQ("2", tree->getTreeState());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FruitHarvest") == 2; }));
  // Gives the second answer frames to be handled before the view is removed and the farm reloaded;
  // the reload then shows two items of 100101, one per pick.
  gamekit::pumpFrames(10);
  tree->removeFromParentAndCleanup(true);
  ASSERT_TRUE(login());
  EXPECT_EQ(2, treestest::session()->getItemCountInPackageById(100101));
}

TEST_F(FruitTreeServer, RefusedPickPutsTheFruitBack) {
  ASSERT_TRUE(login());
  // The server's tree is still growing; the screen believes it ripe.
  TKIsoFruit* tree = placeTree("\"plant_time\":\"now-100\",\"harvest_cnt\":\"0\"");
  ASSERT_NE(nullptr, tree);
  auto* model = static_cast<TKFruit*>(tree->getModel());
  // Moving the local plantTime 4000 s earlier makes only the screen's clock see the tree as ripe.
  // setTreeState and refresh must follow, or the skin would still show no fruit.
  model->plantTime -= 4000;
  model->setTreeState();
  tree->refresh();
  ASSERT_EQ(2u, tree->getFruitLayer()->getChildrenCount());
  const int before = treestest::session()->getItemCountInPackageById(100101);
  pick(tree, 0);
  EXPECT_EQ(1u, tree->getFruitLayer()->getChildrenCount());
  // The refusal is answered by putting the picked fruit back; the harvest count and the package
  // stay as they were.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return tree->getFruitLayer()->getChildrenCount() == 2; }));
  EXPECT_EQ(0, model->harvestCnt);
  EXPECT_EQ(before, treestest::session()->getItemCountInPackageById(100101));
  tree->removeFromParentAndCleanup(true);
}

TEST_F(FruitTreeServer, OwnerAcceptsAFriendsRevivalWithATap) {
  ASSERT_TRUE(login());
  // helpedState 2 with helped_uid 4242 is a revival by a friend that waits for the owner, and it
  // still looks withered.
  TKIsoFruit* tree = placeTree(
      "\"plant_time\":\"now-100\",\"harvest_cnt\":\"9\",\"helped_state\":\"2\","
      "\"helped_uid\":\"4242\"");
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ("Wither", tree->getTreeState());
  EXPECT_EQ(1u, tree->getBrandLayer()->getChildrenCount());  // the friend's head
  // The tap changes the look, the helpedUid and the brand layer at once, before the answer
  // arrives; the reload afterwards checks that the server stored helpedState 3.
  tree->onClick();
  EXPECT_EQ("3", tree->getTreeState());
  EXPECT_EQ(0, tree->getModel()->helpedUid);
  EXPECT_EQ(0u, tree->getBrandLayer()->getChildrenCount());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FruitAcceptRevive") == 1; }));
  gamekit::pumpFrames(10);
  tree->removeFromParentAndCleanup(true);
  ASSERT_TRUE(login());
  bool revived = false;
  engine2d::CCArray* list = treestest::player()->entityList;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* fruit = dynamic_cast<TKFruit*>(list->objectAtIndex(i));
    revived = revived || (fruit != nullptr && fruit->helpedState == 3);
  }
  EXPECT_TRUE(revived);
}

TEST_F(FruitTreeServer, FellingAfterBuyingTheItemRemovesTheTreeOnTheServer) {
  ASSERT_TRUE(login());
  TKIsoFruit* tree =
      placeTree("\"plant_time\":\"now-100\",\"harvest_cnt\":\"13\",\"helped_state\":\"0\"");
  ASSERT_NE(nullptr, tree);
  const int dataId = tree->getModel()->dataId;
  // destroyCollect removes the tree from its parent; the extra retain keeps the pointer valid for
  // the getParent check until the release below.
  tree->retain();
  // The shortage warning's purchase of the missing axe.
  tree->buyNeedSourceBack();
  EXPECT_TRUE(tree->getIsDestroying());
  EXPECT_FALSE(tree->getSkin()->isVisible());
  ASSERT_NE(nullptr, tree->getDestroyAnimation());
  // The felling stands at the far corner of the whole 2 x 2 footprint.
  const CCPoint corner = TillKeep::TKMap::gridToOpengl(32, 32) - TillKeep::TKMap::gridToOpengl(30, 30);
  EXPECT_FLOAT_EQ(corner.x, tree->getDestroyAnimation()->getPositionX());
  EXPECT_FLOAT_EQ(corner.y, tree->getDestroyAnimation()->getPositionY());
  tree->onClick();  // taps are ignored while it falls
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/FruitDestroy") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"itemtype", "dataid", "useCash"}),
            paramsOf("building/FruitDestroy"));
  // The end of the felling (the stage is not running here, so the
  // animation does not play): the reward flies and the tree leaves.
  tree->destroyCollect();
  EXPECT_EQ(nullptr, tree->getParent());
  tree->release();
  gamekit::pumpFrames(10);
  ASSERT_TRUE(login());
  // A fresh login no longer holds any entity with the felled tree's dataId.
  EXPECT_EQ(nullptr, entity<TKFruit>(dataId));
}

TEST_F(FruitTreeServer, RefusedFellingPutsTheTreeAndTheAxeBack) {
  ASSERT_TRUE(login());
  TKIsoFruit* tree =
      placeTree("\"plant_time\":\"now-100\",\"harvest_cnt\":\"13\",\"helped_state\":\"0\"");
  ASSERT_NE(nullptr, tree);
  // The screen believes the package holds an axe; the server's holds none.
  treestest::session()->updatePackageItemCountById(100010, 1);
  {
    // The tool is scoped to this block, so it is released before the outcome is checked.
    treestest::HeldTool held(0, tree, TillKeep::TKModelRows::item(100010));
    tree->onFingerOver();
  }
  EXPECT_TRUE(tree->getIsDestroying());
  // The axe is taken from the local count as soon as felling starts; the refusal then restores it
  // to 1, shows the skin again and drops the animation.
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(100010));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !tree->getIsDestroying(); }));
  EXPECT_TRUE(tree->getSkin()->isVisible());
  EXPECT_EQ(nullptr, tree->getDestroyAnimation());
  EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(100010));
  tree->destroyCollect();  // a late end of the animation changes nothing
  EXPECT_NE(nullptr, tree->getParent());
  tree->removeFromParentAndCleanup(true);
}

// Two commands for one tree before either is answered, one of them failing
// or answered with the server's own figures: afterwards the screen shows what
// a new login shows.
class FruitTwoCommands : public FruitTreeServer,
                         public ::testing::WithParamInterface<std::pair<const char*, int>> {
 protected:
  // The loot layer is made after the server fixture is set up, and TearDown undoes things in
  // reverse order.
  void SetUp() override {
    FruitTreeServer::SetUp();
    loot = std::make_unique<treestest::EnteredLootLayer>();
  }
  // Removes the shown tree, drops the loot layer and puts back the time delta saved when the tree
  // was placed, so that clientAhead in one case cannot shift the clock for later tests.
  void TearDown() override {
    if (shown != nullptr) shown->removeFromParentAndCleanup(true);
    loot.reset();
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta);
    FruitTreeServer::TearDown();
  }
  // Saves the current delta as the synced one before placing the tree, and remembers the dataId so
  // that reload can find the tree after a login.
  TKIsoFruit* tree(const std::string& fields) {
    syncedDelta = TillKeep::TKGlobalDefine::shared()->getDeltaTime();
    shown = placeTree(fields);
    if (shown != nullptr) dataId = shown->getModel()->dataId;
    return shown;
  }
  // The tree as the screen's clock shows it now.
  static void redraw(TKIsoFruit* t) {
    static_cast<TKFruit*>(t->getModel())->setTreeState();
    t->refresh();
  }
  // Replaces the shown tree with one built from a fresh login. It returns false when the login
  // fails or the server no longer has the tree.
  bool reload() {
    shown->removeFromParentAndCleanup(true);
    shown = nullptr;
    if (!login()) return false;
    TKFruit* model = entity<TKFruit>(dataId);
    if (model == nullptr) return false;
    shown = treeOf(model);
    gamekit::isoStage()->addChild(shown);
    return true;
  }
  // Pumps 300 frames so both commands are answered, then redraws at the synced delta, so the look
  // is judged on the server's clock and not on a shifted one. The figures are joined into one text
  // that TwoCommands compares between the screen and a reload.
  std::string figures() {
    gamekit::pumpFrames(300);
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta);  // on the server's clock
    auto* fruit = static_cast<TKFruit*>(shown->getModel());
    redraw(shown);
    return gamekit::figure("apples", treestest::session()->getItemCountInPackageById(kFruit)) +
           gamekit::figure("cash", treestest::player()->points) +
           gamekit::figure("exp", treestest::player()->exp) +
           gamekit::figure("harvests", fruit->harvestCnt) +
           gamekit::figure("plantTime", fruit->plantTime) +
           gamekit::figure("hanging", shown->getFruitLayer()->getChildrenCount()) +
           "marks=" + fruit->harvestState + "\n";
  }
  // Lowers the delta by seconds from the synced value. Case 1 passes 4000, so a tree planted 100 s
  // before on the server looks past its 3600 s cycle on the screen.
  void clientAhead(int seconds) {
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(syncedDelta - seconds);
  }
  // Zeroes the points both on the server and locally, so the screen does not show cash that the
  // server lacks.
  void noCash() {
    ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
    treestest::player()->points = 0;
  }

  // The item that each pick adds to the package, the same id the single-command server tests
  // count.
  static constexpr int kFruit = 100101;
  std::unique_ptr<treestest::EnteredLootLayer> loot;
  TKIsoFruit* shown = nullptr;
  int dataId = 0;
  int syncedDelta = 0;
};

TEST_P(FruitTwoCommands, TheScreenShowsWhatTheServerKept) {
  ASSERT_TRUE(login());
  gamekit::TwoCommands two;
  two.screen = [&] { return figures(); };
  two.reload = [&] { return reload(); };
  TKIsoFruit* t = nullptr;
  // Returns a command that redraws at the screen's current clock before picking, so that slot
  // exists on the fruit layer when the command runs and not only when it is built.
  auto pickSlot = [this](TKIsoFruit* on, int slot) {
    return [this, on, slot] {
      redraw(on);
      pick(on, slot);
    };
  };
  // The int in the parameter picks the scenario; each case places its tree, sets up the clock and
  // cash, and then names the two commands.
  switch (GetParam().second) {
    case 0:  // no cash on the server; the tree is growing there
      t = tree("\"plant_time\":\"now-100\",\"harvest_cnt\":\"0\"");
      ASSERT_NE(nullptr, t);
      noCash();
      two.first = [t] { t->speedUpProducing(5); };
      two.second = pickSlot(t, 0);
      break;
    case 1:  // ripe only on the screen's clock
      t = tree("\"plant_time\":\"now-100\",\"harvest_cnt\":\"0\"");
      ASSERT_NE(nullptr, t);
      clientAhead(4000);
      two.first = pickSlot(t, 0);
      two.second = pickSlot(t, 1);
      break;
    case 2:  // the last pick restarts the cycle; no cash on the server
      t = tree("\"plant_time\":\"now-4000\",\"harvest_cnt\":\"0\",\"harvest_state\":\"1\"");
      ASSERT_NE(nullptr, t);
      clientAhead(30);
      noCash();
      two.first = pickSlot(t, 1);
      two.second = [t] { t->speedUpProducing(5); };
      break;
    case 3:  // the offer is above the price
      t = tree("\"plant_time\":\"now-3000\",\"harvest_cnt\":\"0\"");
      ASSERT_NE(nullptr, t);
      two.first = [t] { t->speedUpProducing(20); };
      two.second = pickSlot(t, 0);
      break;
    case 4:
      t = tree("\"plant_time\":\"now-100\",\"harvest_cnt\":\"0\"");
      ASSERT_NE(nullptr, t);
      two.first = [t] { t->speedUpProducing(20); };
      two.second = pickSlot(t, 0);
      // The second command is marked dropped, so only the speed-up is meant to reach the server.
      two.dropSecond = true;
      break;
    default:
      // An index with no case fails at once, instead of comparing a screen that has no tree.
      FAIL() << "no such case";
  }
  EXPECT_TRUE(gamekit::screenMatchesServer(two));
}

// The string in each pair names the test instance, and the int selects the switch case above.
INSTANTIATE_TEST_SUITE_P(
    Tree, FruitTwoCommands,
    ::testing::Values(std::make_pair("SpeedUpRefusedThenThePickAfterItRefused", 0),
                      std::make_pair("PickRefusedThenTheLastPickRefused", 1),
                      std::make_pair("LastPickKeptAtTheServersTimeSpeedUpRefused", 2),
                      std::make_pair("SpeedUpKeptAtTheServersPricePickKept", 3),
                      std::make_pair("SpeedUpKeptPickDroppedUnsent", 4)),
    [](const ::testing::TestParamInfo<std::pair<const char*, int>>& info) {
      // Uses the pair's text as the instance name, so each name must be a valid gtest identifier
      // and distinct from the others.
      return std::string(info.param.first);
    });

}  // namespace
