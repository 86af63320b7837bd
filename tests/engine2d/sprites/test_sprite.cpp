// Free-standing sprites: what they show (quadrants, flips, rotated and
// trimmed frames), their colour and opacity, and the fallbacks for missing
// frames and textures. Pixels come from a real GL context.

#include <vector>

#include "SpriteTestSupport.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "testkit/LogSink.h"

using namespace engine2d;
using sprite_test::RGB;
using sprite_test::rgbNear;

namespace {

// Expected pixel colours for rgbNear; black is what the tests expect wherever no sprite covers the
// screen.
const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kMagenta{255, 0, 255}, kCyan{0, 255, 255}, kYellow{255, 255, 0};

// Helpers shared by the tests below; frameNamed only finds frames of sheets already added to the
// shared frame cache, for example through loadSheet.
class SpriteTest : public sprite_test::SpriteGLTest {
 protected:
  // A sprite of the 8 x 8 quadrant image (red, green / blue, white), drawn
  // 10 times larger with nearest filtering, lower-left corner at (100, 100).
  CCSprite* quadrantSprite() {
    CCSprite* sprite = CCSprite::create("quadrants.png");
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; callers ASSERT on the returned pointer themselves.
    EXPECT_NE(nullptr, sprite);
    if (sprite) {
      // Nearest filtering keeps the quadrant borders sharp at ten times the size; linear filtering
      // would blend neighbouring colours and spoil the edge probes.
      sprite->getTexture()->setAliasTexParameters();
      // With anchor (0, 0) the position is the lower-left corner, so the 8 x 8 image scaled by 10
      // spans 100..180 on both axes.
      sprite->setAnchorPoint(CCPoint(0, 0));
      sprite->setPosition(CCPoint(100, 100));
      sprite->setScale(10);
    }
    return sprite;
  }

  // The colours at the centres of the four 40 x 40 quadrants of the sprite:
  // top-left, top-right, bottom-left, bottom-right.
  void expectQuadrants(RGB tl, RGB tr, RGB bl, RGB br) {
    // Each quadrant is 4 texels times 10 = 40 pixels, so centres sit at 100 + 20 = 120 and 100 +
    // 60 = 160; y grows upward, so 160 is the top row.
    EXPECT_TRUE(rgbNear(120, 160, tl)) << "top-left";
    EXPECT_TRUE(rgbNear(160, 160, tr)) << "top-right";
    EXPECT_TRUE(rgbNear(120, 120, bl)) << "bottom-left";
    EXPECT_TRUE(rgbNear(160, 120, br)) << "bottom-right";
  }

  void loadSheet(const char* plist) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist);
  }
  CCSpriteFrame* frameNamed(const char* name) {
    CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    // The frame's name is streamed into the failure message so a missing frame can be told apart.
    EXPECT_NE(nullptr, f) << name;
    return f;
  }
};

TEST_F(SpriteTest, ShowsTheQuadrantsInPlace) {
  CCSprite* sprite = quadrantSprite();
  ASSERT_NE(nullptr, sprite);
  // Content size stays the image's 8 x 8; setScale does not change it.
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(8, 8)));
  EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 8, 8)));
  scene->addChild(sprite);
  // Snapshot of the global draw counter, so the difference after frame() counts only this frame's
  // draws.
  const unsigned int draws = g_uNumberOfDraws;
  frame();
  EXPECT_EQ(draws + 1, g_uNumberOfDraws) << "one draw call per free-standing sprite";
  expectQuadrants(kRed, kGreen, kBlue, kWhite);
  // The quad covers exactly 80 x 80 pixels.
  EXPECT_TRUE(rgbNear(100, 100, kBlue));
  // 179 = 100 + 80 - 1 is the last pixel inside; 99 and 180 are the first pixels outside on each
  // side.
  EXPECT_TRUE(rgbNear(179, 179, kGreen));
  EXPECT_TRUE(rgbNear(99, 120, kBlack));
  EXPECT_TRUE(rgbNear(180, 120, kBlack));
  EXPECT_TRUE(rgbNear(120, 180, kBlack));
}

TEST_F(SpriteTest, FlipsMirrorTheTexture) {
  struct Case {
    bool flipX, flipY;
    RGB tl, tr, bl, br;
  };
  // flipX swaps the left and right columns, flipY swaps the top and bottom rows, and both together
  // swap diagonally.
  const Case cases[] = {
      {false, false, kRed, kGreen, kBlue, kWhite},
      {true, false, kGreen, kRed, kWhite, kBlue},
      {false, true, kBlue, kWhite, kRed, kGreen},
      {true, true, kWhite, kBlue, kGreen, kRed},
  };
  CCSprite* sprite = quadrantSprite();
  ASSERT_NE(nullptr, sprite);
  scene->addChild(sprite);
  // One sprite serves every case; each case sets both flags, so no state leaks from the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    EXPECT_EQ(c.flipX, sprite->isFlipX());
    EXPECT_EQ(c.flipY, sprite->isFlipY());
    frame();
    expectQuadrants(c.tl, c.tr, c.bl, c.br);
  }
  // Setting a flip that is already set changes nothing; two changes cancel.
  const ccV3F_C4B_T2F_Quad before = sprite->getQuad();
  // The loop's last case left both flips on, so these calls set values already in place.
  sprite->setFlipX(true);
  sprite->setFlipY(true);
  ccV3F_C4B_T2F_Quad after = sprite->getQuad();
  // memcmp compares the raw bytes of all four vertices, positions, colours and texture coordinates
  // alike.
  EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));
  sprite->setFlipX(false);
  after = sprite->getQuad();
  EXPECT_NE(0, memcmp(&before, &after, sizeof(before)));
  sprite->setFlipX(true);
  after = sprite->getQuad();
  // Flipping back restores the quad byte for byte, so two flips cancel without any float drift.
  EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));
}

TEST_F(SpriteTest, RotatedFrameRendersLikeItsUnrotatedTwin) {
  // arrow.png and arrow_r.png come from these two sheets; both must be in the cache before
  // frameNamed looks them up.
  loadSheet("frames.plist");
  loadSheet("twins_rot.plist");
  CCSpriteFrame* plain = frameNamed("arrow.png");
  CCSpriteFrame* rotated = frameNamed("arrow_r.png");
  ASSERT_TRUE(plain && rotated);
  EXPECT_FALSE(plain->isRotated());
  ASSERT_TRUE(rotated->isRotated());
  EXPECT_TRUE(rotated->getRect().size.equals(CCSize(12, 6)))
      << "the rectangle keeps the unrotated size";

  // Texture coordinates of the rotated frame: bottom-left at (x / W, y / H),
  // top-right at ((x + h) / W, (y + w) / H).
  CCSprite* b = CCSprite::createWithSpriteFrame(rotated);
  ASSERT_NE(nullptr, b);
  // Pixel units, because texture coordinates divide texel positions by the texture's pixel size;
  // with a 12 x 6 rect the top-right is at ((x + 6) / W, (y + 12) / H).
  const CCRect r = rotated->getRectInPixels();
  const float W = static_cast<float>(b->getTexture()->getPixelsWide());
  const float H = static_cast<float>(b->getTexture()->getPixelsHigh());
  const ccV3F_C4B_T2F_Quad q = b->getQuad();
  EXPECT_FLOAT_EQ(r.origin.x / W, q.bl.texCoords.u);
  EXPECT_FLOAT_EQ(r.origin.y / H, q.bl.texCoords.v);
  EXPECT_FLOAT_EQ((r.origin.x + r.size.height) / W, q.tr.texCoords.u);
  EXPECT_FLOAT_EQ((r.origin.y + r.size.width) / H, q.tr.texCoords.v);

  CCSprite* a = CCSprite::createWithSpriteFrame(plain);
  for (CCSprite* s : {a, b}) {
    // Nearest filtering so the two renderings can match byte for byte.
    s->getTexture()->setAliasTexParameters();
    s->setAnchorPoint(CCPoint(0, 0));
    // Scale 5 turns the 12 x 6 frame into 60 x 30 pixels, the size of the regions read back below.
    s->setScale(5);
    scene->addChild(s);
  }
  a->setPosition(CCPoint(20, 20));
  // 100 pixels above the first sprite, so the two never overlap.
  b->setPosition(CCPoint(20, 120));
  frame();

  // 60 x 30 pixels each, identical.
  const std::vector<uint8_t> pa = testkit::readPixels(20, 20, 60, 30);
  const std::vector<uint8_t> pb = testkit::readPixels(20, 120, 60, 30);
  // Vector equality compares every byte of both regions.
  EXPECT_EQ(pa, pb);
  // And what the arrow is: yellow top-left corner, blue bottom-right one.
  EXPECT_TRUE(rgbNear(22, 48, kYellow));
  EXPECT_TRUE(rgbNear(22, 22, kRed));
  EXPECT_TRUE(rgbNear(78, 22, kBlue));
  EXPECT_TRUE(rgbNear(78, 48, kGreen));
  // The same corners in the second sprite, 100 pixels higher.
  EXPECT_TRUE(rgbNear(22, 148, kYellow));
  EXPECT_TRUE(rgbNear(78, 122, kBlue));
  // Saves the framebuffer for diagnosis only when the two regions differ.
  if (pa != pb) {
    testkit::dumpFramebuffer("twins");
  }
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsPlaceInTheUntrimmedBox) {
  loadSheet("frames.plist");
  CCSpriteFrame* f = frameNamed("trimmed.png");
  ASSERT_NE(nullptr, f);
  EXPECT_TRUE(f->getRect().size.equals(CCSize(40, 30)));
  EXPECT_TRUE(f->getOriginalSize().equals(CCSize(64, 64)));
  EXPECT_TRUE(f->getOffset().equals(CCPoint(2, -3)));

  CCSprite* sprite = CCSprite::createWithSpriteFrame(f);
  ASSERT_NE(nullptr, sprite);
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(64, 64)));
  // Worked: x = (64 - 40) / 2 + 2 = 14, y = (64 - 30) / 2 - 3 = 14, the trimmed rectangle's place
  // inside the untrimmed box.
  EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(14, 14)));
  EXPECT_TRUE(sprite->isFrameDisplayed(f));

  sprite->setAnchorPoint(CCPoint(0, 0));
  sprite->setPosition(CCPoint(200, 100));
  scene->addChild(sprite);
  frame();
  // The lit box spans (214, 114) .. (253, 143).
  EXPECT_TRUE(rgbNear(214, 114, kCyan));
  // 253 = 214 + 40 - 1 and 143 = 114 + 30 - 1, the last pixels of the 40 x 30 trimmed rectangle.
  EXPECT_TRUE(rgbNear(253, 143, kCyan));
  // One pixel outside each edge stays black: the trimmed-away margin draws nothing.
  EXPECT_TRUE(rgbNear(213, 120, kBlack));
  EXPECT_TRUE(rgbNear(220, 113, kBlack));
  EXPECT_TRUE(rgbNear(254, 120, kBlack));
  EXPECT_TRUE(rgbNear(220, 144, kBlack));

  // Flipping horizontally negates the offset's x first: (10, 14).
  sprite->setFlipX(true);
  // Worked: with the offset's x negated, (64 - 40) / 2 - 2 = 10, while y stays 14.
  EXPECT_TRUE(sprite->getOffsetPosition().equals(CCPoint(10, 14)));
  frame();
  // The box moves to 200 + 10 = 210 .. 249 horizontally; the rows are unchanged.
  EXPECT_TRUE(rgbNear(210, 114, kCyan));
  EXPECT_TRUE(rgbNear(249, 143, kCyan));
  EXPECT_TRUE(rgbNear(250, 120, kBlack));
  EXPECT_TRUE(rgbNear(209, 120, kBlack));

  // The frame the sprite reports shows the same thing.
  CCSpriteFrame* shown = sprite->displayFrame();
  // Compared field by field, not by pointer.
  EXPECT_TRUE(shown->getRect().equals(f->getRect()));
  EXPECT_TRUE(shown->getOffset().equals(f->getOffset()));
  EXPECT_TRUE(shown->getOriginalSize().equals(f->getOriginalSize()));
  EXPECT_EQ(f->getTexture(), shown->getTexture());
  // arrow.png has a different rectangle, so the sprite must not report it as displayed.
  EXPECT_FALSE(sprite->isFrameDisplayed(frameNamed("arrow.png")));
}

TEST_F(SpriteTest, OpacityWithAndWithoutOpacityModifyingRGB) {
  struct Case {
    bool modify;
    ccBlendFunc blend;
    ccColor4B vertex;
  };
  // Worked: with opacity modifying RGB each channel is scaled by 128 / 255, so 200, 100, 10 become
  // 100, 50, 5; without it the colour stays and only alpha carries the opacity.
  const Case cases[] = {
      {true, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {100, 50, 5, 128}},
      {false, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {200, 100, 10, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modify ? "opacity modifies RGB" : "straight colour");
    CCSprite* sprite = CCSprite::create();  // the white texture
    // A 2 x 2 rect scaled by 20 is 40 x 40 pixels from (300, 200), so (320, 220) is its centre.
    sprite->setTextureRect(CCRect(0, 0, 2, 2));
    sprite->setScale(20);
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setPosition(CCPoint(300, 200));
    sprite->setOpacityModifyRGB(c.modify);
    sprite->setBlendFunc(c.blend);
    sprite->setColor(ccc3(200, 100, 10));
    sprite->setOpacity(128);
    const ccV3F_C4B_T2F_Quad q = sprite->getQuad();
    // Every vertex carries the same colour.
    for (const ccV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
      EXPECT_EQ(c.vertex.r, v->colors.r);
      EXPECT_EQ(c.vertex.g, v->colors.g);
      EXPECT_EQ(c.vertex.b, v->colors.b);
      EXPECT_EQ(c.vertex.a, v->colors.a);
    }
    // Over black both give the colour at half strength.
    scene->addChild(sprite);
    frame();
    // Over black, GL_ONE gives 100 directly and GL_SRC_ALPHA gives 200 x 128 / 255, about 100; the
    // tolerance of 2 absorbs rounding.
    EXPECT_TRUE(rgbNear(320, 220, {100, 50, 5}, 2));
    // Removed with cleanup so the next case's sprite draws alone over black.
    scene->removeChild(sprite, true);
  }
}

TEST_F(SpriteTest, BlendFollowsTheTexturesAlpha) {
  // PNG images with alpha are premultiplied on decode.
  CCSprite* png = CCSprite::create("quadrants.png");
  ASSERT_NE(nullptr, png);
  // ASSERT, since the checks below only make sense for a premultiplied texture.
  ASSERT_TRUE(png->getTexture()->hasPremultipliedAlpha());
  // A premultiplied texture already has its colour times alpha, so the source factor is GL_ONE.
  EXPECT_EQ(static_cast<GLenum>(GL_ONE), png->getBlendFunc().src);
  EXPECT_EQ(static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA), png->getBlendFunc().dst);
  EXPECT_TRUE(png->isOpacityModifyRGB());
  // The white texture is raw data, not premultiplied.
  CCSprite* plain = CCSprite::create();
  EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), plain->getBlendFunc().src);
  EXPECT_EQ(static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA), plain->getBlendFunc().dst);
  EXPECT_FALSE(plain->isOpacityModifyRGB());
}

TEST_F(SpriteTest, CreateGivesTheCachedWhiteTexture) {
  CCSprite* a = CCSprite::create();
  ASSERT_NE(nullptr, a);
  // textureForKey only looks the texture up under this key; the create() above must already have
  // put it there.
  CCTexture2D* white = CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image");
  ASSERT_NE(nullptr, white);
  EXPECT_EQ(white, a->getTexture());
  EXPECT_EQ(2u, white->getPixelsWide());
  EXPECT_EQ(2u, white->getPixelsHigh());
  // create() with no image gives a zero content size, even though the texture is 2 x 2.
  EXPECT_TRUE(a->getContentSize().equals(CCSizeZero));
  EXPECT_TRUE(a->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
  EXPECT_EQ(CCSpriteIndexNotInitialized, a->getAtlasIndex());
  EXPECT_EQ(nullptr, a->getBatchNode());
  // Found by key the second time.
  CCSprite* b = CCSprite::create();
  EXPECT_EQ(white, b->getTexture());
  // A null texture anywhere becomes the white texture.
  CCSprite* c = CCSprite::createWithTexture(nullptr, CCRect(0, 0, 2, 2));
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(white, c->getTexture());
  c->setTexture(CCTextureCache::sharedTextureCache()->addImage("quadrants.png"));
  // Clearing the texture after a real one was set falls back to the white texture again.
  c->setTexture(nullptr);
  EXPECT_EQ(white, c->getTexture());
}

TEST_F(SpriteTest, MissingFramesShowEmptyPng) {
  // create returns null for a null frame, yet initWithSpriteFrame(null) below succeeds with a
  // fallback.
  EXPECT_EQ(nullptr, CCSprite::createWithSpriteFrame(nullptr));

  CCSprite* sprite = new CCSprite();
  ASSERT_TRUE(sprite->initWithSpriteFrame(nullptr));
  sprite->autorelease();
  // The test expects addImage to hand back the texture the sprite already uses, so pointer
  // equality proves the fallback is empty.png.
  CCTexture2D* empty = CCTextureCache::sharedTextureCache()->addImage("empty.png");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(empty, sprite->getTexture());
  EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 10, 10)));
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(10, 10)));

  // By name: a name the frame cache does not know.
  CCSprite* named = new CCSprite();
  ASSERT_TRUE(named->initWithSpriteFrameName("no_such_frame.png"));
  named->autorelease();
  EXPECT_EQ(empty, named->getTexture());

  // setDisplayFrame(null) on a sprite showing something else.
  CCSprite* shown = CCSprite::create("quadrants.png");
  shown->setDisplayFrame(nullptr);
  EXPECT_EQ(empty, shown->getTexture());
  EXPECT_TRUE(shown->getTextureRect().equals(CCRect(0, 0, 10, 10)));

  sprite->setAnchorPoint(CCPoint(0, 0));
  sprite->setPosition(CCPoint(50, 50));
  // Scale 3 makes the 10 x 10 rect 30 x 30, from 50 to 80: 51 and 79 lie inside, 81 outside.
  sprite->setScale(3);
  scene->addChild(sprite);
  frame();
  EXPECT_TRUE(rgbNear(51, 51, kMagenta));
  EXPECT_TRUE(rgbNear(79, 79, kMagenta));
  EXPECT_TRUE(rgbNear(81, 60, kBlack));
}

TEST_F(SpriteTest, WithoutEmptyPngTheWhiteTextureStandsIn) {
  // A resource root without "empty.png".
  CCFileUtilsLinux::setResourceRoot(std::string(FARM_TEST_DATA_DIR) + "/images");
  CCSprite* sprite = new CCSprite();
  ASSERT_TRUE(sprite->initWithSpriteFrame(nullptr));
  sprite->autorelease();
  EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("cc_2x2_white_image"),
            sprite->getTexture());
  // The rect stays 10 x 10 even though the white texture is only 2 x 2.
  EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 10, 10)));
}

TEST_F(SpriteTest, FailedCreationGivesNull) {
  EXPECT_EQ(nullptr, CCSprite::create("no_such_image.png"));
  CCSprite* s = new CCSprite();
  EXPECT_FALSE(s->initWithFile("no_such_image.png", CCRect(0, 0, 4, 4)));
  // The sprite was made with new and never autoreleased, so this release drops its one reference.
  s->release();
  CCSprite* part = CCSprite::createWithTexture(
      CCTextureCache::sharedTextureCache()->addImage("quadrants.png"), CCRect(4, 0, 4, 4));
  ASSERT_NE(nullptr, part);
  // Content size follows the rect, not the 8 x 8 image.
  EXPECT_TRUE(part->getContentSize().equals(CCSize(4, 4)));
}

TEST_F(SpriteTest, ColourCascadesFromAColouredParent) {
  CCNodeRGBA* parent = CCNodeRGBA::create();
  parent->setCascadeOpacityEnabled(true);
  CCSprite* sprite = CCSprite::create("quadrants.png");
  parent->addChild(sprite);
  // Set after addChild; with cascading on, the parent's opacity reaches the child.
  parent->setOpacity(51);
  const ccV3F_C4B_T2F_Quad q = sprite->getQuad();
  EXPECT_EQ(51, q.tl.colors.a);
  // The vertex colour is scaled by 51 / 255 because the sprite's PNG texture is premultiplied and
  // so opacity modifies RGB.
  EXPECT_EQ(51, q.tl.colors.r) << "premultiplied: the colour follows the opacity";
}

TEST_F(SpriteTest, ShowsAFrameOfACachedAnimation) {
  loadSheet("walk.plist");
  CCAnimationCache::sharedAnimationCache()->addAnimation(
      CCAnimation::create(sprite_test::walkFrames(), 0.1f, 1), "walk");
  CCSprite* sprite = CCSprite::createWithSpriteFrame(frameNamed("walk_1.png"));
  // The index counts from zero; the test expects index 2 to show walk_3.png's rectangle.
  sprite->setDisplayFrameWithAnimationName("walk", 2);
  EXPECT_TRUE(sprite->getTextureRect().equals(frameNamed("walk_3.png")->getRect()));

  // A missing name or frame is reported and changes nothing.
  testkit::LogSink log;
  sprite->setDisplayFrameWithAnimationName("run", 0);
  // The unknown name and this index give one logged line each, hence 2 below, and the rect stays
  // walk_3.png's.
  sprite->setDisplayFrameWithAnimationName("walk", 3);
  EXPECT_TRUE(sprite->getTextureRect().equals(frameNamed("walk_3.png")->getRect()));
  EXPECT_EQ(2u, log.lines().size());
}

}  // namespace
