/*
 * Builds page dots as plain nodes inside a holder the caller supplies, not inside the bar itself.
 * Each dot carries a filled and an empty sprite, and selecting one only flips which of the two is
 * visible. show() must run before select(), because select() finds the dots by the tags 0 to
 * count-1 that show() gives them. The bar itself remembers only the selected index.
 */
#include "View/Dlg/ClickTips/TKCircleTabBar.h"

#include "Ext/TKTextureController.h"

using engine2d::CCNode;
using engine2d::CCPoint;

namespace TillKeep {

// Dot i sits at x = i * gap along the holder, so with 28 the fourth dot (i = 3) is at x = 84.
int gap = 28;

namespace {
// These tag the two sprites inside one dot, not the dots in the holder, so they don't clash with
// the dot tags 0 and 1.
const int kUnselectedTag = 0;
const int kSelectedTag = 1;
}  // namespace

TKCircleTabBar* TKCircleTabBar::create() {
  auto* bar = new TKCircleTabBar();
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

bool TKCircleTabBar::init() {
  // -1 means no dot is selected.
  selectedIndex = -1;
  return true;
}

CCNode* TKCircleTabBar::createCircleTab() {
  CCNode* dot = CCNode::create();
  // The dot pictures are wider than the gap between dots: drawn smaller.
  dot->setScale(0.7f);
  TKTextureController* textures = TKTextureController::shared();
  if (engine2d::CCSprite* on = textures->createSpriteTryFromSheet("selected.png")) {
    dot->addChild(on, 0, kSelectedTag);
  }
  if (engine2d::CCSprite* off = textures->createSpriteTryFromSheet("unselected.png")) {
    dot->addChild(off, 0, kUnselectedTag);
  }
  // Every new dot starts unfilled until select() picks one.
  setSelected(false, dot);
  return dot;
}

void TKCircleTabBar::show(int count, CCNode* holder) {
  // A count of zero or less adds no dots.
  if (holder == nullptr) return;
  for (int i = 0; i < count; ++i) {
    CCNode* dot = createCircleTab();
    dot->setPosition(CCPoint(static_cast<float>(i * gap), 0));
    holder->addChild(dot, i, i);
  }
}

void TKCircleTabBar::select(int index, CCNode* holder) {
  if (holder == nullptr) return;
  // The range is every child of the holder, so any other child it holds widens the range of tags
  // that select() walks.
  const int count = static_cast<int>(holder->getChildrenCount());
  for (int i = 0; i < count; ++i) setSelected(false, holder->getChildByTag(i));
  // An index out of range, such as -1, leaves every dot unfilled and the index at -1.
  selectedIndex = -1;
  if (index >= 0 && index < count) {
    setSelected(true, holder->getChildByTag(index));
    selectedIndex = index;
  }
}

void TKCircleTabBar::setSelected(bool on, CCNode* dot) {
  // When a sprite failed to load, only the one that exists is toggled.
  if (dot == nullptr) return;
  CCNode* selected = dot->getChildByTag(kSelectedTag);
  CCNode* unselected = dot->getChildByTag(kUnselectedTag);
  if (selected != nullptr) selected->setVisible(on);
  if (unselected != nullptr) unselected->setVisible(!on);
}

}  // namespace TillKeep
