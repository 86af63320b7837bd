// The storage barns and the winnower: their level looks, the fill tips of
// the barns and the taps that open their dialogs.

#include <algorithm>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "NewTutorial/TKTANewManager.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Widget/TKBuildingSpineNode.h"
#include "View/Widget/TKDecorationNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Falls back to level 1 when there is no session or no active player, so the animation name and
// the tip positions still get a level.
int storageLevel(int itemId) {
  return session() != nullptr && player() != nullptr ? session()->getStorageLevel(itemId) : 1;
}

// The bar of the seed barn's fill tip, by storage level.
float barLength(int level) { return level <= 1 ? 75.0f : level == 2 ? 99.0f : 141.0f; }

// Reads a string entry as a float; a null dictionary, an absent key or an entry that is not a
// CCString all give 0, so a tip without coordinates lands at the offset origin.
float number(CCDictionary* dict, const char* key) {
  auto* s = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return s != nullptr ? s->floatValue() : 0.0f;
}

void show(TKPopup* dialog) {
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}

}  // namespace

// Builds the skin once, on the first call while the spine node is missing; every call then sets
// the animation "<rowName>_<level>" (level 2 gives rowName() + "_2"), so calling again after an
// upgrade switches the look without rebuilding.
void TKIsoDecoration::initMaterialBarnSkin() {
  const int id = itemId();
  const int level = storageLevel(id);
  const std::string animation = rowName() + "_" + std::to_string(level);
  if (m_buildingSpineNode == nullptr) {
    CCNode* skin = CCNode::create();
    setSkin(skin);
    m_buildingSpineNode = TKBuildingSpineNode::create();
    CC_SAFE_RETAIN(m_buildingSpineNode);
    // Tagged with the item id: addBuildingTip and updateCapacityShow find the barn node again by
    // that tag.
    m_buildingSpineNode->setTag(id);
    skin->addChild(m_buildingSpineNode);
    const int x = m_model->isoX;
    const int y = m_model->isoY;
    // The view sits on the stage point of the model's cell, and the spine node is moved by the
    // offset to the footprint's far corner, p1 - p0.
    const CCPoint p0 = TKMap::gridToOpengl(x, y);
    const CCPoint p1 = TKMap::gridToOpengl(x + row()->gridWidth, y + row()->gridHeight);
    setPosition(p0);
    m_buildingSpineNode->setPosition(p1 - p0);
    // The touch rect and the content offset use a fixed 430 by 465 box, not the skin's measured
    // size.
    setDisplayContentRect(CCRect(getPositionX(), getPositionY(), 430.0f, 465.0f));
    setContentPositionOffset(-190.0f, m_buildingSpineNode->getPositionY() + 465.0f, true);
    addChild(skin);
    // Marks the skin built before the tips are added; initCapacityInfo must run before
    // addBuildingTip, which does nothing while m_capacityInfo is null.
    TKIsoEntity::initSkin();
    initCapacityInfo(std::to_string(id), level);
    addBuildingTip();
  }
  m_buildingSpineNode->setState(rowName(), animation, 0.0f, true);
}

// Builds m_capacityInfo from a fixed table keyed by the item id text: the tip image names, and a
// comma list of x,y pairs holding every tip for each of three levels in order. The result holds
// "num", then for each tip i "tip<i>" (image file) and "tip<i>_pos" (a dictionary with "x" and
// "y").
void TKIsoDecoration::initCapacityInfo(const std::string& itemIdText, int level) {
  CCDictionary* table = CCDictionary::create();
  table->setObject(
      CCArray::create(CCString::create("SeedStorage_tip1"), CCString::create("SeedStorage_tip2"),
                      CCString::create("SeedStorage_tip3"), nullptr),
      "230001");
  table->setObject(CCArray::create(CCString::create("MaterialStorage_tip1"),
                                   CCString::create("MaterialStorage_tip1"),
                                   CCString::create("MaterialStorage_tip1"), nullptr),
                   "230002");
  table->setObject(CCString::create("111.5,153.15,111.5,243.9,111.5,131,111.25,187.7,111.25,"
                                    "278.45,111.25,168.65,108.25,215.7,108.25,315.45,108.25,"
                                    "205.65"),
                   "230001_pos");
  table->setObject(CCString::create("-74,24,-37,5,-56,46,-74,24,-37,5,-56,46,-74,24,-37,5,-56,46"),
                   "230002_pos");
  auto* names = dynamic_cast<CCArray*>(table->objectForKey(itemIdText));
  auto* posText = dynamic_cast<CCString*>(table->objectForKey(itemIdText + "_pos"));
  // The old info is released first, so an id missing from the table leaves m_capacityInfo null and
  // no tips are added.
  CC_SAFE_RELEASE_NULL(m_capacityInfo);
  if (names == nullptr || posText == nullptr) {
    return;
  }
  CCArray* pos = CCArray::create();
  CommUtil::splitStrByMultiSeps(posText->getCString(), ",", pos);
  const int n = static_cast<int>(names->count());
  // The position list covers levels 1 to 3 only, so level 5 reads the level 3 block.
  const int lv = std::max(1, std::min(level, 3));
  m_capacityInfo = CCDictionary::create();
  m_capacityInfo->retain();
  m_capacityInfo->setObject(CCString::create(std::to_string(n)), "num");
  for (int i = 0; i < n; ++i) {
    auto* name = dynamic_cast<CCString*>(names->objectAtIndex(static_cast<unsigned int>(i)));
    const std::string key = "tip" + std::to_string(i);
    m_capacityInfo->setObject(CCString::create(std::string(name->getCString()) + ".png"), key);
    // Each level takes 2n numbers and tip i starts at 2i within its block: with n = 3 and level 2,
    // tip 0 reads x at index 6 and y at 7, and tip 2 reads 10 and 11.
    const unsigned int at = static_cast<unsigned int>(n * (2 * lv - 2) + 2 * i);
    CCDictionary* xy = CCDictionary::create();
    // A list too short for this index leaves the dictionary empty, which number() reads as (0, 0).
    if (at + 1 < pos->count()) {
      xy->setObject(pos->objectAtIndex(at), "x");
      xy->setObject(pos->objectAtIndex(at + 1), "y");
    }
    m_capacityInfo->setObject(xy, key + "_pos");
  }
}

// Places the fill tips, tagged 0 to n - 1 so updateCapacityShow finds them, then refreshes their
// fill. The material barn puts them straight on the skin at the far-corner offset plus the table
// position; other ids put them inside the barn node tagged with the id, with the table y counted
// down from its top.
void TKIsoDecoration::addBuildingTip() {
  if (m_capacityInfo == nullptr || m_skin == nullptr || m_model == nullptr) {
    return;
  }
  const int id = itemId();
  const int n = static_cast<int>(number(m_capacityInfo, "num"));
  TKTextureController* textures = TKTextureController::shared();
  for (int i = 0; i < n; ++i) {
    const std::string key = "tip" + std::to_string(i);
    auto* image = dynamic_cast<CCString*>(m_capacityInfo->objectForKey(key));
    auto* xy = dynamic_cast<CCDictionary*>(m_capacityInfo->objectForKey(key + "_pos"));
    const float x = number(xy, "x");
    const float y = number(xy, "y");
    if (id == kMaterialBarn) {
      CCNode* tip = m_skin->getChildByTag(i);
      // A tip already made is reused and only moved, so calling again repositions the same
      // sprites.
      if (tip == nullptr && image != nullptr) {
        tip = textures->createSpriteTryFromSheet(image->getCString());
        m_skin->addChild(tip, 0, i);
      }
      if (tip == nullptr) {
        continue;
      }
      const int gx = m_model->isoX;
      const int gy = m_model->isoY;
      // The view is set back on the model's cell, and d is the same far-corner offset the spine
      // node got.
      setPosition(TKMap::gridToOpengl(gx, gy));
      const CCPoint d = TKMap::gridToOpengl(gx + row()->gridWidth, gy + row()->gridHeight) -
                        TKMap::gridToOpengl(gx, gy);
      tip->setAnchorPoint(CCPoint(0, 0));
      tip->setPosition(CCPoint(x + d.x, y + d.y));
    } else {
      CCNode* barn = m_skin->getChildByTag(id);
      CCNode* tip = m_skin->getChildByTag(i);
      // A tip is looked up on the skin first, then inside the barn, and created inside the barn
      // only when both miss.
      if (tip == nullptr && barn != nullptr) {
        tip = barn->getChildByTag(i);
      }
      if (tip == nullptr && barn != nullptr && image != nullptr) {
        tip = textures->createSpriteTryFromSheet(image->getCString());
        barn->addChild(tip, 0, i);
      }
      if (tip == nullptr || barn == nullptr) {
        continue;
      }
      tip->setAnchorPoint(CCPoint(0, 0));
      // Turns a top-down y into the node's bottom-left origin: a barn 300 high, y 153.15 and a tip
      // 20 high give 126.85.
      tip->setPosition(
          CCPoint(x, barn->getContentSize().height - y - tip->getContentSize().height));
    }
  }
  updateCapacityShow(nullptr);
}

// The sender is ignored, so this can serve as a notification callback. The seed barn stretches tip
// 0 as a bar between tips 1 and 2; the material barn shows one, two or three tips by how full it
// is.
void TKIsoDecoration::updateCapacityShow(CCObject* /*sender*/) {
  if (m_skin == nullptr || session() == nullptr || player() == nullptr) {
    return;
  }
  const int id = itemId();
  if (id == kSeedBarn) {
    CCNode* barn = m_skin->getChildByTag(id);
    if (barn == nullptr) {
      return;
    }
    CCNode* t0 = barn->getChildByTag(0);
    CCNode* t1 = barn->getChildByTag(1);
    CCNode* t2 = barn->getChildByTag(2);
    if (t0 == nullptr || t1 == nullptr || t2 == nullptr) {
      return;
    }
    const int count = session()->getCropItemNum();
    const int capacity = player()->seedMax;
    // An empty capacity counts as full rather than dividing by zero.
    const float ratio = capacity > 0 ? static_cast<float>(count) / capacity : 1.0f;
    // The bar's unscaled height is taken as 115: level 2 with 30 of 60 seeds gives 99 / 115 × 0.5
    // ≈ 0.43; counts above capacity are capped at full length.
    const float scale = barLength(storageLevel(id)) / 115.0f * std::min(1.0f, ratio);
    t0->setScaleY(scale);
    // Tip 0 sits on tip 1 overlapping 6 points, then tip 2 on the scaled bar's top overlapping 4;
    // tip 2 reads tip 0's new position, so this order matters.
    t0->setPositionY(t1->getPositionY() + t1->getContentSize().height - 6.0f);
    t2->setPositionY(t0->getPositionY() + 115.0f * scale - 4.0f);
  } else if (id == kMaterialBarn) {
    CCNode* t0 = m_skin->getChildByTag(0);
    CCNode* t1 = m_skin->getChildByTag(1);
    CCNode* t2 = m_skin->getChildByTag(2);
    if (t0 == nullptr || t1 == nullptr || t2 == nullptr) {
      return;
    }
    const int count = session()->getMaterialItemNum();
    const int capacity = player()->materialMax;
    const float ratio = capacity > 0 ? static_cast<float>(count) / capacity : 1.0f;
    // All three are shown first so a rise in fill brings back tips hidden earlier. Empty shows
    // none, below half only tip 0, below 0.8 tips 0 and 1, else all: 40 of 100 shows tip 0 alone.
    t0->setVisible(true);
    t1->setVisible(true);
    t2->setVisible(true);
    if (count == 0) {
      t0->setVisible(false);
      t1->setVisible(false);
      t2->setVisible(false);
    } else if (ratio < 0.5f) {
      t1->setVisible(false);
      t2->setVisible(false);
    } else if (ratio < 0.8f) {
      t2->setVisible(false);
    }
  }
}

// A string "1" in obj shows the receive bubble, made once with the send item's icon and visible
// only while the winnower can receive. Any other obj picks the decoration state: 7 when not logged
// in, else 8 for level 1, 9 for levels 2 and 3, and 10 for any other level, 0 included.
void TKIsoDecoration::updateWinnower(CCObject* obj) {
  if (itemId() != kWinnower || m_decorationNode == nullptr) {
    return;
  }
  TKWinnowerController* winnower = TKWinnowerController::shared();
  auto* text = dynamic_cast<CCString*>(obj);
  if (text != nullptr && text->intValue() == 1) {
    if (getChildByTag(kBubbleTag) == nullptr) {
      CCSprite* bubble =
          TKTextureController::shared()->createSpriteTryFromSheet("mailbox_bubble.png");
      const std::string item = winnower->getSendItem() + ".png";
      CCSprite* icon = TKTextureController::shared()->createSpriteTryFromSheet(item.c_str());
      if (icon != nullptr) {
        icon->setPosition(CCPoint(55, 70));
        bubble->addChild(icon);
      }
      bubble->setTag(kBubbleTag);
      bubble->setPosition(CCPoint(0, 290));
      addChild(bubble, 1);
    }
    if (CCNode* bubble = getChildByTag(kBubbleTag)) {
      bubble->setVisible(winnower->canReceive());
    }
    return;
  }
  int state = 7;
  if (TKUtilies::fbIsLogin()) {
    const int level = winnower->getLevel();
    state = level == 1 ? 8 : (level == 2 || level == 3) ? 9 : 10;
  }
  m_decorationNode->setState_Decoration(rowName(), state, true, nullptr);
}

// The storage dialog is shared: each open resets its mode and binds this building, and any id but
// the seed barn gets the material storage.
void TKIsoDecoration::openStorage() {
  StorageLayer* dialog = StorageLayer::shared();
  if (dialog == nullptr) {
    return;
  }
  if (itemId() == kSeedBarn) {
    dialog->setSeedStorage();
  } else {
    dialog->setMaterialStorage();
  }
  dialog->setNormalLayer();
  dialog->setBuilding(this);
  show(dialog);
}

// Below level 7 only the unlock dialog shows. A logged-in player at level 10 or below who has not
// asked for help gets the friend picker; other logged-in players get the give popup, and players
// not logged in get the repair popup.
void TKIsoDecoration::openWinnower() {
  if (levelCheck_function(7,
                          TKLocalization::sharedLocalization()->getRawText("levelInfo_winnower"))) {
    return;
  }
  // The windmill guide (run after the newbie tutorial is over) waits for
  // this tap.
  if (session() != nullptr && session()->isWindMillGuide != 0) {
    TKTANewManager::shared()->removeArrow();
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickWindMill"));
  }
  if (TKUtilies::fbIsLogin()) {
    TKPlayer* me = player();
    if (me != nullptr && me->level <= 10 && !TKWinnowerController::shared()->isAskedForHelp()) {
      if (TKWFriendSelectUI* picker = TKWFriendSelectUI::shared()) {
        picker->setType(0);
        picker->setBuilding(this);
        show(picker);
      }
    } else if (TKWinnowerGivePopup* give = TKWinnowerGivePopup::shared()) {
      show(give);
    }
    return;
  }
  if (TKWinnowerRepairPopup* repair = TKWinnowerRepairPopup::shared()) {
    repair->setType(0);
    show(repair);
  }
}

}  // namespace TillKeep
