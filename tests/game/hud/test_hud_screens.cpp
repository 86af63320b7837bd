// The HUD, the level-up dialog and the achievements dialog drawn over a
// plain field, written as PNGs under the test output directory for review
// ("hud_960x640.png", "hud_1136x640.png", "levelup.png", "achievements.png").
#include <gtest/gtest.h>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "HudTestEnv.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "testkit/Pixels.h"

namespace {

using namespace engine2d;

// Field colour shared by the background layer and drawnIn, which counts a pixel as drawn when it
// lies more than 8 from this colour.
const testkit::RGBA kField = {96, 160, 72, 255};

class HudScreens : public hudtest::HudTest {
 protected:
  // The colour layer goes in at z -1 so the HUD and dialogs draw over it, and the player values
  // give the HUD non-zero numbers to render.
  void fieldAndPlayer() {
    CCLayerColor* field = CCLayerColor::create(ccc4(kField.r, kField.g, kField.b, 255));
    scene->addChild(field, -1);
    TillKeep::TKPlayer* p = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
    p->level = 5;
    p->exp = 150;
    p->coin = 12480;
    p->points = 36;
    p->charm = 420;
    p->visitEnergy = 14;
  }
  void showPopup(TillKeep::TKPopup* popup) {
    auto* manager = TillKeep::TKPopupManager::shared();
    // The popup manager is a shared instance that TearDown detaches, so it is attached to this
    // test's scene only when it has no parent yet.
    if (manager->getParent() == nullptr) scene->addChild(manager);
    manager->showPopup(popup, true, nullptr, uiLayer, true);
    advance(0.6f);  // the open effect
  }
  // Closing comes first, and 30 pump steps let the close run before the manager is detached. The
  // shared dialogs are then purged so the next test builds fresh ones, and the base teardown runs
  // last.
  void TearDown() override {
    TillKeep::TKPopupManager::shared()->closeAll();
    pump.step(30);
    TillKeep::TKPopupManager::shared()->removeFromParent();
    if (TillKeep::TKLevelUpLayer1::hasShared()) TillKeep::TKLevelUpLayer1::shared()->purgePopup();
    if (TillKeep::AchievementLayer::hasShared()) TillKeep::AchievementLayer::shared()->purgePopup();
    HudTest::TearDown();
  }
  // Pixels that differ from the field in a rectangle.
  int drawnIn(int x, int y, int w, int h) {
    const std::vector<uint8_t> px = testkit::readPixels(x, y, w, h);
    int drawn = 0;
    // Four bytes per pixel in RGBA order; the i + 3 bound skips a trailing partial pixel if the
    // buffer length is not a multiple of four.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      const testkit::RGBA c{px[i], px[i + 1], px[i + 2], px[i + 3]};
      if (!testkit::near(c, kField, 8)) ++drawn;
    }
    return drawn;
  }
};

class HudScreens960 : public HudScreens {
 protected:
  // The comma operator sets both sizes in one statement before the base fixture uses them.
  HudScreens960() { sceneWidth = 960, sceneHeight = 640; }
};
class HudScreens1136 : public HudScreens {
 protected:
  HudScreens1136() { sceneWidth = 1136, sceneHeight = 640; }
};

TEST_F(HudScreens960, HudOverTheField) {
  fieldAndPlayer();
  showHud();
  TillKeep::NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  advance(0.1f);
  const std::string path = drawAndSave("hud_960x640.png");
  // The corners carry the HUD; the middle of the field stays clear.
  EXPECT_GT(drawnIn(0, sceneHeight - 80, 200, 80), 500);
  EXPECT_GT(drawnIn(sceneWidth - 200, sceneHeight - 80, 200, 80), 500);
  EXPECT_GT(drawnIn(sceneWidth - 120, 0, 120, 120), 500);
  // Zero means any stray HUD pixel in the central 200 by 200 square fails the test.
  EXPECT_EQ(drawnIn(sceneWidth / 2 - 100, sceneHeight / 2 - 100, 200, 200), 0);
  std::printf("HUD screenshot: %s\n", path.c_str());
}

// Same checks as the 960 case except the right-hand 120 by 120 bottom corner.
TEST_F(HudScreens1136, HudOverTheField) {
  fieldAndPlayer();
  showHud();
  TillKeep::NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  advance(0.1f);
  const std::string path = drawAndSave("hud_1136x640.png");
  EXPECT_GT(drawnIn(0, sceneHeight - 80, 200, 80), 500);
  EXPECT_GT(drawnIn(sceneWidth - 200, sceneHeight - 80, 200, 80), 500);
  EXPECT_EQ(drawnIn(sceneWidth / 2 - 100, sceneHeight / 2 - 100, 200, 200), 0);
  std::printf("HUD screenshot: %s\n", path.c_str());
}

// The storage reminder's gold fill covers the stored share of its track and
// never reaches outside it.
TEST_F(HudScreens, StorageFillMatchesTheStoredShare) {
  fieldAndPlayer();
  showHud();
  CCNode* bar = member("m_storageProgressBar");
  ASSERT_NE(bar, nullptr);
  // The child tagged 2 is the reference whose world start and width the fill is checked against.
  CCNode* track = bar->getChildByTag(2);
  ASSERT_NE(track, nullptr);
  const CCPoint start = bar->convertToWorldSpace(track->getPosition());
  // Width is measured after the world transform, so any scaling of the bar or its parents is
  // included.
  const float width =
      bar->convertToWorldSpace(track->getPosition() + CCPoint(track->getContentSize().width, 0)).x -
      start.x;
  // 150 over 100 checks that the fill clamps at a full track, and 40 over 200 checks that capacity
  // is used rather than a fixed 100.
  const struct { int count, capacity; } cases[] = {{32, 100}, {100, 100}, {150, 100}, {40, 200}};
  for (const auto& c : cases) {
    // Each case starts with the storage layer hidden before showStorageLayer is called again.
    member("m_showStorageLayer")->setVisible(false);
    hud->showStorageLayer("crop", c.count, c.capacity);
    drawAndSave("storage_" + std::to_string(c.count) + ".png");
    // Gold columns along the bar's middle row, from 24 points left of the
    // track (clear of the storage icon) to 40 points past its end.
    const int x0 = static_cast<int>(start.x) - 24;
    const int w = static_cast<int>(width) + 64;
    const std::vector<uint8_t> px = testkit::readPixels(x0, static_cast<int>(start.y), w, 1);
    int first = -1, last = -1;
    for (int i = 0; i < w; ++i) {
      const uint8_t r = px[4 * i], g = px[4 * i + 1], b = px[4 * i + 2];
      // A pixel counts as gold when it has high red, medium-high green and low blue.
      if (r > 190 && g > 120 && b < 110) {
        if (first < 0) first = i;
        last = i;
      }
    }
    // Example: 32 of 100 gives share 0.32, so on a 200-point track the fill should end 64 points
    // after start.x. 150 of 100 clamps to 1.0.
    const float share = std::min(1.0f, static_cast<float>(c.count) / c.capacity);
    ASSERT_GE(first, 0) << c.count;
    EXPECT_NEAR(x0 + first, start.x, 2.0f) << c.count;
    // last is the index of the last gold pixel, so last + 1 is the exclusive end compared with the
    // expected fill end.
    EXPECT_NEAR(x0 + last + 1, start.x + share * width, 3.0f) << c.count;
  }
}

// The charm-ranking button shown on the own farm sits at the screen's right
// edge below the currency bars, not out over the field.
TEST_F(HudScreens, RankingButtonAtTheRightEdge) {
  fieldAndPlayer();
  showHud();
  advance(0.1f);
  // boundingBox is in the parent's space, so both corners are converted to world space to compare
  // against screen edges.
  auto box = [this](const char* name) {
    CCNode* n = member(name);
    CCRect r = n->boundingBox();
    const CCPoint lo = n->getParent()->convertToWorldSpace(r.origin);
    const CCPoint hi =
        n->getParent()->convertToWorldSpace(r.origin + CCPoint(r.size.width, r.size.height));
    return CCRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  };
  ASSERT_TRUE(member("rewardListBtn")->isVisible());
  const CCRect star = box("rewardListBtn");
  EXPECT_GT(star.getMaxX(), sceneWidth - 40);
  EXPECT_LE(star.getMaxX(), sceneWidth);
  // The button's top must sit below the bottom of the energy add button and its bottom within 240
  // points of the top edge.
  EXPECT_LT(star.getMaxY(), box("energyAddBtn").getMinY());
  EXPECT_GT(star.getMinY(), sceneHeight - 240);
}

TEST_F(HudScreens, LevelUpDialog) {
  fieldAndPlayer();
  showHud();
  TillKeep::NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  showPopup(TillKeep::TKLevelUpLayer1::shared()->setLevel(5));
  const std::string path = drawAndSave("levelup.png");
  // At least 20000 of the 40000 centre pixels must differ from the field, so the dialog has to
  // cover at least half the square.
  EXPECT_GT(drawnIn(sceneWidth / 2 - 100, sceneHeight / 2 - 100, 200, 200), 20000);
  std::printf("Level-up screenshot: %s\n", path.c_str());
}

TEST_F(HudScreens, AchievementsDialog) {
  fieldAndPlayer();
  CCArray* list = TillKeep::TKGameObjectManager::shared()->getSession()->userAchievementList;
  // The session list is shared, so it is emptied before the five records are added here and
  // emptied again at the end.
  list->removeAllObjects();
  const std::tuple<int, int, const char*> records[] = {
      {40001, 60, "1"}, {40002, 250, "1,1,1"}, {40003, 3, ""}, {40004, 25, "1"}, {40005, 12, "1"}};
  for (const auto& r : records) {
    auto* record = TillKeep::TKUserAchievement::create();
    record->dataId = std::get<0>(r);
    record->score = std::get<1>(r);
    record->status = std::get<2>(r);
    list->addObject(record);
  }
  // The records are in place before the HUD and dialog are shown, so the dialog is built from
  // these five.
  showHud();
  TillKeep::NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  showPopup(TillKeep::AchievementLayer::shared());
  const std::string path = drawAndSave("achievements.png");
  EXPECT_GT(drawnIn(sceneWidth / 2 - 100, sceneHeight / 2 - 100, 200, 200), 20000);
  std::printf("Achievements screenshot: %s\n", path.c_str());
  list->removeAllObjects();
}

}  // namespace
