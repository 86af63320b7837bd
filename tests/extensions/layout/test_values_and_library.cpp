// Layout values and helpers, size and position conversions, and the loader
// library's rules.

#include "LayoutTestSupport.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Reads its layouts through the base fixture's load.
class LayoutValues : public layouttest::LayoutFixture {};

TEST(LayoutHelpers, AbsolutePositionByType) {
  struct Case {
    CCPoint pt;
    int type;
    CCSize container;
    CCPoint want;
  };
  // With a 100 by 50 container, type 1 mirrors y (50 − 20 = 30), 2 mirrors both (90, 30), and 3
  // mirrors x (90, 20). Type 4 takes percentages (10 % of 100, 20 % of 50, giving 10, 10). Types 0
  // and 5 keep the point, and the unknown 7 gives the origin.
  const Case cases[] = {
      {CCPoint(10, 20), 0, CCSize(100, 50), CCPoint(10, 20)},
      {CCPoint(10, 20), 1, CCSize(100, 50), CCPoint(10, 30)},
      {CCPoint(10, 20), 2, CCSize(100, 50), CCPoint(90, 30)},
      {CCPoint(10, 20), 3, CCSize(100, 50), CCPoint(90, 20)},
      {CCPoint(10, 20), 4, CCSize(100, 50), CCPoint(10, 10)},
      {CCPoint(10, 20), 5, CCSize(100, 50), CCPoint(10, 20)},
      {CCPoint(10, 20), 7, CCSize(100, 50), CCPoint(0, 0)},
      {CCPoint(50.5f, 50), 4, CCSize(101, 3), CCPoint(51, 1)},
      {CCPoint(33.9f, 0), 4, CCSize(100, 10), CCPoint(33, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Percent results are truncated: 50.5 % of 101 is 51.005, giving 51; 50 % of 3 is 1.5, giving
    // 1; and 33.9 % of 100 gives 33.
    CCPoint got = getAbsolutePosition(c.pt, c.type, c.container, "position");
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
  }
}

TEST(LayoutHelpers, RelativeScaleSetsBothAxes) {
  CCNode* node = new CCNode();
  node->init();
  // Both types give the plain scale: 2 on x and 3 on y.
  for (int type : {0, 1}) {
    setRelativeScale(node, 2, 3, type, "scale");
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
  }
  node->release();
}

TEST(LayoutHelpers, BoxedValuesKeepTheirKind) {
  // Each box reads back in the kind it was made with, and getIntValue also reads bools and bytes
  // as their numbers.
  CCBValue* yes = CCBValue::create(true);
  EXPECT_TRUE(yes->getBoolValue());
  EXPECT_EQ(yes->getIntValue(), 1);
  CCBValue* byte = CCBValue::create(static_cast<unsigned char>(200));
  EXPECT_EQ(byte->getByteValue(), 200);
  EXPECT_EQ(byte->getIntValue(), 200);
  // 1.5f's IEEE-754 single-precision bits are 0x3FC00000, which is what getIntValue returns.
  CCBValue* f = CCBValue::create(1.5f);
  EXPECT_FLOAT_EQ(f->getFloatValue(), 1.5f);
  EXPECT_EQ(f->getIntValue(), 0x3FC00000);  // no conversion: the bit pattern
  // A box made from an int reads as false when asked for a bool, even for 2.
  EXPECT_FALSE(CCBValue::create(2)->getBoolValue());
  EXPECT_STREQ(CCBValue::create("hen")->getStringValue(), "hen");
  EXPECT_EQ(ccColor3BWapper::create(ccc3(1, 2, 3))->getColor().b, 3);
  EXPECT_TRUE(CCBoolean::create(true)->getValue());
}

TEST(LayoutHelpers, DataKeepsItsOwnCopy) {
  std::vector<unsigned char> buffer = {1, 2, 3};
  // The vector is changed, emptied and freed after construction, yet the data must still hold 1,
  // 2, 3.
  CCData* data = new CCData(buffer.data(), buffer.size());
  buffer[0] = 9;
  buffer.clear();
  buffer.shrink_to_fit();
  EXPECT_EQ(data->getBytes()[0], 1);
  EXPECT_EQ(data->getSize(), 3u);
  data->release();
}

TEST(LayoutHelpers, SettingTheSameFileNodeTwiceKeepsItAlive) {
  CCBFile* container = CCBFile::create();
  container->retain();
  CCNode* node = new CCNode();
  node->init();
  container->setCCBFileNode(node);
  // The second set adds no reference, so after our release only the container's single hold
  // remains.
  container->setCCBFileNode(node);
  node->release();
  EXPECT_EQ(node->retainCount(), 1u);  // held by the container alone
  // Setting null gives up the container's reference, which frees the node.
  container->setCCBFileNode(nullptr);
  container->release();
}

TEST_F(LayoutValues, SizesConvertAgainstTheParent) {
  struct Case {
    float w, h;
    int type;
    CCSize want;
  };
  // Against a 300 by 201 parent, type 1 takes both axes as percentages (150, 201) and 2 subtracts
  // from the parent (250, 101). Type 3 takes only the width as a percentage and 4 only the height.
  // Types 0 and 5 leave the size as it is.
  const Case cases[] = {
      {50, 100, 0, CCSize(50, 100)},   {50, 100, 1, CCSize(150, 201)},
      {50, 100, 2, CCSize(250, 101)},  {50, 100, 3, CCSize(150, 100)},
      {50, 100, 4, CCSize(50, 201)},   {50, 100, 5, CCSize(50, 100)},
      {33.9f, 10, 3, CCSize(101, 10)},  // 33.9 % of 300 = 101.7, truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The size's third number is its type, and tag 4 finds the child.
    char json[512];
    snprintf(json, sizeof json, R"({"root": {"class": "CCNode", "properties": [
        {"name": "contentSize", "type": "Size", "value": [300, 201]}],
        "children": [{"class": "CCNode", "properties": [
          {"name": "contentSize", "type": "Size", "value": [%g, %g, %d]},
          {"name": "tag", "type": "Integer", "value": 4}]}]}})",
             c.w, c.h, c.type);
    CCNode* root = load(json);
    ASSERT_NE(root, nullptr);
    CCNode* child = root->getChildByTag(4);
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->getContentSize().width, c.want.width);
    EXPECT_FLOAT_EQ(child->getContentSize().height, c.want.height);
  }
}

TEST_F(LayoutValues, UnknownSizeTypeKeepsTheSizeAndSaysSo) {
  testkit::LogSink log;
  CCNode* root = load(R"({"root": {"class": "CCNode", "properties": [
      {"name": "contentSize", "type": "Size", "value": [50, 60, 9]}]}})");
  ASSERT_NE(root, nullptr);
  // Type 9 is unknown, so the width stays 50 and a message is logged.
  EXPECT_FLOAT_EQ(root->getContentSize().width, 50);
  EXPECT_TRUE(log.contains("Unknown CCB type."));
}

TEST_F(LayoutValues, PropertiesOfAnotherPlatformAreReadButNotApplied) {
  CCNode* root = load(R"({"root": {"class": "CCNode", "properties": [
      {"name": "contentSize", "type": "Size", "value": [50, 100], "platform": 2},
      {"name": "tag", "type": "Integer", "value": 12, "platform": 1}]}})");
  ASSERT_NE(root, nullptr);
  // The size marked platform 2 is skipped, leaving the default width of zero, while the tag marked
  // platform 1 is applied.
  EXPECT_FLOAT_EQ(root->getContentSize().width, 0);
  EXPECT_EQ(root->getTag(), 12);
}

TEST_F(LayoutValues, PositionsConvertAgainstTheRootContainer) {
  // The root container here is 100 by 50, so topRight gives x 100 − 10 = 90 and y 50 − 20 = 30,
  // the same as type 2 of getAbsolutePosition.
  CCNode* root = keep(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "CCNode",
      "properties": [{"name": "position", "type": "Position", "value": [10, 20, "topRight"]}]}})"),
                                            nullptr, CCSize(100, 50)));
  ASSERT_NE(root, nullptr);
  EXPECT_FLOAT_EQ(root->getPosition().x, 90);
  EXPECT_FLOAT_EQ(root->getPosition().y, 30);
}

TEST_F(LayoutValues, BaseHandlersLogWhatTheyDoNotKnow) {
  testkit::LogSink log;
  CCNode* root = load(R"({"root": {"class": "CCNode", "properties": [
      {"name": "colour", "type": "Color3", "value": [1, 2, 3]},
      {"name": "ccbFile", "type": "CCBFile", "value": "nothing-here"},
      {"name": "rotation", "type": "Degrees", "value": 30},
      {"name": "skew", "type": "FloatXY", "value": [5, 6]},
      {"name": "scale", "type": "ScaleLock", "value": [2, 4]},
      {"name": "anchorPoint", "type": "Point", "value": [0.5, 0.25]},
      {"name": "visible", "type": "Check", "value": false},
      {"name": "ignoreAnchorPointForPosition", "type": "Check", "value": true}]}})");
  ASSERT_NE(root, nullptr);
  // The names the base loader does not know are logged for the Color3 and CCBFile types. The other
  // six properties are applied.
  EXPECT_TRUE(log.contains("Unexpected property: 'colour'!"));
  EXPECT_TRUE(log.contains("Unexpected property: 'ccbFile'!"));
  EXPECT_FLOAT_EQ(root->getRotation(), 30);
  EXPECT_FLOAT_EQ(root->getSkewX(), 5);
  EXPECT_FLOAT_EQ(root->getSkewY(), 6);
  EXPECT_FLOAT_EQ(root->getScaleX(), 2);
  EXPECT_FLOAT_EQ(root->getScaleY(), 4);
  EXPECT_FLOAT_EQ(root->getAnchorPoint().y, 0.25f);
  EXPECT_FALSE(root->isVisible());
  EXPECT_TRUE(root->isIgnoreAnchorPointForPosition());
}

TEST_F(LayoutValues, TheFileContainerLogsOtherNestedFileNames) {
  testkit::LogSink log;
  CCNode* root = load(R"({"root": {"class": "CCBFile", "properties": [
      {"name": "other", "type": "CCBFile", "value": "nothing-here"}]}})");
  ASSERT_NE(root, nullptr);
  // A CCBFile property under another name is not loaded, so the container stays empty.
  EXPECT_EQ(static_cast<CCBFile*>(root)->getCCBFileNode(), nullptr);
  EXPECT_TRUE(log.contains("Unexpected property: 'other'!"));
}

// --- the loader library ---

TEST(LoaderLibrary, DefaultsAndLookups) {
  CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
  // Fourteen defaults, each listed below. Lookups use the exact, case-sensitive name, and
  // CCMenuItem has no loader of its own.
  EXPECT_EQ(library->count(), 14u);
  for (const char* name :
       {"CCNode", "CCLayer", "CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont",
        "CCLabelTTF", "CCScale9Sprite", "CCScrollView", "CCBFile", "CCMenu", "CCMenuItemImage",
        "CCControlButton", "CCParticleSystemQuad"}) {
    EXPECT_NE(library->getCCNodeLoader(name), nullptr) << name;
  }
  EXPECT_EQ(library->getCCNodeLoader("CCMenuItem"), nullptr);
  EXPECT_EQ(library->getCCNodeLoader("ccsprite"), nullptr);
}

TEST(LoaderLibrary, RegisteringAgainKeepsTheFirstLoader) {
  CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
  CCNodeLoader* first = library->getCCNodeLoader("CCSprite");
  CCNodeLoader* other = CCNodeLoader::loader();
  // CCSprite is already taken, so this registration is ignored.
  library->registerCCNodeLoader("CCSprite", other);
  EXPECT_EQ(library->getCCNodeLoader("CCSprite"), first);
  EXPECT_EQ(other->retainCount(), 1u);  // neither stored nor retained

  // Unregistering a name that is not there changes nothing.
  library->unregisterCCNodeLoader("NotThere");
  EXPECT_EQ(library->count(), 14u);
  library->unregisterCCNodeLoader("CCSprite");
  EXPECT_EQ(library->getCCNodeLoader("CCSprite"), nullptr);
  // Once the name is free, the same loader registers.
  library->registerCCNodeLoader("CCSprite", other);
  EXPECT_EQ(library->getCCNodeLoader("CCSprite"), other);
}

TEST(LoaderLibrary, PurgeWithoutReleaseKeepsTheLoadersAlive) {
  CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
  CCNodeLoader* loader = CCNodeLoader::loader();
  loader->retain();
  library->registerCCNodeLoader("A", loader);
  EXPECT_EQ(loader->retainCount(), 3u);  // ours, the library's, the pool's
  // Empties the map but leaves the loaders' reference counts untouched.
  library->purge(false);
  EXPECT_EQ(library->count(), 0u);
  EXPECT_EQ(library->getCCNodeLoader("A"), nullptr);
  EXPECT_EQ(loader->retainCount(), 3u);
  loader->release();  // the library's reference, given up by purge(false)
  loader->release();
}

TEST(LoaderLibrary, TheSharedLibraryIsMadeOnceWithTheDefaults) {
  CCNodeLoaderLibrary* shared = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
  // Two calls give the same object.
  EXPECT_EQ(shared, CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
  EXPECT_NE(shared->getCCNodeLoader("CCNode"), nullptr);
}

class LoaderLibraryReads : public layouttest::LayoutFixture {};

TEST_F(LoaderLibraryReads, AReplacedLoaderMakesTheNodesOfLaterReads) {
  struct TaggingLoader : public CCNodeLoader {
    // Builds the default node, then tags it so the test can tell which loader made it.
    CCNode* createCCNode(CCNode* p, CCBReader* r) override {
      CCNode* node = CCNodeLoader::createCCNode(p, r);
      node->setTag(4242);
      return node;
    }
  };
  CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
  // The CCSprite name must be freed first, because registering over a taken name keeps the old
  // loader.
  library->unregisterCCNodeLoader("CCSprite");
  TaggingLoader* loader = new TaggingLoader();
  // Autoreleased, so the library's retain is the one that keeps the loader alive.
  loader->autorelease();
  library->registerCCNodeLoader("CCSprite", loader);
  // Two reads show that the replacement stays in effect across reads with the same library.
  for (int i = 0; i < 2; ++i) {
    CCNode* root =
        keep(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "CCSprite"}})"),
                                   nullptr, CCSize(480, 320), nullptr, nullptr, nullptr, library));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 4242);
  }
}

}  // namespace

namespace {

/// Keeps the animation and the texture its node was handed.
class ResourceProbeLoader : public CCNodeLoader {
 public:
  // Each animation value handed to the loader, in property order. Null entries are kept.
  std::vector<CCAnimation*> animations;
  CCTexture2D* texture = nullptr;

 protected:
  // Both overrides record the value instead of applying it to the node.
  void onHandlePropTypeAnimation(CCNode*, CCNode*, const char*, CCAnimation* value,
                                 CCBReader*) override {
    animations.push_back(value);
  }
  void onHandlePropTypeTexture(CCNode*, CCNode*, const char*, CCTexture2D* value,
                               CCBReader*) override {
    texture = value;
  }
};

TEST_F(LayoutValues, AnimationsAndTexturesAreLookedUp) {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  std::vector<std::string> paths = files->getSearchPaths();
  // Adds the resources' sprites folder, so bare file names resolve there.
  paths.push_back(std::string(FARM_TEST_DATA_DIR) + "/../../Resources/sprites/");
  files->setSearchPaths(paths);
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites/farm.plist");

  CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
  ResourceProbeLoader* loader = new ResourceProbeLoader();
  loader->autorelease();
  // Probe is a new name, so this loader makes the root.
  library->registerCCNodeLoader("Probe", loader);
  testkit::LogSink log;
  CCNode* root =
      keep(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "Probe", "properties": [
          {"name": "walk", "type": "Animation", "value": ["anywhere/farm_animations.plist", "hen_walk"]},
          {"name": "none", "type": "Animation", "value": ["farm_animations.plist", ""]},
          {"name": "tex", "type": "Texture", "value": "particles/fire.png"}]}})"),
                                 nullptr, CCSize(480, 320), nullptr, nullptr, nullptr, library));
  ASSERT_NE(root, nullptr);
  // Only the last path component of the file counts; an empty name gives none.
  ASSERT_EQ(loader->animations.size(), 2u);
  EXPECT_NE(loader->animations[0], nullptr);
  EXPECT_EQ(loader->animations[0],
            CCAnimationCache::sharedAnimationCache()->animationByName("hen_walk"));
  EXPECT_EQ(loader->animations[1], nullptr);
  // The texture is the same object the texture cache returns for that path.
  EXPECT_EQ(loader->texture, CCTextureCache::sharedTextureCache()->addImage("particles/fire.png"));
}

}  // namespace
