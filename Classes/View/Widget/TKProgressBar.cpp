/*
 * A CCProgressTimer bar filling left to right. It either jumps to a percentage or animates there
 * with a tagged CCProgressTo whose length follows m_speed. Optional background and foreground
 * children are placed from the bar sprite's size.
 */
#include "View/Widget/TKProgressBar.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;

namespace TillKeep {

TKProgressBar* TKProgressBar::create(CCNode* target, CCSprite* bar) {
  TKProgressBar* progress = new TKProgressBar();
  if (!progress->init(target, bar)) {
    delete progress;
    return nullptr;
  }
  progress->autorelease();
  return progress;
}

bool TKProgressBar::init(CCNode* target, CCSprite* bar) {
  if (!initWithSprite(bar)) return false;
  m_target = target;
  // With the midpoint at the left edge and a change rate of (1, 0), the bar grows only in width.
  setMidpoint(CCPoint(0, 0.5f));
  setType(kCCProgressTimerTypeBar);
  m_speed = 1.0f;
  setBarChangeRate(CCPoint(1, 0));
  return true;
}

void TKProgressBar::progressDirectTo(float percent) {
  // Stopping the tagged action first keeps a running animation from overwriting the new value.
  stopActionByTag(kProgressActionTag);
  // Only the upper bound is clamped here.
  setPercentage(std::min(percent, 100.0f));
}

void TKProgressBar::progressBy(float delta) {
  stopActionByTag(kProgressActionTag);
  // The goal is clamped to 0 to 100, but the time uses the unclamped delta. At speed 25, 30 to 80
  // takes 2 s, and 90 plus 30 stops at 100 after 1.2 s.
  const float goal = std::max(0.0f, std::min(getPercentage() + delta, 100.0f));
  // Without a positive speed there is nothing to animate with: jump.
  if (!(m_speed > 0.0f)) {
    setPercentage(goal);
    return;
  }
  CCAction* action = CCProgressTo::create(std::fabs(delta) / m_speed, goal);
  action->setTag(kProgressActionTag);
  runAction(action);
}

void TKProgressBar::progressTo(float percent) { progressBy(percent - getPercentage()); }

void TKProgressBar::setBackground(CCNode* background) {
  if (m_background != nullptr) removeChild(m_background, true);
  m_background = background;
  if (background == nullptr) return;
  const CCSize size = getSprite() != nullptr ? getSprite()->getContentSize() : CCSize();
  // The background sits 3 points right of the bar's centre and 0.1 of the height minus 8 points
  // below it.
  background->setPosition(CCPoint(static_cast<float>(size.width * 0.5 + 3.0),
                                  static_cast<float>(size.height * 0.4 + 8.0)));
  addChild(background, -1);
}

void TKProgressBar::setForeground(CCNode* foreground) {
  if (m_foreground != nullptr) removeChild(m_foreground, true);
  m_foreground = foreground;
  if (foreground == nullptr) return;
  const CCSize size = getSprite() != nullptr ? getSprite()->getContentSize() : CCSize();
  foreground->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
  addChild(foreground, 1);
}

}  // namespace TillKeep
