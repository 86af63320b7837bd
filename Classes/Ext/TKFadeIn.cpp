#include "Ext/TKFadeIn.h"

#include "Ext/TKFadeOut.h"

using namespace engine2d;

namespace TillKeep {

TKFadeIn* TKFadeIn::create(float duration) {
  TKFadeIn* action = new TKFadeIn();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

CCObject* TKFadeIn::copyWithZone(CCZone* zone) {
  TKFadeIn* copy = nullptr;
  CCZone ownZone;
  if (zone != nullptr && zone->m_pCopyObject != nullptr) {
    copy = static_cast<TKFadeIn*>(zone->m_pCopyObject);
  } else {
    copy = new TKFadeIn();
    ownZone.m_pCopyObject = copy;
    zone = &ownZone;
  }
  CCActionInterval::copyWithZone(zone);
  return copy;
}

void TKFadeIn::update(float time) {
  if (m_pTarget == nullptr) return;
  m_pTarget->setVisible(true);
  doUpdate(m_pTarget, time);
}

void TKFadeIn::doUpdate(CCNode* node, float time) {
  if (node == nullptr) return;
  CCNodeRGBA* rgba = dynamic_cast<CCNodeRGBA*>(node);
  if (rgba != nullptr && node->isVisible()) {
    rgba->setOpacity(static_cast<GLubyte>(static_cast<int>(255.0f * time)));
  }
  CCArray* children = node->getChildren();
  if (children == nullptr) return;
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) break;
    doUpdate(child, time);
  }
}

CCActionInterval* TKFadeIn::reverse() { return TKFadeOut::create(m_fDuration); }

}  // namespace TillKeep
