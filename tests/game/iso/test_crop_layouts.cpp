// The crops' growth layouts as the game reads them: one "<seed>.ccbi" per
// seed of the configuration, whose timeline "<seed>_<n>" shows look n (the
// sheet frame "<seed>_<n>.png", n from 0) and nothing else; and a plot that
// shows the look of its crop's age through its layout.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKCCBHelper.h"
#include "IsoTestEnv.h"
#include "Model/TKFarm.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "View/Iso/TKIsoFarm.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCSprite;
using engine2d::CCSpriteFrame;
using engine2d::CCSpriteFrameCache;

namespace {

constexpr long long kNow = 2000000000;

// The sprites of `root`'s children that are visible.
std::vector<CCSprite*> visibleSprites(CCNode* root) {
  std::vector<CCSprite*> out;
  CCArray* children = root->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
    if (sprite != nullptr && sprite->isVisible()) out.push_back(sprite);
  }
  return out;
}

class CropLayouts : public isotest::IsoTest {};

TEST_F(CropLayouts, EverySeedShowsOneLookPerTimeline) {
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  frames->addSpriteFramesWithFile("Crops.plist");
  std::vector<std::string> seeds;
  for (int id : {100001, 100002, 100003, 100704, 100705, 100706, 320001, 100708, 100709, 100710,
                 100711, 100712, 100713, 100014, 100015, 350011}) {
    TillKeep::TKItemDefault* row = TillKeep::TKModelRows::item(id);
    ASSERT_NE(row, nullptr) << id;
    seeds.push_back(row->name);
  }
  for (const std::string& seed : seeds) {
    SCOPED_TRACE(seed);
    CCNode* owner = CCNode::create();
    TillKeep::TKCropAnimation layout = TillKeep::readCropAnimation(seed + ".ccbi", owner);
    ASSERT_NE(layout.root, nullptr);
    ASSERT_NE(layout.animationManager, nullptr);
    ASSERT_EQ(layout.root->getChildrenCount(), 6u);
    for (int n = 0; n <= 5; ++n) {
      const std::string look = seed + "_" + std::to_string(n);
      layout.animationManager->runAnimationsForSequenceNamed(look.c_str());
      std::vector<CCSprite*> shown = visibleSprites(layout.root);
      ASSERT_EQ(shown.size(), 1u) << look;
      CCSpriteFrame* frame = frames->spriteFrameByName((look + ".png").c_str());
      ASSERT_NE(frame, nullptr) << look;
      EXPECT_TRUE(shown[0]->isFrameDisplayed(frame)) << look;
      // Standing on the land's bottom left.
      EXPECT_EQ(shown[0]->getAnchorPoint().x, 0);
      EXPECT_EQ(shown[0]->getAnchorPoint().y, 0);
      EXPECT_EQ(shown[0]->getPositionY(), 30);
    }
  }
}

TEST_F(CropLayouts, APlotDrawsTheLookOfItsCropsAge) {
  auto clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
  TillKeep::TKGameObjectManager::shared()->reset();
  // Carrots grow 60 s: 30 s after planting the look is 2, ripe it is 5.
  struct Case {
    int age;
    const char* frame;
  } cases[] = {{30, "carrot_2.png"}, {60, "carrot_5.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    TillKeep::TKFarm* model = TillKeep::TKFarm::create();
    model->dataId = 1;
    model->itemId = 220001;
    model->placeTime = 1;
    model->isoX = 20;
    model->isoY = 20;
    model->buildingRow = TillKeep::TKModelRows::building(220001);
    model->plantId = 320001;
    model->plantTime = static_cast<int>(kNow - c.age);
    TillKeep::TKIsoFarm* view = TillKeep::TKIsoFarm::create();
    view->initData(model);
    model->setState();
    view->initSkin();
    for (int tick = 0; tick < 3; ++tick) view->onGameTick();
    // The crop node holds the layout's look in a batch of the crops' sheet.
    CCNode* crop = view->getSkin()->getChildByTag(1);
    ASSERT_NE(crop, nullptr);
    CCSpriteFrame* frame =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(c.frame);
    ASSERT_NE(frame, nullptr);
    bool drawn = false;
    CCArray* batches = crop->getChildren();
    for (unsigned int i = 0; batches != nullptr && i < batches->count(); ++i) {
      for (CCSprite* sprite : visibleSprites(static_cast<CCNode*>(batches->objectAtIndex(i)))) {
        drawn = drawn || sprite->isFrameDisplayed(frame);
      }
    }
    EXPECT_TRUE(drawn);
    view->dispose();
  }
  gamekit::resetGameController();
  TillKeep::TKGameObjectManager::shared()->reset();
}

// Look 0 is normally its own picture; when the sheet lacks it, the plot
// draws the layout's timeline of look 0 instead of nothing.
TEST_F(CropLayouts, AMissingLookZeroPictureFallsBackToTheLayout) {
  auto clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
  TillKeep::TKGameObjectManager::shared()->reset();
  CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
  cache->addSpriteFramesWithFile("Crops.plist");
  TillKeep::TKFarm* model = TillKeep::TKFarm::create();
  model->dataId = 1;
  model->itemId = 220001;
  model->placeTime = 1;
  model->isoX = 20;
  model->isoY = 20;
  model->buildingRow = TillKeep::TKModelRows::building(220001);
  model->plantId = 320001;
  model->plantTime = static_cast<int>(kNow - 30);
  TillKeep::TKIsoFarm* view = TillKeep::TKIsoFarm::create();
  view->initData(model);
  model->setState();
  view->initSkin();
  for (int tick = 0; tick < 3; ++tick) view->onGameTick();
  // The layout has been read; now the sheet loses the look-0 picture.
  CCSpriteFrame* seedLook = cache->spriteFrameByName("carrot_0.png");
  ASSERT_NE(seedLook, nullptr);
  seedLook->retain();
  engine2d::CCDictionary* gone = engine2d::CCDictionary::create();
  engine2d::CCDictionary* frames = engine2d::CCDictionary::create();
  frames->setObject(engine2d::CCDictionary::create(), "carrot_0.png");
  gone->setObject(frames, "frames");
  cache->removeSpriteFramesFromDictionary(gone);
  ASSERT_EQ(cache->spriteFrameByName("carrot_0.png"), nullptr);
  model->plantTime = static_cast<int>(kNow);  // just sown: look 0
  model->setState();
  for (int tick = 0; tick < 3; ++tick) view->onGameTick();
  ASSERT_EQ(0, view->getFarmStatueCacheKey());
  CCNode* crop = view->getSkin()->getChildByTag(1);
  ASSERT_NE(crop, nullptr);
  bool drawn = false;
  CCArray* batches = crop->getChildren();
  for (unsigned int i = 0; batches != nullptr && i < batches->count(); ++i) {
    for (CCSprite* sprite : visibleSprites(static_cast<CCNode*>(batches->objectAtIndex(i)))) {
      drawn = drawn || sprite->isFrameDisplayed(seedLook);
    }
  }
  seedLook->release();
  cache->removeSpriteFramesFromFile("Crops.plist");  // the whole sheet again
  cache->addSpriteFramesWithFile("Crops.plist");
  EXPECT_TRUE(drawn);
  view->dispose();
  gamekit::resetGameController();
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace
