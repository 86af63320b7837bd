#include "Ext/TKFadeOut.h"

#include "Ext/TKFadeIn.h"

using namespace engine2d;

namespace TillKeep {

TKFadeOut* TKFadeOut::create(float duration) {
  TKFadeOut* action = new TKFadeOut();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

CCObject* TKFadeOut::copyWithZone(CCZone* zone) {
  TKFadeOut* copy = nullptr;
  CCZone ownZone;
  if (zone != nullptr && zone->m_pCopyObject != nullptr) {
    copy = static_cast<TKFadeOut*>(zone->m_pCopyObject);
  } else {
    copy = new TKFadeOut();
    ownZone.m_pCopyObject = copy;
    zone = &ownZone;
  }
  CCActionInterval::copyWithZone(zone);
  return copy;
}

void TKFadeOut::update(float time) {
  if (m_pTarget == nullptr) return;
  m_pTarget->setVisible(true);
  doUpdate(m_pTarget, time);
}

void TKFadeOut::doUpdate(CCNode* node, float time) {
  if (node == nullptr) return;
  CCNodeRGBA* rgba = dynamic_cast<CCNodeRGBA*>(node);
  if (rgba != nullptr && node->isVisible()) {
    rgba->setOpacity(static_cast<GLubyte>(static_cast<int>(255.0f * (1.0f - time))));
  }
  CCArray* children = node->getChildren();
  if (children == nullptr) return;
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) break;
    doUpdate(child, time);
  }
}

CCActionInterval* TKFadeOut::reverse() { return TKFadeIn::create(m_fDuration); }

}  // namespace TillKeep
