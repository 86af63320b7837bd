// Free-standing sprites drawn one after another share a draw call while
// texture, program, blend function and projection stay the same; anything
// else that reaches GL (another kind of draw, a uniform change, a scissor, a
// render target, the end of the frame) draws the waiting quads first, so
// what shows and in which order is as if each sprite drew alone.

#include <functional>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccQuadBatch.h"
#include "shaders/ccShaders.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"

using namespace engine2d;
using sprite_test::RGB;
using sprite_test::rgbNear;

namespace {

const RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};
const RGB kWhite{255, 255, 255};

// Texture colour times a tint uniform.
const char kTintFrag[] = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec4 u_tint;
void main()
{
    gl_FragColor = u_tint * texture2D(CC_Texture0, v_texCoord);
}
)";

// The tint program, or null (logged) when it does not build. Owned by the
// caller.
CCGLProgram* buildTintProgram() {
  CCGLProgram* p = new CCGLProgram();
  if (!p->initWithVertexShaderByteArray(ccPositionTextureColor_vert, kTintFrag)) {
    p->release();
    return nullptr;
  }
  p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
  p->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
  p->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
  if (!p->link()) {
    p->release();
    return nullptr;
  }
  p->updateUniforms();
  return p;
}

class SpriteDrawBatchingTest : public sprite_test::SpriteGLTest {
 public:
  void SetUp() override {
    SpriteGLTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("walk.plist");
    CCTexture2D* walk = CCTextureCache::sharedTextureCache()->addImage("walk.png");
    ASSERT_NE(nullptr, walk);
    walk->setAliasTexParameters();
  }

  // A solid sprite of the walk sheet (1 red, 2 green, 3 blue), lower-left
  // corner at (x, y), 8 x 8 points times `scale`.
  CCSprite* solid(int which, float x, float y, float scale = 4) {
    const std::string name = "walk_" + std::to_string(which) + ".png";
    CCSprite* s = CCSprite::createWithSpriteFrame(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()));
    EXPECT_NE(nullptr, s);
    s->setAnchorPoint(CCPoint(0, 0));
    s->setPosition(CCPoint(x, y));
    s->setScale(scale);
    return s;
  }

  // A white sprite of the cached 2 x 2 white texture (another texture than
  // the sheet's), size w x h at (x, y).
  CCSprite* white(float x, float y, float w, float h) {
    CCSprite* s = CCSprite::create();
    s->setTextureRect(CCRect(0, 0, w, h));
    s->setAnchorPoint(CCPoint(0, 0));
    s->setPosition(CCPoint(x, y));
    return s;
  }

  // Draws with the director's matrices and counts the draw calls, the
  // waiting quads drawn at the end as the frame's end does.
  unsigned int drawCounted(const std::function<void()>& fn) {
    const unsigned int before = g_uNumberOfDraws;
    drawAlone([&] {
      fn();
      ccQuadBatchFlush();
    });
    return g_uNumberOfDraws - before;
  }
};

TEST_F(SpriteDrawBatchingTest, RunsOfOneTextureShareADrawCallAndKeepTheirOrder) {
  // Each case draws its sprites in order; every sprite covers the point
  // (50, 50), so the last one drawn shows there.
  struct Case {
    const char* name;
    std::function<std::vector<CCNode*>(SpriteDrawBatchingTest&)> make;
    unsigned int drawCalls;
    RGB top;
  };
  const Case cases[] = {
      {"three of one sheet",
       [](SpriteDrawBatchingTest& t) {
         return std::vector<CCNode*>{t.solid(1, 40, 40), t.solid(2, 40, 40), t.solid(3, 40, 40)};
       },
       1, kBlue},
      {"sheet, other texture, sheet",
       [](SpriteDrawBatchingTest& t) {
         return std::vector<CCNode*>{t.solid(1, 40, 40), t.white(40, 40, 30, 30),
                                     t.solid(2, 40, 40)};
       },
       3, kGreen},
      {"sheet, layer colour, sheet",
       [](SpriteDrawBatchingTest& t) {
         CCLayerColor* layer = CCLayerColor::create(ccc4(255, 255, 255, 255), 30, 30);
         layer->setPosition(CCPoint(40, 40));
         return std::vector<CCNode*>{t.solid(1, 40, 40), layer, t.solid(3, 40, 40)};
       },
       3, kBlue},
      {"sheet sprite, a small batch node of the sheet, sheet sprite",
       [](SpriteDrawBatchingTest& t) {
         CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(
             CCTextureCache::sharedTextureCache()->addImage("walk.png"), 4);
         batch->addChild(t.solid(2, 40, 40));
         batch->addChild(t.solid(1, 40, 40));
         return std::vector<CCNode*>{t.solid(3, 40, 40), batch, t.solid(2, 40, 40)};
       },
       1, kGreen},
      {"sheet sprite, a large batch node of the sheet, sheet sprite",
       [](SpriteDrawBatchingTest& t) {
         CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(
             CCTextureCache::sharedTextureCache()->addImage("walk.png"), 80);
         for (int i = 0; i < 80; ++i) batch->addChild(t.solid(1, 40, 40));
         return std::vector<CCNode*>{t.solid(3, 40, 40), batch, t.solid(2, 40, 40)};
       },
       3, kGreen},
      {"sheet twice, then additive blending",
       [](SpriteDrawBatchingTest& t) {
         CCSprite* added = t.solid(2, 40, 40);
         added->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
         return std::vector<CCNode*>{t.solid(1, 40, 40), t.solid(1, 40, 40), added};
       },
       2, RGB{255, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CCNode*> nodes = c.make(*this);
    for (CCNode* n : nodes) n->retain();
    EXPECT_EQ(c.drawCalls, drawCounted([&] {
                for (CCNode* n : nodes) n->visit();
              }));
    EXPECT_TRUE(rgbNear(50, 50, c.top));
    EXPECT_TRUE(rgbNear(20, 20, kBlack)) << "nothing outside the sprites";
    for (CCNode* n : nodes) n->release();
  }
}

TEST_F(SpriteDrawBatchingTest, QuadsArePlacedUnderTheirParentsTransform) {
  // A hundred sprites under a moved, scaled and rotated parent, in one call.
  CCNode* parent = CCNode::create();
  parent->setPosition(CCPoint(240, 160));
  parent->setScale(0.5f);
  parent->setRotation(90);  // clockwise: +x goes to -y on screen
  for (int i = 0; i < 100; ++i) {
    parent->addChild(solid(1 + i % 3, (i % 10) * 40.0f, (i / 10) * 40.0f, 2));
  }
  EXPECT_EQ(1u, drawCounted([&] { parent->visit(); }));
  // Child i at (40 * (i % 10), 40 * (i / 10)), 16 x 16, halved, turned:
  // local (x, y) shows at (240 + y / 2, 160 - x / 2).
  EXPECT_TRUE(rgbNear(244, 156, kRed)) << "sprite 0";
  EXPECT_TRUE(rgbNear(244, 136, kGreen)) << "sprite 1";
  EXPECT_TRUE(rgbNear(264, 156, kGreen)) << "sprite 10";
  EXPECT_TRUE(rgbNear(255, 150, kBlack)) << "between sprites";
}

TEST_F(SpriteDrawBatchingTest, AUniformChangeDrawsTheQuadsWaitingWithTheOldValue) {
  CCGLProgram* tint = buildTintProgram();
  ASSERT_NE(nullptr, tint);
  const GLint location = glGetUniformLocation(tint->getProgram(), "u_tint");
  ASSERT_GE(location, 0);
  ASSERT_TRUE(ccQuadBatchAccepts(tint));

  CCSprite* left = white(20, 20, 40, 40);
  CCSprite* right = white(100, 20, 40, 40);
  left->setShaderProgram(tint);
  right->setShaderProgram(tint);
  const unsigned int calls = drawCounted([&] {
    tint->use();
    tint->setUniformLocationWith4f(location, 1, 0, 0, 1);
    left->visit();
    // Set the way a node's draw would, without making the program current
    // again: it still is, as far as the caller knows.
    tint->setUniformLocationWith4f(location, 0, 0, 1, 1);
    right->visit();
  });
  EXPECT_EQ(2u, calls);
  EXPECT_TRUE(rgbNear(40, 40, kRed)) << "drawn before the change";
  EXPECT_TRUE(rgbNear(120, 40, kBlue));

  // The batch keeps its program alive until it draws: here it holds the
  // only reference once the sprite is gone.
  frame();  // the autoreleased sprites go, and their references with them
  CCSprite* last = white(200, 20, 40, 40);
  last->retain();
  frame();
  last->setShaderProgram(tint);
  tint->release();
  drawCounted([&] {
    last->visit();
    last->release();
    EXPECT_EQ(1u, tint->retainCount());
  });
  EXPECT_TRUE(rgbNear(220, 40, kBlue));
}

TEST_F(SpriteDrawBatchingTest, ScissorAndRenderTargetDrawTheWaitingQuadsFirst) {
  // A scissor set after a sprite does not cut the sprite.
  CCSprite* red = solid(1, 0, 0, 8);  // 64 x 64
  CCSprite* green = solid(2, 0, 0, 8);
  drawAlone([&] {
    red->visit();
    director->getOpenGLView()->setScissorInPoints(0, 0, 16, 16);
    glEnable(GL_SCISSOR_TEST);
    green->visit();
    ccQuadBatchFlush();
    glDisable(GL_SCISSOR_TEST);
  });
  EXPECT_TRUE(rgbNear(8, 8, kGreen));
  EXPECT_TRUE(rgbNear(40, 40, kRed)) << "the sprite before the scissor is whole";

  // Sprites before begin() go to the screen, those between begin() and end()
  // into the texture only.
  CCRenderTexture* target = CCRenderTexture::create(64, 64);
  ASSERT_NE(nullptr, target);
  CCSprite* onScreen = solid(3, 100, 100);
  CCSprite* inTexture = solid(2, 10, 10);
  drawAlone([&] {
    onScreen->visit();
    target->beginWithClear(0, 0, 0, 1);
    inTexture->visit();
    target->end();
  });
  EXPECT_TRUE(rgbNear(110, 110, kBlue)) << "drawn on the screen";
  EXPECT_TRUE(rgbNear(20, 20, kBlack)) << "not on the screen";
  target->begin();
  EXPECT_TRUE(rgbNear(20, 20, kGreen)) << "in the texture";
  EXPECT_TRUE(rgbNear(50, 50, kBlack)) << "only what was drawn between begin and end";
  target->end();
}

TEST_F(SpriteDrawBatchingTest, AFrameEndsWithEverySpriteDrawn) {
  // The director's frame alone (no flush of the test's own): the scene's last
  // sprites are on the screen, and one call draws the whole run.
  for (int i = 0; i < 5; ++i) {
    scene->addChild(solid(1 + i % 3, 10.0f + i * 40, 10));
  }
  scene->addChild(white(300, 10, 20, 20));
  frame();
  EXPECT_EQ(0u, ccQuadBatchPendingQuads());
  EXPECT_TRUE(rgbNear(20, 20, kRed));
  EXPECT_TRUE(rgbNear(180, 20, kGreen));
  EXPECT_TRUE(rgbNear(310, 20, kWhite)) << "the last sprite of the frame";
}

}  // namespace
