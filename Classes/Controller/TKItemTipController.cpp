/*
 * Keeps one tip node per parent, found by its tag, and remembers the tip shown last so it can be
 * hidden without knowing its parent. addItemTip() finds or creates the tip, moves it under the
 * requested parent, then positions, fills and shows it; adjustNodePosition() then pulls it back on
 * screen. The tip node calls forget() when it goes away, so m_currentTip is cleared instead of
 * being left pointing at it.
 */
#include "Controller/TKItemTipController.h"

#include "View/Widget/TKItemTipNode.h"

using namespace engine2d;

namespace TillKeep {

TKItemTipController* TKItemTipController::s_shared = nullptr;

TKItemTipController* TKItemTipController::shared() {
  if (s_shared == nullptr) s_shared = new TKItemTipController();
  return s_shared;
}

void TKItemTipController::forget(TKItemTipNode* tip) {
  if (s_shared != nullptr && s_shared->m_currentTip == tip) s_shared->m_currentTip = nullptr;
}

void TKItemTipController::addItemTip(CCNode* parent, CCPoint worldPoint, std::string itemIdText,
                                     bool go) {
  if (parent == nullptr) return;
  TKItemTipNode* tip = dynamic_cast<TKItemTipNode*>(parent->getChildByTag(TKItemTipNode::kTipTag));
  if (tip == nullptr) {
    tip = TKItemTipNode::create();
    if (tip == nullptr) return;
  }
  m_currentTip = tip;
  // A tip attached elsewhere is retained across removeFromParentAndCleanup, so it is not freed
  // before it is added to the new parent at z 100.
  if (tip->getParent() != parent) {
    if (tip->getParent() != nullptr) {
      tip->retain();
      tip->removeFromParentAndCleanup(false);
      parent->addChild(tip, 100, TKItemTipNode::kTipTag);
      tip->release();
    } else {
      parent->addChild(tip, 100, TKItemTipNode::kTipTag);
    }
  }
  tip->setPosition(parent->convertToNodeSpace(worldPoint));
  tip->setItemId(itemIdText.c_str(), go);
  tip->setVisible(true);
  adjustNodePosition(tip);
}

void TKItemTipController::adjustNodePosition(TKItemTipNode* tip) {
  if (tip == nullptr || tip->getParent() == nullptr) return;
  const float scale = tip->getParent()->getScale();
  const CCSize box = tip->getTipContentSize();
  // Half sizes in screen units, taken from the parent's scale. Example: scale 2 and a 100×40 tip
  // give hw 100 and hh 40. If the point's world y plus 40 passes the window top, the tip moves to
  // (x − 100, y − 40); if that position's world x minus 100 is below 0, it moves to (x + 100, y −
  // 40) instead.
  const float hw = box.width * scale / 2;
  const float hh = box.height * scale / 2;
  const CCPoint start = tip->getPosition();
  CCPoint world = tip->getParent()->convertToWorldSpace(start);
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  if (world.y + hh <= window.height) return;
  tip->setPosition(CCPoint(start.x - hw, start.y - hh));
  world = tip->getParent()->convertToWorldSpace(tip->getPosition());
  if (world.x - hw < 0) tip->setPosition(CCPoint(start.x + hw, start.y - hh));
}

void TKItemTipController::disableItemTip(CCNode* parent) {
  if (parent == nullptr) return;
  CCNode* tip = parent->getChildByTag(TKItemTipNode::kTipTag);
  if (tip != nullptr) tip->setVisible(false);
}

void TKItemTipController::disableItemTip() {
  // Only a tip that is still attached and visible gets hidden.
  if (m_currentTip != nullptr && m_currentTip->getParent() != nullptr &&
      m_currentTip->isVisible()) {
    m_currentTip->setVisible(false);
  }
}

}  // namespace TillKeep
