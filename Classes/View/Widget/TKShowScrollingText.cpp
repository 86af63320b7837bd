/*
 * Shows short floating text at the screen's centre or over a map grid cell. create builds a
 * message whose label rises and fades; one message lives at a time in s_current, and a new one
 * disposes the previous. sendLetterAction builds a label and a letter picture that fly in, rise
 * and fade, and it does not track them. placeFor picks the container by tag and a world-space
 * target, and both paths end in disposeScrollingText.
 */
#include "View/Widget/TKShowScrollingText.h"

#include <algorithm>

#include "Ext/TKTextureController.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {
TKShowScrollingText* s_current = nullptr;

const int kScreenContainer = 2500;
const int kMapContainer = 1400;
}  // namespace

TKShowScrollingText* TKShowScrollingText::getCurrent() { return s_current; }

TKShowScrollingText::~TKShowScrollingText() {
  // The container let go of a message that was never disposed.
  if (s_current == this) s_current = nullptr;
}

bool TKShowScrollingText::placeFor(const CCPoint& at, CCNode** container, CCPoint* target) {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // Exactly (0, 0) means the screen's centre, so the map's grid cell (0, 0) cannot be targeted.
  if (at.x == 0.0f && at.y == 0.0f) {
    m_containerTag = kScreenContainer;
    *container = UIUtil::getContainerByTag(kScreenContainer);
    *target = CCPoint(win.width / 2, win.height / 2);
    return *container != nullptr;
  }
  m_containerTag = kMapContainer;
  *container = UIUtil::getContainerByTag(kMapContainer);
  if (*container == nullptr) return false;
  const CCPoint stage = TKMap::gridToOpengl(static_cast<int>(at.x), static_cast<int>(at.y));
  *target = (*container)->convertToWorldSpace(stage);
  // Same size on screen at every zoom of the map.
  CCNode* stageLayer = (*container)->getParent();
  if (stageLayer != nullptr && stageLayer->getScale() != 0.0f) {
    // For example, a stage layer scaled to 2 gives the message a scale of 0.5.
    setScale(1.0f / stageLayer->getScale());
  }
  return true;
}

TKShowScrollingText* TKShowScrollingText::create(const std::string& text, CCPoint at,
                                                 float fadeInterval, ccColor3B colour,
                                                 float fontSize) {
  TKShowScrollingText* message = new TKShowScrollingText();
  message->init();
  // The message is autoreleased at once, so on the failure path below the pool frees it.
  message->autorelease();
  message->m_fadeInterval = fadeInterval;
  message->m_colour = colour;
  message->m_fontSize = fontSize;
  CCNode* container = nullptr;
  CCPoint target;
  if (!message->placeFor(at, &container, &target)) {
    CCLog("TKShowScrollingText: no container %d for \"%s\"", message->m_containerTag, text.c_str());
    // A tag of 0 makes any later disposeScrollingText on this object do nothing.
    message->m_containerTag = 0;
    return nullptr;
  }
  message->initWithString(text);
  if (s_current != nullptr) s_current->disposeScrollingText();
  s_current = message;
  // The target comes back in world space and is converted into the container's space.
  message->setPosition(container->convertToNodeSpace(target));
  UIUtil::addChildToLayer(message->m_containerTag, message, kMessageTag, 0);
  return message;
}

void TKShowScrollingText::sendLetterAction(const std::string& text, CCPoint at) {
  TKShowScrollingText* letter = new TKShowScrollingText();
  letter->init();
  letter->autorelease();
  CCNode* container = nullptr;
  CCPoint target;
  if (!letter->placeFor(at, &container, &target)) {
    letter->m_containerTag = 0;
    return;
  }
  // Letters are not recorded in s_current, so a new letter does not dispose one already flying.
  letter->initSendAction(text);
  letter->setPosition(container->convertToNodeSpace(target));
  container->addChild(letter);
}

CCLabelTTF* TKShowScrollingText::makeLabel(const std::string& shown, const CCSize& dimensions,
                                           CCVerticalTextAlignment vertical) {
  CCLabelTTF* label = CCLabelTTF::create(shown.c_str(), m_fontName.c_str(), m_fontSize, dimensions,
                                         kCCTextAlignmentCenter, vertical);
  label->setPosition(CCPoint(m_labelOffsetX, m_labelOffsetY));
  return label;
}

bool TKShowScrollingText::initWithString(std::string text) {
  const std::string shown = text.empty() ? m_defaultText : text;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // On a 1024 × 768 screen the box is 924 wide and max(100, 84) = 100 high.
  const CCSize box(win.width - 100, std::max(100.0f, win.height / 2 - 300));
  m_label = makeLabel("", box, kCCVerticalTextAlignmentTop);
  UIUtil::standardLabelTTF(m_label, m_fontName.c_str(), m_colour);
  UIUtil::fitlabelForHeight(m_label, shown);
  addBacking(shown, box);
  addChild(m_label);
  // The label fades out while rising 30 points over m_fadeInterval, then the whole message is
  // taken down.
  m_label->runAction(CCSequence::create(
      CCSpawn::createWithTwoActions(CCFadeOut::create(m_fadeInterval),
                                    CCMoveBy::create(m_fadeInterval, CCPoint(0, 30))),
      CCCallFunc::create(this, callfunc_selector(TKShowScrollingText::disposeScrollingText)),
      nullptr));
  return true;
}

void TKShowScrollingText::addBacking(const std::string& shown, const CCSize& box) {
  const float size = m_label->getFontSize();
  // The text's own extent: one line as wide as it needs, or lines wrapped
  // at the box's width, from the box's top down.
  CCLabelTTF* line = CCLabelTTF::create(shown.c_str(), m_label->getFontName(), size);
  CCLabelTTF* wrapped = CCLabelTTF::create(shown.c_str(), m_label->getFontName(), size,
                                           CCSize(box.width, 0), kCCTextAlignmentCenter);
  // The width comes from the single-line label and the height from the one wrapped at the box's
  // width, each capped by the box.
  const float width = std::min(box.width, line->getContentSize().width);
  const float height = std::min(box.height, wrapped->getContentSize().height);
  const float padX = size * 0.5f;
  const float padY = size * 0.25f;
  CCLayerColor* backing =
      CCLayerColor::create(ccc4(36, 24, 12, 170), width + 2 * padX, height + 2 * padY);
  backing->setPosition(CCPoint((box.width - width) / 2 - padX, box.height - height - padY));
  // As a child of the label at z -1, the backing draws behind the text and moves with it. It fades
  // on its own over the same interval.
  m_label->addChild(backing, -1, kBackingTag);
  backing->runAction(CCFadeTo::create(m_fadeInterval, 0));
}

bool TKShowScrollingText::initSendAction(std::string text) {
  const std::string shown = text.empty() ? m_defaultText : text;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // Zero dimensions let the label size itself to the text; only a line wider than the screen less
  // 100 is boxed and fitted.
  m_label = makeLabel(shown, CCSize(0, 0), kCCVerticalTextAlignmentTop);
  if (m_label->getContentSize().width > win.width - 100) {
    m_label->setDimensions(CCSize(win.width - 100, std::max(45.0f, win.height / 2 - 300)));
    UIUtil::fitLabelText(m_label, shown, false);
  }
  m_label->setPosition(CCPoint(m_labelOffsetX, m_labelOffsetY));
  UIUtil::standardLabelTTF(m_label, m_fontName.c_str(), m_colour);
  CCSprite* letter = TKTextureController::shared()->createSpriteTryFromSheet("sendThankLetter.png");
  letter->setAnchorPoint(CCPoint(1, 0));
  const CCSize labelSize = m_label->getContentSize();
  letter->setPosition(m_label->getPosition() +
                      CCPoint(-labelSize.width / 2, -labelSize.height / 2));
  letter->setScale(0.5f);
  letter->setTag(kLetterTag);
  addChild(letter);
  addChild(m_label);
  // Each node needs its own action object, so a fresh sequence is built per call: fade in while
  // moving (-30, -60) for 0.5 s, then fade out while rising 180 for 1.5 s.
  auto flight = [] {
    return CCSequence::create(
        CCSpawn::createWithTwoActions(CCFadeIn::create(0.5f),
                                      CCMoveBy::create(0.5f, CCPoint(-30, -60))),
        CCSpawn::createWithTwoActions(CCFadeOut::create(1.5f),
                                      CCMoveBy::create(1.5f, CCPoint(0, 180))),
        nullptr);
  };
  m_label->runAction(flight());
  // Only the letter's flight ends in the dispose call, which comes after 2 s.
  letter->runAction(CCSequence::create(
      flight(),
      CCCallFunc::create(this, callfunc_selector(TKShowScrollingText::disposeScrollingText)),
      nullptr));
  return true;
}

void TKShowScrollingText::disposeScrollingText() {
  // A second call, or one on an object that was never placed, does nothing.
  if (m_containerTag != kMapContainer && m_containerTag != kScreenContainer) return;
  // Keep this alive while it stops its flight and takes itself out of its
  // container: a message whose container went is held only by the flight's
  // last step, which stopping the flight releases.
  retain();
  if (m_label != nullptr) m_label->stopAllActions();
  if (CCNode* letter = getChildByTag(kLetterTag)) letter->stopAllActions();
  m_containerTag = 0;
  s_current = nullptr;
  // The children go first, then this object leaves its parent; the closing release may free it.
  removeAllChildren();
  m_label = nullptr;
  removeFromParentAndCleanup(true);
  release();
}

}  // namespace TillKeep
