#pragma once
// A fade that also fades every visible descendant with an opacity, so a
// composed view (a list cell with its labels and pictures) fades as a whole.
// The target is made visible on every update. `Fade` is the engine's fade
// the action stands for, `Action` the action itself, which gives the share
// of full opacity at time t as `static float level(float time)`.

#include "engine2d.h"

namespace TillKeep {

template <class Fade, class Action>
class TKTreeFade : public Fade {
 public:
  static Action* create(float duration) {
    Action* action = new Action();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
  }

  engine2d::CCObject* copyWithZone(engine2d::CCZone* zone) override {
    Action* copy = nullptr;
    engine2d::CCZone ownZone;
    if (zone != nullptr && zone->m_pCopyObject != nullptr) {
      copy = static_cast<Action*>(zone->m_pCopyObject);
    } else {
      copy = new Action();
      ownZone.m_pCopyObject = copy;
      zone = &ownZone;
    }
    engine2d::CCActionInterval::copyWithZone(zone);
    return copy;
  }

  void update(float time) override {
    if (this->m_pTarget == nullptr) return;
    this->m_pTarget->setVisible(true);
    doUpdate(this->m_pTarget, time);
  }

  /// The level's opacity on the node when it is a visible colour node, then
  /// the same on every child (visible or not).
  void doUpdate(engine2d::CCNode* node, float time) {
    if (node == nullptr) return;
    engine2d::CCNodeRGBA* rgba = dynamic_cast<engine2d::CCNodeRGBA*>(node);
    if (rgba != nullptr && node->isVisible()) {
      rgba->setOpacity(static_cast<GLubyte>(static_cast<int>(255.0f * Action::level(time))));
    }
    engine2d::CCArray* children = node->getChildren();
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
      engine2d::CCNode* child = static_cast<engine2d::CCNode*>(children->objectAtIndex(i));
      if (child == nullptr) break;
      doUpdate(child, time);
    }
  }
};

}  // namespace TillKeep
