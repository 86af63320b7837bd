/*
 * Builds a full-screen backdrop. Type 0 is a clear black layer fading up to kVeilOpacity. Other
 * types add top and bottom pictures and a render texture of opaque black with a circle erased from
 * it, whose sprite fades from 0 to kVeilOpacity.
 */
#include "View/Widget/TKRoundnessLayer.h"

#include "Ext/TKTextureController.h"

using namespace engine2d;

namespace TillKeep {

namespace {
const float kFadeSeconds = 0.2f;
}

TKRoundnessLayer* TKRoundnessLayer::create(int type) {
  TKRoundnessLayer* layer = new TKRoundnessLayer();
  // The layer is not yet autoreleased, so a failed set-up is deleted here.
  if (!layer->init() || !layer->initWithType(type)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool TKRoundnessLayer::initWithType(int type) {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  setContentSize(win);
  if (type == 0) {
    CCLayerColor* veil = CCLayerColor::create(ccc4(0, 0, 0, 0));
    addChild(veil);
    veil->runAction(CCFadeTo::create(kFadeSeconds, kVeilOpacity));
    return true;
  }
  TKTextureController* images = TKTextureController::shared();
  CCSprite* top = images->createSpriteTryFromSheet("petlandTopImg.png");
  top->setAnchorPoint(CCPoint(0, 1));
  // The picture is scaled from a 1024-wide layout.
  top->setScale(win.width / 1024.0f);
  top->setPosition(CCPoint(0, win.height));
  addChild(top);
  CCSprite* bottom = images->createSpriteTryFromSheet("petlandBottomImg.png");
  bottom->setAnchorPoint(CCPoint(0, 0));
  bottom->setScale(win.width / 1024.0f);
  bottom->setPosition(CCPoint(0, 0));
  addChild(bottom);

  CCRenderTexture* veil =
      CCRenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  if (veil == nullptr) return true;  // no render target: the pictures alone
  veil->setPosition(CCPoint(win.width / 2, win.height / 2));
  addChild(veil);
  CCSprite* circle = images->createSpriteTryFromSheet("Circle_1.png");
  circle->setAnchorPoint(CCPoint(0.5f, 0.5f));
  circle->setScale(win.height / 768.0f * 6.0f);
  circle->setPosition(CCPoint(win.width / 2, win.height / 2));
  // The result is dest × (1 − source alpha) with no source colour, so the black is wiped where the
  // circle is opaque.
  ccBlendFunc erase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
  circle->setBlendFunc(erase);
  // Because it is drawn between begin and end, the circle lands only in the texture.
  veil->beginWithClear(0, 0, 0, 1);
  circle->visit();
  veil->end();
  CCSprite* picture = veil->getSprite();
  picture->setOpacity(0);
  picture->runAction(CCFadeTo::create(kFadeSeconds, kVeilOpacity));
  return true;
}

}  // namespace TillKeep
