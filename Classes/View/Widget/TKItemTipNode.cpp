/*
 * Builds and fills a speech-bubble tip for one catalogue item. create and init lay out a 9-slice
 * background, title, time and description labels and a go button. setItemId stores the id and
 * refills them through initCClalbeTTFStr, which reads the item row and dispatches on what its
 * map_item_id row is: building, activity garbage or animal. Items with no owner get a text chosen
 * by id. The go button, offered only for workshop products, routes the player to the workshop's
 * menu or to the shop.
 */
#include "View/Widget/TKItemTipNode.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKItemTipController.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// A dark brown shared by every label and the button title.
const ccColor3B kTextColour = {92, 64, 23};
const char* const kTitleFont = "SecOrigBB.ttf";
const char* const kBodyFont = "CCBackBeatRegular.ttf";

// Localized text for a key with no argument filled in.
const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Localized text for a key with one argument substituted into it.
std::string withArg(const char* key, const std::string& arg) {
  return TKLocalization::sharedLocalization()->getText(key, arg.c_str(), nullptr);
}

// Every label is the same fixed 240 x 50 box with centred text; only the font and size differ.
CCLabelTTF* makeLabel(float fontSize, const char* font) {
  CCLabelTTF* label = CCLabelTTF::create("", font, fontSize, CCSize(240, 50),
                                         kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter);
  UIUtil::standardLabelTTF(label, font, kTextColour);
  return label;
}

// Null when the id has no row or its row is not an item.
TKItemDefault* itemRow(int id) {
  return dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
}

// A floating message at the screen centre, as every go-button answer shows.
void floatMessage(const std::string& text) {
  // The message sits at (0, 0) for 3 s, in black, at size 32.
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

// The text key of an item that belongs to no building, animal or garbage.
std::string plainTipKey(int id) {
  // Ids in a range share one text: 100005 gives "seedUpgradeTip", while 100040 gives "100040_tip".
  if (id >= 100004 && id <= 100006) return "seedUpgradeTip";
  if (id >= 100007 && id <= 100009) return "mateUpgradeTip";
  if (id >= 100031 && id <= 100033) return "expendFarmTip";
  if (id == 350011) return "LoadingMsg6";
  if (id == 100042) return "holystone_tip";
  return std::to_string(id) + "_tip";
}
}  // namespace

TKItemTipNode* TKItemTipNode::create() {
  // The tip is autoreleased only after init succeeds; a failed one is deleted directly and null is
  // returned.
  TKItemTipNode* tip = new TKItemTipNode();
  if (!tip->init()) {
    delete tip;
    return nullptr;
  }
  tip->autorelease();
  return tip;
}

TKItemTipNode::~TKItemTipNode() { TKItemTipController::forget(this); }

bool TKItemTipNode::init() {
  if (!CCNode::init()) return false;
  initBackGround();
  return true;
}

void TKItemTipNode::initBackGround() {
  TKTextureController* images = TKTextureController::shared();
  CCScale9Sprite* background = images->createScale9Sprite("DlgTip.png");
  if (background != nullptr) {
    // Insets of 46 keep the bubble's corners unstretched when it is sized to 250 x 185.
    background->setCapInsets(CCRect(46, 46, 1, 1));
    background->setPreferredSize(CCSize(250, 185));
    background->setPosition(CCPoint(0, 0));
    // The tag lets getTipContentSize find the background; without the image the tip reports (0,
    // 0).
    addChild(background, 0, kBackgroundTag);
  }
  // Positions are relative to the bubble's centre: title at y 65, time at 25, description at -10
  // and button at -60.
  m_title = makeLabel(25, kTitleFont);
  m_title->setPosition(CCPoint(0, 65));
  addChild(m_title);
  m_description = makeLabel(17, kBodyFont);
  m_description->setPosition(CCPoint(0, -10));
  addChild(m_description);
  m_time = makeLabel(20, kTitleFont);
  m_time->setPosition(CCPoint(0, 25));
  addChild(m_time);

  CCScale9Sprite* green = images->createScale9Sprite("greenNormalBtn.png");
  m_goButton = CCControlButton::create(green);
  m_goButton->setPreferredSize(CCSize(180, 50));
  m_goButton->setPosition(CCPoint(0, -60));
  // One "go" title serves the normal and disabled states, so a greyed button keeps its text.
  CCString* go = CCString::create(raw("go"));
  m_goButton->setTitleForState(go, CCControlStateNormal);
  m_goButton->setTitleForState(go, CCControlStateDisabled);
  // A priority value of -222 lets the button receive touches ahead of handlers with a higher
  // value.
  m_goButton->setTouchPriority(-222);
  m_goButton->setLabelAnchorPoint(CCPoint(0.5f, 0.38f));
  // When the title is not a CCLabelTTF, only the font size and style step is skipped.
  if (auto* title =
          dynamic_cast<CCLabelTTF*>(m_goButton->getTitleLabelForState(CCControlStateNormal))) {
    title->setFontSize(25);
    UIUtil::standardLabelTTF(title, kTitleFont, kTextColour);
  }
  m_goButton->addTargetWithActionForControlEvents(
      this, cccontrol_selector(TKItemTipNode::onGoBtnClick), CCControlEventTouchUpInside);
  addChild(m_goButton);
}

CCSize TKItemTipNode::getTipContentSize() {
  CCNode* background = getChildByTag(kBackgroundTag);
  return background != nullptr ? background->getContentSize() : CCSize(0, 0);
}

void TKItemTipNode::setItemId(const char* idText, bool go) {
  // Text that is null or not a number gives id 0.
  m_itemId = idText != nullptr ? std::atoi(idText) : 0;
  m_go = go;
  initCClalbeTTFStr();
}

void TKItemTipNode::initCClalbeTTFStr() {
  // Each refill starts from a hidden, disabled, green button; only setBuildStr may show or enable
  // it again.
  m_goButton->setVisible(false);
  m_goButton->setEnabled(false);
  m_goButton->setBackgroundSpriteForState(
      TKTextureController::shared()->createScale9Sprite("greenNormalBtn.png"),
      CCControlStateNormal);
  TKItemDefault* item = itemRow(m_itemId);
  // An id without an Item row shows its number as the title and the
  // "<id>_tip" text, like any item of no building.
  m_title->setString(item != nullptr ? raw(item->name.c_str()) : std::to_string(m_itemId).c_str());
  const int owner = item != nullptr ? item->map_item_id : 0;
  // Both 0 and -1 mean no owner. An owner row of none of the three types returns here with the
  // description and time labels unchanged from before.
  if (owner != 0 && owner != -1) {
    TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(owner);
    if (auto* building = dynamic_cast<TKBuildingDefault*>(row)) {
      setBuildStr(building);
    } else if (auto* garbage = dynamic_cast<TKActivityGarbageDefault*>(row)) {
      setActGarbageStr(garbage);
    } else if (auto* animal = dynamic_cast<TKAnimalDefault*>(row)) {
      setAniStr(animal);
    }
    return;
  }
  UIUtil::fitTextForHeight(m_description, raw(plainTipKey(m_itemId).c_str()));
  m_time->setString("");
}

void TKItemTipNode::setBuildStr(TKBuildingDefault* building) {
  std::string description;
  std::string time;
  TKItemDefault* item = itemRow(m_itemId);
  if (item != nullptr && building != nullptr) {
    // Seeds show their grow time and fruits name their building. Other items of a workshop show
    // the output time and may offer the go button.
    if (item->data_type == "seed") {
      time = getTimeStr(item->grow_second);
      description = withArg("seedTip", time);
    } else if (item->data_type == "fruit") {
      description = withArg("fruitTip", raw(building->name.c_str()));
    } else if (building->type == "workshop") {
      description = withArg("workShopTip", raw(building->name.c_str()));
      time = getTimeStr(item->second_to_output);
      if (m_go) {
        m_goButton->setVisible(true);
        TKGameSession* session = TKGameObjectManager::shared()->getSession();
        // While useGuide1 is non-zero, the button is shown but stays disabled, with the grey
        // background for that state.
        const bool tutorial = session != nullptr && session->useGuide1 != 0;
        if (tutorial) {
          m_goButton->setEnabled(false);
          m_goButton->setBackgroundSpriteForState(
              TKTextureController::shared()->createScale9Sprite("grayNormalBtn.png"),
              CCControlStateDisabled);
        } else {
          m_goButton->setEnabled(true);
        }
      }
    }
  }
  // Items of any other building type reach here with both strings empty, which clears the two
  // labels.
  UIUtil::fitTextForHeight(m_description, description);
  m_time->setString(time.c_str());
}

void TKItemTipNode::setActGarbageStr(TKActivityGarbageDefault*) {
  // Every garbage item gets the same text; the row itself is not read.
  UIUtil::fitTextForHeight(m_description, withArg("foodTip", raw("mushroomFeedTitle")));
  m_time->setString("");
}

void TKItemTipNode::setAniStr(TKAnimalDefault* animal) {
  std::string description;
  std::string time;
  // An animal with a breed is described by the new animal house's title. Otherwise it uses its
  // house's name when map_item_id is a building, else its own name, plus its grow time.
  if (!animal->breed.empty()) {
    description = withArg("foodTip", raw("newAniHouseTitle"));
  } else {
    std::string name = animal->name;
    if (auto* house = dynamic_cast<TKBuildingDefault*>(
            TKDatabaseDefault::shared()->objectForKey(animal->map_item_id))) {
      name = house->name;
    }
    description = withArg("foodTip", raw(name.c_str()));
    time = getTimeStr(animal->grow_second);
  }
  UIUtil::fitTextForHeight(m_description, description);
  m_time->setString(time.c_str());
}

std::string TKItemTipNode::getTimeStr(int seconds) {
  // For example, 5430 s gives "1" + timeHour + "30" + timeMinute, and the 30 leftover seconds are
  // dropped; 45 s gives an empty string and 3600 s only the hour part.
  const int hours = seconds / 3600;
  const int minutes = (seconds - hours * 3600) / 60;
  std::string text;
  if (hours != 0) text = std::to_string(hours) + raw("timeHour");
  if (minutes != 0) text += std::to_string(minutes) + raw("timeMinute");
  return text;
}

void TKItemTipNode::onGoBtnClick(CCObject*, unsigned int) {
  // A device event is logged on every click, whatever the routing below does.
  TKDevice::onUMEvent("Level7", "Level7_3");
  TKItemDefault* item = itemRow(m_itemId);
  const int buildingId = item != nullptr ? item->map_item_id : 0;
  auto* building =
      dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(buildingId));
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  // Only the first stage entity with the building's item id is used, and only when it is a
  // TKIsoWorkshop.
  CCArray* found = stage != nullptr && buildingId > 0
                       ? stage->getEntitiesByItemId(std::to_string(buildingId))
                       : nullptr;
  auto* workshop = found != nullptr && found->count() > 0
                       ? dynamic_cast<TKIsoWorkshop*>(found->objectAtIndex(0))
                       : nullptr;
  if (workshop != nullptr && building != nullptr) {
    TKEntity* model = workshop->getModel();
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    const int level = session != nullptr ? session->getUserLevel() : 0;
    const char* name = raw(building->name.c_str());
    // A locked workshop shows its message and closes the popup, and the build-state check below
    // still runs afterwards.
    if (level < building->unlock_level) {
      floatMessage(withArg("wsNotUnlocked", name));
      TKPopupManager::shared()->closePopup();
    }
    const int state = model != nullptr ? static_cast<int>(model->getBuildState()) : 0;
    // Only a state past kConstructionComplete opens the workshop's click menu and plays the effect
    // keyed by the building's name.
    if (state > TKEntity::kConstructionComplete) {
      if (ClickTips* menu = ClickTips::shared()) {
        menu->show(workshop, buildingId);
        menu->refreshClickTipBtn(buildingId);
      }
      TKAudioEngine::shared()->playEffect(building->name.c_str(), false);
    } else {
      floatMessage(withArg("wsNotConstructed", name));
      TKPopupManager::shared()->closePopup();
    }
    return;
  }
  // A known building with no workshop on the stage sends the player to the shop, scrolled to that
  // building.
  if (building != nullptr) {
    floatMessage(withArg("wsNeedConstruct", raw(building->name.c_str())));
    if (ShopUI* shop = ShopUI::shared()) {
      shop->scrollToItem(3, buildingId, true);
      TKPopupManager::shared()->showPopup(shop, false, nullptr, nullptr, true);
    }
    return;
  }
  // An item whose owner id is no building row ends with the generic error text.
  floatMessage(raw("error"));
}

}  // namespace TillKeep
