// The icons of the tap menu's tool buttons: the item's picture with its
// count badge, drag arrow and order nail, and the care meter of a zoo
// animal.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"

using engine2d::CCLabelTTF;
using engine2d::CCLayer;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCSize;
using engine2d::CCSprite;
using engine2d::extension::CCControlButton;

namespace TillKeep {

namespace {

// Brown text colour shared by the count badge and the care meter's value label.
const engine2d::ccColor3B kBrown = {92, 64, 23};
// Tags of the care meter's progress timer and value label inside the meter layer;
// updateMenuCareIcon finds both children again by these two tags.
const int kTimerTag = 5;
const int kCareLabelTag = 6;

// Percentage of a meter; an empty maximum shows an empty meter.
int percentOf(int value, int max) { return max > 0 ? value * 100 / max : 0; }

// Creates a label and gives it the standard label styling with the same font and the brown colour;
// both the count badge and the care meter use it.
CCLabelTTF* brownLabel(const std::string& text, float size) {
  CCLabelTTF* label = CCLabelTTF::create(text.c_str(), "SecOrigBB.ttf", size);
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", kBrown);
  return label;
}

}  // namespace

// Returns null when the id or type name is empty or when the item's picture cannot be made.
// Otherwise it returns a holder whose child tagged kIconTag is a layer with the item at tag 0, the
// count badge at tag 1, the arrow at tag -1 and the nail at tag 3. setTipButtonNumberTTFValue
// walks exactly these tags, so changing them breaks badge updates. Rotate icons keep their own
// scale; every other kind is enlarged to 1.11, and house animals whose row has in_store set are
// shrunk to 0.8 instead.
CCNode* ClickTips::_menuDragIconMake(const std::string& id, const std::string& typeName, int count,
                                     int kind, bool bare, bool greyed) {
  if (id.empty() || typeName.empty()) return nullptr;
  CCSprite* item = CommUtil::imageToSprite((id + ".png").c_str(), greyed);
  if (item == nullptr) return nullptr;
  if (kind != kRotate) {
    item->setScale(1.11f);
    if (kind == kMateYoung) CommUtil::disableSprite(item);
    if (kind == kMateHouseAnimal) {
      auto* row = dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
      if (row != nullptr && row->in_store > 0) item->setScale(0.8f);
    }
  }
  CCLayer* layer = CCLayer::create();
  layer->addChild(item, 0, 0);
  // A bare icon gets no badge, arrow or nail, whatever its kind.
  if (!bare) {
    // Only these countable kinds show a count badge.
    if (kind == kItemTool || kind == kPastureTool || kind == kMonkeyItem || kind == kAnimalFeed ||
        kind == kFishpondTool) {
      _addItemNumber(layer, count, item);
    }
    // Rotate, recover and both mate kinds get no drag arrow; every other kind does.
    if (kind != kRotate && kind != kRecover && kind != kMateAdult && kind != kMateYoung) {
      _addItemArrow(layer, item);
    }
    if (_needShowNail(kind, id)) _addNail(layer, item);
  }
  CCNode* holder = CCNode::create();
  holder->addChild(layer, 0, kIconTag);
  return holder;
}

// The badge sits on the item's left edge at a third of its height above the centre. Its text is 20
// points, or two thirds of that on the mini layout. If the badge sprite cannot be made, no label
// is added.
void ClickTips::_addItemNumber(CCLayer* layer, int count, CCSprite* item) {
  CCSprite* badge = TKTextureController::shared()->createSpriteTryFromSheet("numBg.png");
  if (badge == nullptr) return;
  const CCSize s = item->getContentSize();
  badge->setPosition(CCPoint(-s.width / 2, s.height / 3));
  layer->addChild(badge, 1, 1);
  CCLabelTTF* label =
      brownLabel(std::to_string(count), TKGlobalData::shared()->miniLayout ? 13.333333f : 20.0f);
  label->setPosition(CCPoint(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
  badge->addChild(label, 2, 2);
}

void ClickTips::_addItemArrow(CCLayer* layer, CCSprite* item) {
  CCSprite* arrow = TKTextureController::shared()->createSpriteTryFromSheet("menu_arrow.png");
  if (arrow == nullptr) return;
  const CCSize s = item->getContentSize();
  arrow->setPosition(CCPoint(s.width / 3, -s.height / 3));
  arrow->setScale(0.7f);
  // Z order -1 draws the arrow behind the item picture.
  layer->addChild(arrow, -1, -1);
}

void ClickTips::_addNail(CCLayer* layer, CCSprite* item) {
  CCSprite* nail = TKTextureController::shared()->createSpriteTryFromSheet("orderNail.png");
  if (nail == nullptr) return;
  const CCSize s = item->getContentSize();
  // The nail sits 25 to the left of and 10 above the badge position, so the two overlap at the
  // top-left corner.
  nail->setPosition(CCPoint(-s.width / 2 - 25, s.height / 3 + 10));
  nail->setVisible(true);
  layer->addChild(nail, 3, 3);
}

bool ClickTips::_needShowNail(int kind, const std::string&) {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // No nail is shown without an active player, below level 4, outside workshops and farmland, or
  // for harvest and rotate tools.
  if (player == nullptr || player->level < 4) return false;
  if (!isWorkshop() && entityTypeName != "farmland") return false;
  if (kind == kHarvestTool || kind == kRotate) return false;
  // Whether a truck order lacks the item is the orders' to say; until they
  // exist no order lacks anything.
  return false;
}

// Builds the care meter from three parts: a background, a bar that fills from the bottom, and the
// value as text. Any sprite that cannot be made is left out. For example, a value of 3 with a
// maximum of 4 gives 75 percent; integer division rounds down, so 2 of 3 gives 66.
CCLayer* ClickTips::menuCareIconMake(int value, int max) {
  CCLayer* layer = CCLayer::create();
  TKTextureController* textures = TKTextureController::shared();
  CCSprite* background = textures->createSpriteTryFromSheet("animalCaress_bg.png");
  if (background != nullptr) {
    background->setScale(1.0f);
    layer->addChild(background);
  }
  CCSprite* fill = textures->createSpriteTryFromSheet("animalCaress.png");
  if (fill != nullptr) {
    engine2d::CCProgressTimer* timer = engine2d::CCProgressTimer::create(fill);
    timer->setType(engine2d::kCCProgressTimerTypeBar);
    // A midpoint at the bottom and a change rate of (0, 1) make the bar grow vertically only, from
    // the bottom up.
    timer->setMidpoint(CCPoint(0, 0));
    timer->setBarChangeRate(CCPoint(0, 1));
    timer->setScale(1.0f);
    timer->setPercentage(static_cast<float>(percentOf(value, max)));
    layer->addChild(timer, 5, kTimerTag);
  }
  CCLabelTTF* label = brownLabel(std::to_string(value), 25);
  layer->addChild(label, 6, kCareLabelTag);
  // The background serves as the size reference for the arrow, so the arrow appears only when the
  // meter is not full and the background exists.
  if (value < max && background != nullptr) _addItemArrow(layer, background);
  return layer;
}

// Updates the meter on the first active button in place. It finds the child tagged kIconTag under
// the normal-state background, then the timer and label by their tags. Any piece that is missing
// is skipped without error.
void ClickTips::updateMenuCareIcon(int value, int max) {
  if (activeButtons == nullptr || activeButtons->count() == 0) return;
  auto* button = static_cast<CCControlButton*>(activeButtons->objectAtIndex(0));
  CCNode* normal = button->getBackgroundSpriteForState(engine2d::extension::CCControlStateNormal);
  CCNode* meter = normal != nullptr ? normal->getChildByTag(kIconTag) : nullptr;
  if (meter == nullptr) return;
  if (auto* timer = dynamic_cast<engine2d::CCProgressTimer*>(meter->getChildByTag(kTimerTag))) {
    timer->setPercentage(static_cast<float>(percentOf(value, max)));
  }
  if (auto* label = dynamic_cast<CCLabelTTF*>(meter->getChildByTag(kCareLabelTag))) {
    label->setString(std::to_string(value).c_str());
  }
}

// Both the normal and the highlighted backgrounds carry their own copy of the icon, so both are
// updated. In each, the path is background, then kIconTag holder, then kIconTag layer, then badge
// tag 1, then label tag 2. A null at any step leaves that state untouched.
void ClickTips::setTipButtonNumberTTFValue(CCControlButton* button, int count) {
  if (button == nullptr) return;
  for (auto state : {engine2d::extension::CCControlStateNormal,
                     engine2d::extension::CCControlStateHighlighted}) {
    CCNode* background = button->getBackgroundSpriteForState(state);
    CCNode* holder = background != nullptr ? background->getChildByTag(kIconTag) : nullptr;
    CCNode* layer = holder != nullptr ? holder->getChildByTag(kIconTag) : nullptr;
    auto* badge = layer != nullptr ? dynamic_cast<CCSprite*>(layer->getChildByTag(1)) : nullptr;
    auto* label = badge != nullptr ? dynamic_cast<CCLabelTTF*>(badge->getChildByTag(2)) : nullptr;
    if (label != nullptr) label->setString(std::to_string(count).c_str());
  }
}

}  // namespace TillKeep
