// The drawn resources as the engine reads them: every frame of the frame
// index from its sheet, the loading sheet's texture in its PVR/CCZ form, the
// crop harvest skeleton with an animation for every seed of the
// configuration, the missing-frame fallback and the fonts. The art build
// (target "art", part of the full build) writes them into Resources/.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Ext/Shader/TKSkeletonDataManager.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "spine/SkeletonData.h"
#include "testkit/GLFixtures.h"

using namespace engine2d;

namespace {

// Loads what the art build writes into the game resources through the engine's caches and checks
// it: the frame index and every sheet it names, six crop frames for each seed found in the item
// database, the loading sheet's compressed texture, skeleton animations, the fallback image, fonts
// and particle systems. SetUp points file lookup at the game resources and pushes an autorelease
// pool. TearDown purges the frame, texture and skeleton caches and pops that pool, so each test
// starts from empty caches and frees what it loaded.
class DrawnResources : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    // A fatal failure in the base set-up ends SetUp here, and gtest then skips the test body.
    if (HasFatalFailure()) return;
    gamekit::useGameResources();
    CCPoolManager::sharedPoolManager()->push();
    // Fails every test up front with the build hint when the index is absent, rather than later on
    // some missing frame.
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(
        CCFileUtils::sharedFileUtils()->fullPathForFilename("all_image_frames.plist")))
        << "build the target 'art' first";
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the caches are emptied first and the pool pushed in SetUp is popped
    // last.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    TillKeep::TKSkeletonDataManager::purgeShared();
    CCPoolManager::sharedPoolManager()->pop();
  }
};

// Seed names of the configuration: item rows of type "crop" that are not fruit.
std::set<std::string> seedNames() {
  // An unopened file reads as empty text and gives an empty set, which CropLooksExistForEverySeed
  // rejects through its emptiness check.
  std::ifstream in(gamekit::gameResourceDir() + "database.local.xml");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  std::set<std::string> names;
  // Takes each opening Item tag up to its first '>' and tests its attributes as substrings, so
  // attribute order does not matter.
  const std::regex row("<Item [^>]*>");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string r = it->str();
    // The leading space keeps data_type="crop" from passing as type="crop". For example, <Item
    // name="wheat" type="crop"> is kept, and the same row with data_type="fruit" is skipped.
    if (r.find(" type=\"crop\"") == std::string::npos ||
        r.find(" data_type=\"fruit\"") != std::string::npos)
      continue;
    std::smatch m;
    // The leading space keeps attributes such as data_name from matching. Rows without a name add
    // nothing, and a repeated name is stored once.
    if (std::regex_search(r, m, std::regex(" name=\"([^\"]*)\""))) names.insert(m[1]);
  }
  return names;
}

TEST_F(DrawnResources, EveryIndexedFrameComesFromItsSheet) {
  CCDictionary* index = CCDictionary::createWithContentsOfFile("all_image_frames.plist");
  ASSERT_NE(nullptr, index);
  // Above 500 entries, so a nearly empty index cannot pass the loop trivially.
  ASSERT_GT(index->count(), 500u);
  std::set<std::string> loaded;
  CCDictElement* e = nullptr;
  int checked = 0;
  CCDICT_FOREACH(index, e) {
    // Each entry maps a frame name to the plist of the sheet that holds it.
    auto* sheet = dynamic_cast<CCString*>(e->getObject());
    ASSERT_NE(nullptr, sheet) << e->getStrKey();
    // insert().second is true only the first time a sheet appears, so each sheet loads once
    // however many frames name it.
    if (loaded.insert(sheet->getCString()).second) {
      CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet->getCString());
    }
    CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(e->getStrKey());
    ASSERT_NE(nullptr, f) << e->getStrKey() << " in " << sheet->getCString();
    ASSERT_NE(nullptr, f->getTexture()) << e->getStrKey();
    EXPECT_GT(f->getOriginalSizeInPixels().width, 0) << e->getStrKey();
    ++checked;
  }
  // The loop asserts fatally, so reaching here means it ran to the end; equal counts confirm that
  // every entry was visited.
  EXPECT_EQ(static_cast<int>(index->count()), checked);
  // The first playable's frames are among them: the plot, a crop look and an icon.
  for (const char* name : {"CropLand_1_SW.png", "wheat_5.png", "100003.png", "newroad1.png",
                           "greenNormalBtn.png", "loadingTavi.png", "220001_harvest.png"}) {
    // These frames resolve only if the index listed them, because the only sheets loaded are the
    // ones reached through the index.
    EXPECT_NE(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) << name;
  }
}

TEST_F(DrawnResources, CropLooksExistForEverySeed) {
  const std::set<std::string> seeds = seedNames();
  ASSERT_FALSE(seeds.empty());
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Crops.plist");
  for (const std::string& s : seeds) {
    // Looks 0 to 5 for each seed. For example, seed "wheat" needs wheat_0.png through wheat_5.png.
    for (int n = 0; n <= 5; ++n) {
      const std::string name = s + "_" + std::to_string(n) + ".png";
      EXPECT_NE(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()))
          << name;
    }
  }
}

TEST_F(DrawnResources, LoadingSheetTextureReadsAsPvrCcz) {
  CCTexture2D* pvr = CCTextureCache::sharedTextureCache()->addImage("loading.pvr.ccz");
  CCTexture2D* png = CCTextureCache::sharedTextureCache()->addImage("loading.png");
  ASSERT_NE(nullptr, pvr);
  ASSERT_NE(nullptr, png);
  // The compressed texture must have the same pixel size as the PNG form of the same sheet.
  EXPECT_EQ(png->getPixelsWide(), pvr->getPixelsWide());
  EXPECT_EQ(png->getPixelsHigh(), pvr->getPixelsHigh());
  // The second argument names the texture file, so the frames are bound to the .pvr.ccz form, not
  // to the image the plist itself names.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("loading.plist", "loading.pvr.ccz");
  CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("loadingTavi.png");
  ASSERT_NE(nullptr, f);
  // Pointer equality holds because the texture cache hands back the object it already loaded under
  // that name.
  EXPECT_EQ(pvr, f->getTexture());
}

TEST_F(DrawnResources, CropHarvestSkeletonHasAnAnimationPerSeed) {
  spSkeletonData* data = TillKeep::TKSkeletonDataManager::shared()->getSkeletonData("CropHarvest", 1.0f);
  ASSERT_NE(nullptr, data);
  const std::set<std::string> seeds = seedNames();
  // All seeds are found and the counts are equal, so the skeleton has no animation beyond the
  // seeds.
  EXPECT_EQ(seeds.size(), data->animations.size());
  for (const std::string& s : seeds) {
    EXPECT_NE(nullptr, spSkeletonData_findAnimation(data, s.c_str())) << s;
  }
}

TEST_F(DrawnResources, EffectSkeletonsCarryTheirAnimations) {
  struct Case {
    const char* skeleton;
    std::vector<const char*> animations;
  };
  const Case cases[] = {
      {"TreeDestroy", {"BigNormalTree", "BigPinTree", "SmallNormalTree"}},
      {"StoneDestroy", {"Stone", "SmallStone"}},
      {"MushroomTree", {"MushroomTree", "Stone_MushroomTree"}},
      {"chest", {"chest_appear", "chest_open", "chest_disappear_C", "chest_disappear_O"}},
      {"Waterlines", {"Waterlines"}},
      {"cow", {"Hungry", "Grow", "Harvest", "Walk", "Harvesting"}},
      {"chicken", {"Hungry", "Grow", "Harvest", "Walk", "Harvesting"}},
  };
  for (const Case& c : cases) {
    spSkeletonData* data = TillKeep::TKSkeletonDataManager::shared()->getSkeletonData(c.skeleton, 1.0f);
    ASSERT_NE(nullptr, data) << c.skeleton;
    for (const char* a : c.animations) {
      EXPECT_NE(nullptr, spSkeletonData_findAnimation(data, a)) << c.skeleton << " " << a;
    }
  }
}

TEST_F(DrawnResources, FallbackAndFontsAreFiles) {
  CCSprite* empty = CCSprite::create("empty.png");
  ASSERT_NE(nullptr, empty);
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  for (const char* name : {"empty.png", "SecOrigBB.ttf", "CCBackBeatRegular.ttf", "SecretOriginsBB.fnt",
                           "newgrass.png", "UnlockExpandArch.png"}) {
    EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(name))) << name;
  }
  // A positive width means the .fnt loaded and laid out glyphs for these digits.
  CCLabelBMFont* digits = CCLabelBMFont::create("1250", "SecretOriginsBB.fnt");
  ASSERT_NE(nullptr, digits);
  EXPECT_GT(digits->getContentSize().width, 0);
}

TEST_F(DrawnResources, ParticleEffectsLoadWithTheirTextures) {
  for (const char* name : {"explosion.plist", "Chest_Star.plist", "LevelUP.plist", "dirt.plist",
                           "particle-stars.plist"}) {
    CCParticleSystemQuad* p = CCParticleSystemQuad::create(name);
    ASSERT_NE(nullptr, p) << name;
    EXPECT_NE(nullptr, p->getTexture()) << name;
    // Each effect must load a texture and have room for at least one particle.
    EXPECT_GT(p->getTotalParticles(), 0u) << name;
  }
}

}  // namespace
