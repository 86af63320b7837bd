// The sprite batch node: one draw call for its subtree, the atlas order
// following z order and the tree, capacity growth and the 16-bit index limit,
// lazy quad updates, and batched drawing matching free-standing drawing.

#include <cstring>
#include <functional>
#include <vector>

#include "SpriteTestSupport.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "testkit/GLCallCounter.h"
#include "testkit/LogSink.h"
#include "textures/CCTextureAtlas.h"

using namespace engine2d;
using sprite_test::RGB;
using sprite_test::rgbNear;

namespace {

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

// Pixels differing by more than `tol` in any channel.
int countDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tol = 8) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    for (int c = 0; c < 4; ++c) {
      if (std::abs(int(a[i + c]) - int(b[i + c])) > tol) {
        ++n;
        break;
      }
    }
  }
  return n;
}

class BatchNodeTest : public sprite_test::SpriteGLTest {
 protected:
  void SetUp() override {
    SpriteGLTest::SetUp();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("walk.plist");
    walk = CCTextureCache::sharedTextureCache()->addImage("walk.png");
    ASSERT_NE(nullptr, walk);
    walk->setAliasTexParameters();
  }

  // A solid 8 x 8 sprite of the walk sheet (1 red, 2 green, 3 blue) with its
  // lower-left corner at (x, y), `scale` times larger.
  CCSprite* solid(int which, float x, float y, float scale = 4) {
    char name[32];
    snprintf(name, sizeof(name), "walk_%d.png", which);
    CCSprite* s = CCSprite::createWithSpriteFrame(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
    EXPECT_NE(nullptr, s);
    s->setAnchorPoint(CCPoint(0, 0));
    s->setPosition(CCPoint(x, y));
    s->setScale(scale);
    return s;
  }

  std::vector<CCSprite*> descendants(CCSpriteBatchNode* batch) {
    std::vector<CCSprite*> out;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(batch->getDescendants(), obj) { out.push_back(static_cast<CCSprite*>(obj)); }
    return out;
  }

  // Every descendant sits at its own atlas index and the atlas holds one
  // quad per descendant.
  void expectIndexInvariant(CCSpriteBatchNode* batch) {
    const std::vector<CCSprite*> d = descendants(batch);
    EXPECT_EQ(d.size(), batch->getTextureAtlas()->getTotalQuads());
    for (size_t i = 0; i < d.size(); ++i) {
      EXPECT_EQ(i, d[i]->getAtlasIndex()) << "descendant " << i;
    }
  }

  CCTexture2D* walk = nullptr;
};

TEST_F(BatchNodeTest, AHundredSpritesInOneDrawCall) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::create("walk.png", 0);
  ASSERT_NE(nullptr, batch);
  for (int i = 0; i < 100; ++i) {
    batch->addChild(solid(1 + i % 3, 20.0f + (i % 10) * 40, 10.0f + (i / 10) * 30, 2));
  }
  scene->addChild(batch);
  frame();  // sorts and fills the atlas

  const unsigned int before = g_uNumberOfDraws;
  testkit::GLCallCounter gl;
  drawAlone([&] { batch->visit(); });
  EXPECT_EQ(before + 1, g_uNumberOfDraws);
  EXPECT_EQ(100u, batch->getTextureAtlas()->getTotalQuads());
  EXPECT_LE(gl.count("glBindTexture"), 1);

  frame();
  EXPECT_TRUE(rgbNear(28, 18, kRed));
  EXPECT_TRUE(rgbNear(68, 18, kGreen));
  EXPECT_TRUE(rgbNear(108, 18, kBlue));
  EXPECT_TRUE(rgbNear(388, 288, kRed)) << "sprite 99";
  EXPECT_TRUE(rgbNear(45, 18, kBlack)) << "between sprites";
}

TEST_F(BatchNodeTest, CapacityGrowsByAThird) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  EXPECT_EQ(29u, batch->getTextureAtlas()->getCapacity());
  // (sprites added, capacity): full at 29, 40 and 54, each time grown to
  // (capacity * 4 + 4) / 3.
  const unsigned int steps[][2] = {{29, 29}, {30, 40}, {40, 40}, {41, 54}, {54, 54}, {55, 73}};
  unsigned int added = 0;
  for (const auto& step : steps) {
    while (added < step[0]) {
      batch->addChild(solid(1, 0, 0));
      ++added;
    }
    EXPECT_EQ(step[1], batch->getTextureAtlas()->getCapacity()) << added << " sprites";
  }
  expectIndexInvariant(batch);
}

TEST_F(BatchNodeTest, ZOrderSortsTheAtlasAtTheNextVisit) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 4);
  CCSprite* a = solid(1, 100, 100);  // red, z 0
  CCSprite* b = solid(2, 116, 100);  // green, z -1, overlapping a
  batch->addChild(a, 0);
  batch->addChild(b, -1);
  EXPECT_EQ((std::vector<CCSprite*>{a, b}), descendants(batch)) << "in order of addition";
  EXPECT_EQ(0u, a->getAtlasIndex());
  EXPECT_EQ(1u, b->getAtlasIndex());

  scene->addChild(batch);
  frame();
  EXPECT_EQ((std::vector<CCSprite*>{b, a}), descendants(batch));
  EXPECT_EQ(0u, b->getAtlasIndex());
  EXPECT_EQ(1u, a->getAtlasIndex());
  // The quads moved with them.
  ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
  EXPECT_FLOAT_EQ(116, quads[0].bl.vertices.x);
  EXPECT_FLOAT_EQ(100, quads[1].bl.vertices.x);
  // a (z 0) is drawn over b (z -1) where they overlap.
  EXPECT_TRUE(rgbNear(124, 116, kRed));
  EXPECT_TRUE(rgbNear(140, 116, kGreen));

  // Raising b above a reorders them again; the same z sets nothing.
  batch->reorderChild(b, 1);
  frame();
  EXPECT_EQ((std::vector<CCSprite*>{a, b}), descendants(batch));
  EXPECT_TRUE(rgbNear(124, 116, kGreen));
  expectIndexInvariant(batch);
}

// A sprite (green) with a child below it (red, z -1) and one above it (blue,
// z 1), each child centred on a corner of the sprite.
CCSprite* family(CCSprite* parent, CCSprite* below, CCSprite* above) {
  for (CCSprite* c : {below, above}) {
    c->setScale(1);
    c->setAnchorPoint(CCPoint(0.5f, 0.5f));
  }
  below->setPosition(CCPoint(0, 0));
  above->setPosition(CCPoint(8, 8));
  parent->addChild(below, -1);
  parent->addChild(above, 1);
  return parent;
}

TEST_F(BatchNodeTest, ChildrenBelowAndAboveTheirSprite) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* below = solid(1, 0, 0);
  CCSprite* above = solid(3, 0, 0);
  CCSprite* parent = solid(2, 100, 100);
  batch->addChild(family(parent, below, above));
  scene->addChild(batch);

  // The same tree free-standing, drawn by the node visit, for comparison.
  CCSprite* freeParent = family(solid(2, 300, 100), solid(1, 0, 0), solid(3, 0, 0));
  scene->addChild(freeParent);
  frame();

  EXPECT_EQ((std::vector<CCSprite*>{below, parent, above}), descendants(batch));
  expectIndexInvariant(batch);
  EXPECT_TRUE(rgbNear(90, 90, kRed)) << "the child below, alone";
  EXPECT_TRUE(rgbNear(108, 108, kGreen)) << "the sprite over its lower child";
  EXPECT_TRUE(rgbNear(124, 124, kBlue)) << "the upper child over the sprite";
  EXPECT_TRUE(rgbNear(140, 140, kBlue));
  const std::vector<uint8_t> batched = testkit::readPixels(80, 80, 80, 80);
  const std::vector<uint8_t> standing = testkit::readPixels(280, 80, 80, 80);
  EXPECT_EQ(0, countDiff(batched, standing));
}

// A batch node that shows its reorder-child-dirty flag.
class ProbedBatch : public CCSpriteBatchNode {
 public:
  static ProbedBatch* create(CCTexture2D* texture) {
    ProbedBatch* b = new ProbedBatch();
    b->initWithTexture(texture, 0);
    b->autorelease();
    return b;
  }
  bool reorderDirty() const { return m_bReorderChildDirty; }
};

TEST_F(BatchNodeTest, ReorderingToTheSameZSetsNoFlag) {
  ProbedBatch* batch = ProbedBatch::create(walk);
  CCSprite* a = solid(1, 100, 100);
  batch->addChild(a, 3);
  scene->addChild(batch);
  frame();
  ASSERT_FALSE(batch->reorderDirty()) << "the visit sorted";
  batch->reorderChild(a, 3);
  EXPECT_FALSE(batch->reorderDirty());
  batch->reorderChild(a, 4);
  EXPECT_TRUE(batch->reorderDirty());
}

// Three levels: a root with a child below and above it, each child with a
// grandchild below and above it (z -1 / +1 at both levels).
CCSprite* threeLevels(const std::function<CCSprite*(int)>& make, float x, float y) {
  CCSprite* root = make(2);
  root->setPosition(CCPoint(x, y));
  for (int side = 0; side < 2; ++side) {
    CCSprite* child = make(side == 0 ? 1 : 3);
    child->setScale(1);
    child->setAnchorPoint(CCPoint(0.5f, 0.5f));
    child->setPosition(side == 0 ? CCPoint(0, 0) : CCPoint(8, 8));
    for (int g = 0; g < 2; ++g) {
      CCSprite* grandchild = make(g == 0 ? 3 : 1);
      grandchild->setScale(0.75f);
      grandchild->setAnchorPoint(CCPoint(0.5f, 0.5f));
      grandchild->setPosition(g == 0 ? CCPoint(2, 6) : CCPoint(6, 2));
      child->addChild(grandchild, g == 0 ? -1 : 1);
    }
    root->addChild(child, side == 0 ? -1 : 1);
  }
  return root;
}

TEST_F(BatchNodeTest, ThreeLevelsDrawLikeTheSameTreeFreeStanding) {
  auto make = [this](int which) { return solid(which, 0, 0); };
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* root = threeLevels(make, 100, 100);
  batch->addChild(root);
  scene->addChild(batch);
  scene->addChild(threeLevels(make, 300, 100));
  frame();
  EXPECT_EQ(7u, batch->getTextureAtlas()->getTotalQuads());
  expectIndexInvariant(batch);
  const std::vector<uint8_t> batched = testkit::readPixels(70, 70, 100, 100);
  const std::vector<uint8_t> standing = testkit::readPixels(270, 70, 100, 100);
  int lit = 0;
  for (size_t i = 0; i < batched.size(); i += 4) lit += batched[i] + batched[i + 1] > 0;
  EXPECT_GT(lit, 500) << "something is drawn";
  EXPECT_EQ(0, countDiff(batched, standing));

  // Reordering a grandchild re-sorts the atlas to the new visit order.
  CCSprite* child = static_cast<CCSprite*>(root->getChildren()->objectAtIndex(0));
  CCSprite* grandchild = static_cast<CCSprite*>(child->getChildren()->objectAtIndex(0));
  child->reorderChild(grandchild, 5);
  CCSprite* freeRoot = static_cast<CCSprite*>(scene->getChildren()->lastObject());
  CCSprite* freeChild = static_cast<CCSprite*>(freeRoot->getChildren()->objectAtIndex(0));
  freeChild->reorderChild(static_cast<CCNode*>(freeChild->getChildren()->objectAtIndex(0)), 5);
  frame();
  expectIndexInvariant(batch);
  EXPECT_EQ(
      0, countDiff(testkit::readPixels(70, 70, 100, 100), testkit::readPixels(270, 70, 100, 100)));
}

// An atlas whose growth runs out of memory the way a failed realloc leaves
// a real one: every quad and the storage dropped, capacity 0, false.
class StarvedAtlas : public CCTextureAtlas {
 public:
  bool resizeCapacity(unsigned int newCapacity) override {
    if (newCapacity <= getCapacity()) {
      return CCTextureAtlas::resizeCapacity(newCapacity);
    }
    CCTextureAtlas::resizeCapacity(0);
    return false;
  }
};

TEST_F(BatchNodeTest, AnAtlasThatCannotGrowLeavesItsSpritesFreeStanding) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 2);
  StarvedAtlas* atlas = new StarvedAtlas();
  ASSERT_TRUE(atlas->initWithTexture(walk, 2));
  batch->setTextureAtlas(atlas);
  atlas->release();
  CCSprite* a = solid(1, 100, 100);
  CCSprite* b = solid(2, 140, 100);
  batch->addChild(a);
  batch->addChild(b);
  scene->addChild(batch);
  frame();
  ASSERT_EQ(2u, atlas->getTotalQuads());

  testkit::LogSink log;
  CCSprite* c = solid(3, 180, 100);
  batch->addChild(c);  // needs a third quad: the growth fails
  EXPECT_TRUE(log.contains("cannot grow"));
  EXPECT_EQ(nullptr, c->getParent());
  EXPECT_EQ(0u, batch->getDescendants()->count());
  EXPECT_EQ(0u, atlas->getTotalQuads());
  for (CCSprite* s : {a, b}) {
    EXPECT_EQ(nullptr, s->getBatchNode());
    EXPECT_EQ(nullptr, s->getTextureAtlas());
    EXPECT_EQ(CCSpriteIndexNotInitialized, s->getAtlasIndex());
  }
  // A flip and a frame change used to read the missing atlas.
  a->setFlipX(true);
  b->setDisplayFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("walk_3.png"));
  frame();
  const ccV3F_C4B_T2F_Quad q = a->getQuad();
  EXPECT_GT(q.bl.texCoords.u, q.br.texCoords.u) << "flipped with the sprite's own texture";
}

TEST_F(BatchNodeTest, ChildrenAddedToABatchedSpriteJoinAndLeaveTheAtlas) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* parent = solid(2, 100, 100);
  batch->addChild(parent);
  CCSprite* above = solid(3, 0, 0);
  CCSprite* below = solid(1, 0, 0);
  family(parent, below, above);
  EXPECT_EQ(batch, above->getBatchNode());
  EXPECT_EQ(3u, batch->getTextureAtlas()->getTotalQuads());
  scene->addChild(batch);
  frame();
  EXPECT_EQ((std::vector<CCSprite*>{below, parent, above}), descendants(batch));
  EXPECT_TRUE(rgbNear(108, 108, kGreen));

  // Re-ordering a batched sprite's child re-sorts the atlas.
  parent->reorderChild(below, 2);
  frame();
  EXPECT_EQ((std::vector<CCSprite*>{parent, above, below}), descendants(batch));
  EXPECT_TRUE(rgbNear(108, 108, kRed));
  expectIndexInvariant(batch);

  // Removing a child takes it out of the atlas.
  above->retain();
  parent->removeChild(above, true);
  EXPECT_EQ(nullptr, above->getBatchNode());
  EXPECT_EQ(2u, batch->getTextureAtlas()->getTotalQuads());
  expectIndexInvariant(batch);
  frame();
  EXPECT_TRUE(rgbNear(140, 140, kBlack));
  above->release();

  // removeAllChildren on the sprite takes the rest out too.
  parent->removeAllChildrenWithCleanup(true);
  EXPECT_EQ(1u, batch->getTextureAtlas()->getTotalQuads());
  expectIndexInvariant(batch);
}

TEST_F(BatchNodeTest, InvisibleSpritesDisappear) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* a = solid(1, 100, 100);
  CCSprite* b = solid(2, 200, 100);
  CCSprite* child = solid(3, 0, 0, 1);
  child->setPosition(CCPoint(8, 0));  // right of b
  batch->addChild(a);
  batch->addChild(b);
  b->addChild(child);
  scene->addChild(batch);
  frame();
  EXPECT_TRUE(rgbNear(216, 116, kGreen));
  EXPECT_TRUE(rgbNear(248, 116, kBlue));

  b->setVisible(false);
  frame();
  EXPECT_TRUE(rgbNear(116, 116, kRed));
  EXPECT_TRUE(rgbNear(216, 116, kBlack));
  EXPECT_TRUE(rgbNear(248, 116, kBlack)) << "the child goes with its parent";
  const ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
  for (CCSprite* s : {b, child}) {
    const ccV3F_C4B_T2F_Quad& q = quads[s->getAtlasIndex()];
    for (const ccV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
      EXPECT_EQ(0, v->vertices.x);
      EXPECT_EQ(0, v->vertices.y);
    }
  }

  b->setVisible(true);
  frame();
  EXPECT_TRUE(rgbNear(216, 116, kGreen));
  EXPECT_TRUE(rgbNear(248, 116, kBlue));
}

TEST_F(BatchNodeTest, RemovingTheFirstOfThree) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* s[3] = {solid(1, 100, 100), solid(2, 150, 100), solid(3, 200, 100)};
  for (CCSprite* x : s) batch->addChild(x);
  scene->addChild(batch);
  frame();

  s[0]->retain();
  batch->removeChild(s[0], true);
  EXPECT_EQ(0u, s[1]->getAtlasIndex());
  EXPECT_EQ(1u, s[2]->getAtlasIndex());
  EXPECT_EQ(2u, batch->getTextureAtlas()->getTotalQuads());
  expectIndexInvariant(batch);
  // The removed sprite is free-standing again, its quad in its own space.
  EXPECT_EQ(nullptr, s[0]->getBatchNode());
  EXPECT_EQ(nullptr, s[0]->getTextureAtlas());
  EXPECT_EQ(CCSpriteIndexNotInitialized, s[0]->getAtlasIndex());
  const ccV3F_C4B_T2F_Quad q = s[0]->getQuad();
  EXPECT_FLOAT_EQ(0, q.bl.vertices.x);
  EXPECT_FLOAT_EQ(8, q.tr.vertices.x);
  EXPECT_FLOAT_EQ(8, q.tr.vertices.y);

  frame();
  EXPECT_TRUE(rgbNear(116, 116, kBlack));
  EXPECT_TRUE(rgbNear(166, 116, kGreen));
  EXPECT_TRUE(rgbNear(216, 116, kBlue));

  // Drawn on its own it shows where it was.
  scene->addChild(s[0]);
  s[0]->release();
  frame();
  EXPECT_TRUE(rgbNear(116, 116, kRed));
}

TEST_F(BatchNodeTest, OnlyDirtySpritesRewriteTheirQuads) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* s[3] = {solid(1, 100, 100), solid(2, 150, 100), solid(3, 200, 100)};
  for (CCSprite* x : s) batch->addChild(x);
  scene->addChild(batch);
  frame();
  for (CCSprite* x : s) EXPECT_FALSE(x->isDirty());

  // Mark every quad in the atlas; only the moved sprite may overwrite its own.
  ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
  for (int i = 0; i < 3; ++i) quads[i].tl.vertices.z = 42;
  s[1]->setPosition(CCPoint(150, 200));
  EXPECT_TRUE(s[1]->isDirty());
  frame();
  EXPECT_EQ(42, quads[s[0]->getAtlasIndex()].tl.vertices.z);
  EXPECT_EQ(42, quads[s[2]->getAtlasIndex()].tl.vertices.z);
  const ccV3F_C4B_T2F_Quad moved = quads[s[1]->getAtlasIndex()];
  EXPECT_EQ(0, moved.tl.vertices.z);
  EXPECT_FLOAT_EQ(200, moved.bl.vertices.y);
  EXPECT_TRUE(rgbNear(166, 216, kGreen));
  EXPECT_TRUE(rgbNear(166, 116, kBlack));

  // A colour change writes the sprite's quad at once, without waiting for
  // the draw.
  s[2]->setColor(ccc3(0, 0, 0));
  EXPECT_EQ(0, quads[s[2]->getAtlasIndex()].tl.colors.b);
  EXPECT_EQ(0, quads[s[2]->getAtlasIndex()].tl.vertices.z);
  EXPECT_EQ(42, quads[s[0]->getAtlasIndex()].tl.vertices.z);
}

// Ignoring the anchor point moves the sprite: a batched sprite rewrites its
// quad at the next draw like after any other transform change.
TEST_F(BatchNodeTest, IgnoringTheAnchorPointMovesABatchedSprite) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* s = solid(1, 100, 100, 1);
  s->setAnchorPoint(CCPoint(0.5f, 0.5f));
  batch->addChild(s);
  scene->addChild(batch);
  frame();
  ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
  const float halfWidth = s->boundingBox().size.width / 2;
  EXPECT_FLOAT_EQ(100 - halfWidth, quads[s->getAtlasIndex()].bl.vertices.x);

  s->ignoreAnchorPointForPosition(true);
  EXPECT_TRUE(s->isDirty());
  frame();
  EXPECT_FLOAT_EQ(100, quads[s->getAtlasIndex()].bl.vertices.x);
}

TEST_F(BatchNodeTest, BatchedDrawingMatchesFreeStandingDrawing) {
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("frames.plist");
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->addImage("frames.png");
  ASSERT_NE(nullptr, sheet);
  sheet->setAliasTexParameters();

  struct Case {
    const char* frame;
    float rotation, scaleX, scaleY, skewX;
    bool flipX, flipY;
    CCPoint anchor;
  };
  const Case cases[] = {
      {"arrow.png", 0, 4, 4, 0, false, false, CCPoint(0, 0)},
      {"arrow.png", 90, 3, 5, 0, true, false, CCPoint(0.5f, 0.5f)},
      {"trimmed.png", 180, 1, 1, 0, false, true, CCPoint(1, 0)},
      {"trimmed.png", 30, 1, 1.5f, 10, true, true, CCPoint(0.25f, 0.75f)},
      {"quad.png", -45, 6, 6, 0, false, false, CCPoint(0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " rotated " << c.rotation);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(sheet, 0);
    CCSprite* sprites[2];
    for (int i = 0; i < 2; ++i) {
      CCSprite* s = CCSprite::createWithSpriteFrame(frames->spriteFrameByName(c.frame));
      ASSERT_NE(nullptr, s);
      s->setAnchorPoint(c.anchor);
      s->setRotation(c.rotation);
      s->setScaleX(c.scaleX);
      s->setScaleY(c.scaleY);
      s->setSkewX(c.skewX);
      s->setFlipX(c.flipX);
      s->setFlipY(c.flipY);
      s->setPosition(CCPoint(120.0f + i * 240, 160));
      sprites[i] = s;
    }
    batch->addChild(sprites[0]);
    scene->addChild(batch);
    scene->addChild(sprites[1]);
    frame();
    const std::vector<uint8_t> batched = testkit::readPixels(20, 60, 200, 200);
    const std::vector<uint8_t> standing = testkit::readPixels(260, 60, 200, 200);
    int lit = 0;
    for (size_t i = 0; i < batched.size(); i += 4)
      lit += batched[i] + batched[i + 1] + batched[i + 2] > 0;
    EXPECT_GT(lit, 100) << "something is drawn";
    // Edge pixels may round differently (vertices transformed on the CPU
    // against the GPU); the inside must agree.
    EXPECT_LE(countDiff(batched, standing), 40);
    scene->removeChild(batch, true);
    scene->removeChild(sprites[1], true);
  }
}

TEST_F(BatchNodeTest, RemoveAllChildrenEmptiesTheAtlas) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  CCSprite* a = solid(1, 100, 100);
  CCSprite* b = solid(2, 0, 0);
  a->addChild(b);
  batch->addChild(a);
  a->retain();
  batch->removeAllChildrenWithCleanup(true);
  EXPECT_EQ(0u, batch->getTextureAtlas()->getTotalQuads());
  EXPECT_EQ(0u, batch->getDescendants()->count());
  EXPECT_EQ(nullptr, a->getBatchNode());
  EXPECT_EQ(nullptr, b->getBatchNode());
  a->release();

  // An empty batch node draws nothing and touches no GL state.
  testkit::GLCallCounter gl;
  const unsigned int before = g_uNumberOfDraws;
  batch->draw();
  EXPECT_EQ(before, g_uNumberOfDraws);
  EXPECT_EQ(0, gl.count("glUseProgram"));
  EXPECT_TRUE(gl.calls().empty());
}

TEST_F(BatchNodeTest, RefusesWhatItCannotDraw) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  testkit::LogSink log;
  CCNode* plain = CCNode::create();
  batch->addChild(plain);
  EXPECT_EQ(nullptr, plain->getParent());
  CCSprite* other = CCSprite::create("quadrants.png");
  batch->addChild(other);
  EXPECT_EQ(nullptr, other->getParent());
  EXPECT_EQ(2u, log.lines().size());
  EXPECT_EQ(0u, batch->getTextureAtlas()->getTotalQuads());

  // A batched sprite takes only sprites as children.
  CCSprite* s = solid(1, 0, 0);
  batch->addChild(s);
  log.clear();
  s->addChild(CCNode::create());
  EXPECT_EQ(1u, log.lines().size());
  EXPECT_EQ(1u, batch->getTextureAtlas()->getTotalQuads());

  // A batched sprite keeps the batch node's texture.
  s->setTexture(CCTextureCache::sharedTextureCache()->addImage("quadrants.png"));
  EXPECT_EQ(walk, s->getTexture());

  EXPECT_EQ(nullptr, CCSpriteBatchNode::create("no_such_image.png"));
}

TEST_F(BatchNodeTest, ASpriteMayOutliveItsBatchNode) {
  CCSprite* s = solid(1, 100, 100);
  s->retain();
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  batch->retain();
  batch->addChild(s);
  frame();  // drains the autorelease pool: the test holds the only reference
  batch->release();
  // The sprite is free-standing again; changing it touches no freed atlas.
  EXPECT_EQ(nullptr, s->getBatchNode());
  EXPECT_EQ(nullptr, s->getTextureAtlas());
  s->setColor(ccc3(255, 255, 255));
  s->setPosition(CCPoint(120, 100));
  scene->addChild(s);
  s->release();
  frame();
  EXPECT_TRUE(rgbNear(136, 116, kRed));
}

TEST_F(BatchNodeTest, BlendFunctionFollowsTheTexture) {
  // A premultiplied texture keeps (ONE, ONE_MINUS_SRC_ALPHA).
  ASSERT_TRUE(walk->hasPremultipliedAlpha());
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 0);
  EXPECT_EQ(static_cast<GLenum>(GL_ONE), batch->getBlendFunc().src);
  // The plain white texture is straight alpha.
  CCSprite::create();
  CCTexture2D* white = CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image");
  batch->setTexture(white);
  EXPECT_EQ(white, batch->getTexture());
  EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), batch->getBlendFunc().src);
  EXPECT_EQ(static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA), batch->getBlendFunc().dst);
}

TEST_F(BatchNodeTest, SixteenBitIndexLimit) {
  testkit::LogSink log;
  CCSpriteBatchNode* big = CCSpriteBatchNode::createWithTexture(walk, 20000);
  EXPECT_EQ(kCCTextureAtlasMaxQuads, big->getTextureAtlas()->getCapacity());
  EXPECT_TRUE(log.contains("clipped"));

  // Growth stops at the limit instead of passing it: 16,000 full grows to
  // 16,384, not to 21,334.
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(walk, 16000);
  CCSpriteFrame* red =
      CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("walk_1.png");
  for (unsigned int i = 0; i < 16000; ++i) {
    batch->addChild(CCSprite::createWithSpriteFrame(red));
  }
  EXPECT_EQ(16000u, batch->getTextureAtlas()->getCapacity());
  batch->addChild(CCSprite::createWithSpriteFrame(red));
  EXPECT_EQ(kCCTextureAtlasMaxQuads, batch->getTextureAtlas()->getCapacity());
  for (unsigned int i = 16001; i < kCCTextureAtlasMaxQuads; ++i) {
    batch->addChild(CCSprite::createWithSpriteFrame(red));
  }
  ASSERT_EQ(kCCTextureAtlasMaxQuads, batch->getTextureAtlas()->getTotalQuads());

  // One more is refused, with a reason, and stays outside.
  log.clear();
  CCSprite* extra = CCSprite::createWithSpriteFrame(red);
  batch->addChild(extra);
  EXPECT_EQ(nullptr, extra->getParent());
  EXPECT_EQ(nullptr, extra->getBatchNode());
  EXPECT_EQ(kCCTextureAtlasMaxQuads, batch->getTextureAtlas()->getTotalQuads());
  EXPECT_EQ(kCCTextureAtlasMaxQuads, batch->getChildrenCount());
  EXPECT_TRUE(log.contains("limit"));

  // So is a child of a batched sprite.
  CCSprite* first = static_cast<CCSprite*>(batch->getChildren()->objectAtIndex(0));
  first->addChild(extra);
  EXPECT_EQ(nullptr, extra->getParent());

  // Appending directly when full leaves the sprite out of the atlas.
  log.clear();
  batch->appendChild(extra);
  EXPECT_EQ(nullptr, extra->getBatchNode());
  EXPECT_EQ(CCSpriteIndexNotInitialized, extra->getAtlasIndex());
  EXPECT_EQ(kCCTextureAtlasMaxQuads, batch->getDescendants()->count());
  EXPECT_TRUE(log.contains("full"));

  // The full batch still sorts and draws in one call.
  scene->addChild(batch);
  const unsigned int before = g_uNumberOfDraws;
  frame();
  EXPECT_EQ(before + 1, g_uNumberOfDraws);
  expectIndexInvariant(batch);
}

}  // namespace
