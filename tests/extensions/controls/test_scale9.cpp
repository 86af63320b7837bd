// The nine-slice sprite: piece geometry, pixels for the default thirds, cap
// insets and a rotated frame, rebuilds, colour and creation failures.

#include "ControlTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace engine2d::extension;
using testkit::RGBA;

namespace {

// A 30 x 24 image of nine coloured regions: columns of 10, rows of 8.
const ccColor3B kRegion[3][3] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},        // top: left, middle, right
    {{255, 255, 0}, {255, 0, 255}, {0, 255, 255}},  // middle row
    {{255, 255, 255}, {128, 0, 0}, {0, 128, 0}},    // bottom row
};
const int kW = 30;
const int kH = 24;

ccColor3B regionAt(int x, int y) { return kRegion[y / 8][x / 10]; }
// The same regions on a 30 x 30 image (rows of 10).
ccColor3B squareRegionAt(int x, int y) { return kRegion[y / 10][x / 10]; }

RGBA rgba(const ccColor3B& c) { return RGBA{c.r, c.g, c.b, 255}; }

class Scale9Test : public controltest::SceneFixture {
 protected:
  // The image unrotated, at (4, 2) inside a 40 x 30 texture.
  CCSpriteFrame* plainFrame() {
    CCTexture2D* texture = controltest::makeTexture(40, 30, [](int x, int y) {
      const int ix = x - 4;
      const int iy = y - 2;
      if (ix < 0 || iy < 0 || ix >= kW || iy >= kH) {
        return ccc3(20, 20, 20);
      }
      return regionAt(ix, iy);
    });
    return CCSpriteFrame::createWithTexture(texture, CCRect(4, 2, kW, kH));
  }
  // The same image stored a quarter turn clockwise, at (6, 3) inside a
  // 40 x 40 texture: image (x, y) lies at texture (6 + H - 1 - y, 3 + x).
  CCSpriteFrame* rotatedFrame() {
    CCTexture2D* texture = controltest::makeTexture(40, 40, [](int tx, int ty) {
      const int x = ty - 3;
      const int y = kH - 1 - (tx - 6);
      if (x < 0 || y < 0 || x >= kW || y >= kH) {
        return ccc3(20, 20, 20);
      }
      return regionAt(x, y);
    });
    return CCSpriteFrame::createWithTexture(texture, CCRect(6, 3, kW, kH), true, CCPointZero,
                                            CCSize(kW, kH));
  }

  // Shows the node at (100, 100), anchor (0, 0), stretched to 100 x 40.
  void show(CCScale9Sprite* node) {
    node->setAnchorPoint(CCPointZero);
    node->setPosition(CCPoint(100, 100));
    node->setPreferredSize(CCSize(100, 40));
    scene->addChild(node);
    pump.step();
  }

  // The default thirds at 100 x 40: corners 10 x 8, the middle 80 x 24.
  void expectThirds() {
    struct Probe {
      int x, y;
      int col, row;
    };
    const Probe probes[] = {
        {101, 101, 0, 2}, {150, 101, 1, 2}, {199, 101, 2, 2},  // bottom
        {101, 120, 0, 1}, {150, 120, 1, 1}, {199, 120, 2, 1},  // middle
        {101, 139, 0, 0}, {150, 139, 1, 0}, {199, 139, 2, 0},  // top
    };
    for (const Probe& p : probes) {
      testkit::expectPixel(p.x, p.y, rgba(kRegion[p.row][p.col]));
    }
    // The centre spans 110..190 x 108..132.
    testkit::expectRegion(110, 108, 80, 24, rgba(kRegion[1][1]));
    testkit::expectPixel(109, 120, rgba(kRegion[1][0]));
    testkit::expectPixel(190, 120, rgba(kRegion[1][2]));
    testkit::expectPixel(150, 107, rgba(kRegion[2][1]));
    testkit::expectPixel(150, 132, rgba(kRegion[0][1]));
    testkit::expectPixel(99, 120, RGBA{0, 0, 0, 255});
    testkit::expectPixel(200, 120, RGBA{0, 0, 0, 255});
  }
};

TEST_F(Scale9Test, DefaultThirdsGeometry) {
  // A 30 x 30 image: insets (10, 10, 10, 10); at 100 x 40 the centre is
  // scaled by (8, 2) at (10, 10) and the top-right corner sits at (90, 30).
  CCTexture2D* texture = controltest::makeTexture(30, 30, squareRegionAt);
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(
      CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 30, 30)));
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->getCapInsetsInternal().equals(CCRect(10, 10, 10, 10)));
  EXPECT_TRUE(node->getOriginalSize().equals(CCSize(30, 30)));
  EXPECT_TRUE(node->getContentSize().equals(CCSize(30, 30)));
  EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.5f);
  node->setPreferredSize(CCSize(100, 40));
  node->visit();  // lays the pieces out
  CCSpriteBatchNode* batch = node->getScale9Image();
  ASSERT_NE(batch, nullptr);
  CCNode* centre = batch->getChildByTag(0);
  CCNode* topRight = batch->getChildByTag(5);
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(topRight, nullptr);
  EXPECT_FLOAT_EQ(centre->getScaleX(), 8);
  EXPECT_FLOAT_EQ(centre->getScaleY(), 2);
  EXPECT_TRUE(centre->getPosition().equals(CCPoint(10, 10)));
  EXPECT_TRUE(topRight->getPosition().equals(CCPoint(90, 30)));
  EXPECT_EQ(batch->getChildren()->count(), 9u);
}

TEST_F(Scale9Test, CapInsetsGiveThePieceSizes) {
  CCTexture2D* texture = controltest::makeTexture(30, 30, squareRegionAt);
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(
      CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 30, 30)), CCRect(4, 6, 20, 18));
  ASSERT_NE(node, nullptr);
  CCSpriteBatchNode* batch = node->getScale9Image();
  struct Piece {
    int tag;
    float w, h;
  };
  const Piece pieces[] = {
      {6, 4, 6},   {5, 6, 6},  {8, 4, 6},  {7, 6, 6},  // top-left, top-right, bottom-left, -right
      {0, 20, 18}, {1, 20, 6}, {4, 20, 6}, {2, 4, 18}, {3, 6, 18},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.tag);
    CCNode* piece = batch->getChildByTag(p.tag);
    ASSERT_NE(piece, nullptr);
    EXPECT_FLOAT_EQ(piece->getContentSize().width, p.w);
    EXPECT_FLOAT_EQ(piece->getContentSize().height, p.h);
  }
}

TEST_F(Scale9Test, RendersTheNineRegionsStretched) {
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(plainFrame());
  ASSERT_NE(node, nullptr);
  show(node);
  expectThirds();
}

TEST_F(Scale9Test, ARotatedFrameRendersTheSame) {
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(rotatedFrame());
  ASSERT_NE(node, nullptr);
  show(node);
  expectThirds();
}

TEST_F(Scale9Test, InsetValuesOnARotatedFrameCutTheImageWhereTheySay) {
  // Left 4, top 4, right 4, bottom 4: 4-point corners; the middle column of
  // the image stays at the centre.
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated ? "rotated" : "plain");
    CCScale9Sprite* node =
        CCScale9Sprite::createWithSpriteFrame(rotated ? rotatedFrame() : plainFrame());
    node->setInsetLeft(4);
    node->setInsetTop(4);
    node->setInsetRight(4);
    node->setInsetBottom(4);
    show(node);
    testkit::expectPixel(101, 101, rgba(kRegion[2][0]));
    testkit::expectPixel(199, 139, rgba(kRegion[0][2]));
    testkit::expectPixel(150, 120, rgba(kRegion[1][1]));
    node->removeFromParent();
  }
}

TEST_F(Scale9Test, ZeroInsetsRebuildWithTheThirdsAndUserChildrenGo) {
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(plainFrame(), CCRect(2, 2, 5, 5));
  CCNode* mine = CCNode::create();
  node->addChild(mine);
  node->setPreferredSize(CCSize(100, 40));
  node->setInsetLeft(0);  // all four are 0: the default thirds
  EXPECT_TRUE(node->getCapInsetsInternal().equals(CCRect(10, 8, 10, 8)));
  EXPECT_EQ(mine->getParent(), nullptr);
  // setCapInsets keeps the content size; the preferred size is reset.
  EXPECT_TRUE(node->getContentSize().equals(CCSize(100, 40)));
  EXPECT_TRUE(node->getPreferredSize().equals(CCSize(kW, kH)));
  // A new frame resets the inset values.
  node->setInsetTop(3);
  node->setSpriteFrame(plainFrame());
  EXPECT_FLOAT_EQ(node->getInsetTop(), 0);
  EXPECT_TRUE(node->getContentSize().equals(CCSize(kW, kH)));
}

TEST_F(Scale9Test, ColourAndOpacityReachThePiecesAndSurviveARebuild) {
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(plainFrame());
  node->setColor(ccc3(0, 0, 0));
  show(node);
  testkit::expectPixel(150, 120, RGBA{0, 0, 0, 255});
  node->setColor(ccWHITE);
  node->setOpacity(128);
  node->setCapInsets(CCRect(5, 5, 5, 5));  // a rebuild keeps both
  EXPECT_EQ(node->getOpacity(), 128);
  CCArray* pieces = node->getScale9Image()->getChildren();
  for (unsigned int i = 0; i < pieces->count(); ++i) {
    EXPECT_EQ(dynamic_cast<CCSprite*>(pieces->objectAtIndex(i))->getOpacity(), 128);
  }
  node->setOpacityModifyRGB(false);
  EXPECT_FALSE(dynamic_cast<CCSprite*>(pieces->objectAtIndex(0))->isOpacityModifyRGB());
}

TEST_F(Scale9Test, ColourSetBeforeTheFirstBuildWaitsForALaterRebuild) {
  CCScale9Sprite* node = CCScale9Sprite::create();
  ASSERT_NE(node, nullptr);
  node->setColor(ccc3(0, 0, 255));
  node->setSpriteFrame(plainFrame());  // first build: pieces keep white
  CCSprite* piece = dynamic_cast<CCSprite*>(node->getScale9Image()->getChildByTag(0));
  EXPECT_EQ(piece->getColor().r, 255);
  node->setCapInsets(CCRectZero);  // a rebuild applies the remembered colour
  piece = dynamic_cast<CCSprite*>(node->getScale9Image()->getChildByTag(0));
  EXPECT_EQ(piece->getColor().r, 0);
  EXPECT_EQ(piece->getColor().b, 255);
}

TEST_F(Scale9Test, SmallerThanItsCornersShowsOnlyTheCorners) {
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(plainFrame());
  node->setPreferredSize(CCSize(12, 10));
  node->visit();
  CCNode* centre = node->getScale9Image()->getChildByTag(0);
  EXPECT_FLOAT_EQ(centre->getScaleX(), 0);  // not negative: nothing mirrored
  EXPECT_FLOAT_EQ(centre->getScaleY(), 0);
  EXPECT_TRUE(node->getScale9Image()->getChildByTag(5)->getPosition().equals(CCPoint(10, 8)));
}

TEST_F(Scale9Test, AnImageFileWithARectAndInsets) {
  const std::string path = std::string(FARM_TEST_DATA_DIR) + "/images/pattern.png";
  CCScale9Sprite* whole = CCScale9Sprite::create(path.c_str());
  ASSERT_NE(whole, nullptr);
  CCTexture2D* texture = whole->getScale9Image()->getTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(whole->getOriginalSize().equals(texture->getContentSize()));
  CCScale9Sprite* part =
      CCScale9Sprite::create(path.c_str(), CCRect(1, 1, 6, 3), CCRect(2, 1, 2, 1));
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->getOriginalSize().equals(CCSize(6, 3)));
  EXPECT_TRUE(part->getCapInsetsInternal().equals(CCRect(2, 1, 2, 1)));
  // The top-left corner is the 2 x 1 block at the rect's origin.
  CCSprite* corner = dynamic_cast<CCSprite*>(part->getScale9Image()->getChildByTag(6));
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->getTextureRect().equals(CCRect(1, 1, 2, 1)));
}

TEST_F(Scale9Test, CreationFailuresAndAnEmptyNode) {
  EXPECT_EQ(CCScale9Sprite::create("no-such-image.png"), nullptr);
  EXPECT_EQ(CCScale9Sprite::createWithSpriteFrame(nullptr), nullptr);
  CCScale9Sprite* byName = new CCScale9Sprite();
  EXPECT_FALSE(byName->initWithSpriteFrameName("no-such-frame"));
  byName->release();
  CCScale9Sprite* empty = CCScale9Sprite::create();
  ASSERT_NE(empty, nullptr);
  empty->setCapInsets(CCRect(1, 1, 1, 1));  // no image yet: ignored
  empty->setInsetLeft(3);
  empty->setSpriteFrame(nullptr);
  EXPECT_EQ(empty->getScale9Image(), nullptr);
  scene->addChild(empty);
  pump.step();  // draws nothing, does not crash
}

TEST_F(Scale9Test, CopyIsOwnedByTheCaller) {
  CCScale9Sprite* node = CCScale9Sprite::createWithSpriteFrame(plainFrame(), CCRect(3, 3, 4, 4));
  CCScale9Sprite* copy = static_cast<CCScale9Sprite*>(node->copy());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->retainCount(), 1u);
  EXPECT_TRUE(copy->getCapInsets().equals(CCRect(3, 3, 4, 4)));
  EXPECT_TRUE(copy->getOriginalSize().equals(CCSize(kW, kH)));
  // Each has its own pieces.
  EXPECT_EQ(copy->getScale9Image()->getParent(), copy);
  EXPECT_EQ(node->getScale9Image()->getParent(), node);
  EXPECT_EQ(copy->getScale9Image()->getChildren()->count(), 9u);
  copy->release();  // the only reference: freed here, not again by a pool
}

}  // namespace
