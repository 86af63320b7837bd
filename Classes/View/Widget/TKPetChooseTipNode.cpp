/*
 * Builds the breeding tip bubble once in init and refills it for each candidate through setItemId:
 * the rate wording and colour, a stone or cash cost, the name and mate-level stars, and how many
 * taps the raise button needs. The stone count is the session's package count less what
 * TKPetChoosePanel has already used. A raise is reported back to that panel through onDoAddRate.
 * The background child with tag 1 gives the bubble's size.
 */
#include "View/Widget/TKPetChooseTipNode.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

const ccColor3B kBrown = {92, 64, 23};
const char* const kGreen = "greenNormalBtn.png";
const char* const kGrey = "grayNormalBtn.png";

// Styled labels get standardLabelTTF in the brown; the others only take the brown colour.
CCLabelTTF* makeLabel(float fontSize, const CCSize& box, CCTextAlignment align,
                      const char* font, bool styled) {
  CCLabelTTF* label = CCLabelTTF::create("", font, fontSize, box, align,
                                         kCCVerticalTextAlignmentCenter);
  if (styled) {
    UIUtil::standardLabelTTF(label, font, kBrown);
  } else {
    label->setColor(kBrown);
  }
  return label;
}

// Falls back to the key itself when no localized text exists.
const char* rawText(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : key;
}

}  // namespace

TKPetChooseTipNode* TKPetChooseTipNode::create() {
  TKPetChooseTipNode* node = new TKPetChooseTipNode();
  if (node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool TKPetChooseTipNode::init() {
  if (!CCNode::init()) return false;
  initBackGround();
  return true;
}

// The background is tagged 1 because getTipContentSize reads it back by that tag.
void TKPetChooseTipNode::initBackGround() {
  TKTextureController* images = TKTextureController::shared();
  CCScale9Sprite* background = images->createScale9Sprite("DlgTip.png");
  if (background != nullptr) {
    background->setCapInsets(CCRect(46, 46, 1, 1));
    background->setPreferredSize(CCSize(250, 185));
    background->setPosition(CCPoint(0, 0));
    addChild(background, 0, 1);
  }
  m_titleLabel = makeLabel(25, CCSize(240, 40), kCCTextAlignmentCenter, "SecOrigBB.ttf", true);
  m_titleLabel->setPosition(CCPoint(0, 65));
  addChild(m_titleLabel);
  m_rateLabel =
      makeLabel(17, CCSize(240, 50), kCCTextAlignmentCenter, "CCBackBeatRegular.ttf", false);
  m_rateLabel->setPosition(CCPoint(0, -12));
  addChild(m_rateLabel);
  // Five stars 33 apart centred on x = 0, at -66, -33, 0, 33 and 66.
  for (int i = 0; i < 5; ++i) {
    m_stars[i] = images->createSpriteTryFromSheet("upgradeStar_empty.png");
    m_stars[i]->setScale(0.3f);
    m_stars[i]->setPosition(CCPoint(-66.0f + 33.0f * i, 25));
    addChild(m_stars[i]);
  }
  // Falls back to a plain button when the green frame is missing. setButtonBackground then sets
  // the normal and highlighted backgrounds.
  CCScale9Sprite* buttonBackground = images->createScale9Sprite(kGreen);
  m_raiseButton = buttonBackground != nullptr ? TKConfirmButton::create(buttonBackground)
                                              : TKConfirmButton::create();
  setButtonBackground(kGreen);
  m_raiseButton->setPreferredSize(CCSize(180, 50));
  m_raiseButton->addTargetWithActionForControlEvents(
      this, cccontrol_selector(TKPetChooseTipNode::onGoBtnClick), CCControlEventTouchUpInside);
  m_raiseButton->setTouchPriority(-222);
  m_raiseButton->setPosition(CCPoint(0, -60));
  addChild(m_raiseButton);
  m_costIcon = images->createSpriteTryFromSheet("100020.png");
  m_costIcon->setScale(0.5f);
  m_costIcon->setPosition(CCPoint(-90, -60));
  addChild(m_costIcon);
  m_costLabel = makeLabel(17, CCSize(50, 50), kCCTextAlignmentLeft, "SecOrigBB.ttf", true);
  m_costLabel->setPosition(CCPoint(-42, -60));
  addChild(m_costLabel);
  m_raiseLabel = makeLabel(17, CCSize(100, 50), kCCTextAlignmentLeft, "SecOrigBB.ttf", true);
  m_raiseLabel->setString(rawText("mateHouse_petaddrate"));
  m_raiseLabel->setPosition(CCPoint(40, -60));
  addChild(m_raiseLabel);
}

// Makes a separate sprite for each control state and puts back the 180 x 50 size.
void TKPetChooseTipNode::setButtonBackground(const char* frame) {
  TKTextureController* images = TKTextureController::shared();
  for (CCControlState state : {CCControlStateNormal, CCControlStateHighlighted}) {
    if (CCScale9Sprite* sprite = images->createScale9Sprite(frame)) {
      m_raiseButton->setBackgroundSpriteForState(sprite, state);
    }
  }
  m_raiseButton->setPreferredSize(CCSize(180, 50));
}

// The stone's cash_cost from the item table, or 0 without a row.
int TKPetChooseTipNode::stonePrice() {
  auto* row = dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(kStoneItemId));
  return row != nullptr ? row->cash_cost : 0;
}

// Two taps when paying cash and TKConfirmCashLayer asks for confirmation, otherwise one.
void TKPetChooseTipNode::setRequiredTaps() {
  m_raiseButton->resetState(1);
  m_raiseButton->setTotalTimes(m_paysCash && TKConfirmCashLayer::needConfirm() ? 2 : 1);
}

// The order matters: the rate label sets the grey state, setUseItem decides m_paysCash, and the
// tap count depends on it.
void TKPetChooseTipNode::setItemId(int rateSlot, int itemId, int rate) {
  TKConfirmCashLayer::shared()->setclickTimes(0);
  m_raiseButton->stopAllActions();
  m_itemId = itemId;
  m_rateSlot = rateSlot;
  m_rate = rate;
  setRateLabel(rate);
  setUseItem();
  initCClalbeTTFStr();
  setRequiredTaps();
}

// Below 4 the rate reads low in red, 4 to 7 middle in yellow, and 8 or more high in green with the
// button grey; rate 5, for example, shows middle. The background is swapped only when the grey
// state changes.
void TKPetChooseTipNode::setRateLabel(int rate) {
  const char* key = "mateHouse_petratelow";
  ccColor3B colour = {194, 0, 0};
  if (rate >= kTopRate) {
    key = "mateHouse_petratehigh";
    colour = {105, 194, 0};
  } else if (rate >= 4) {
    key = "mateHouse_petratemiddle";
    colour = {194, 173, 0};
  }
  m_rateLabel->setString(rawText(key));
  m_rateLabel->setColor(colour);
  const bool grey = rate >= kTopRate;
  if (grey != m_greyed) {
    m_greyed = grey;
    setButtonBackground(grey ? kGrey : kGreen);
  }
}

// Stones at hand are the package count minus those the panel already used. With 3 in the package
// and 3 used, owned is 0, so the price is shown with the cash icon and m_paysCash is set.
void TKPetChooseTipNode::setUseItem() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const int inPackage = session != nullptr ? session->getItemCountInPackageById(kStoneItemId) : 0;
  const int owned = inPackage - TKPetChoosePanel::shared()->getusedItemCount();
  CCSpriteFrame* frame = nullptr;
  if (owned < 1) {
    frame = TKTextureController::shared()->createSpriteFrameTryFromSheet("100020.png");
    m_costLabel->setString(std::to_string(stonePrice()).c_str());
    m_paysCash = true;
  } else {
    const std::string picture = std::to_string(kStoneItemId) + ".png";
    frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(picture.c_str());
    m_costLabel->setString("1");
    m_paysCash = false;
  }
  if (frame != nullptr) m_costIcon->setDisplayFrame(frame);
  setRequiredTaps();
}

// Stars fill only for a mate_level from 1 to 5; outside that range they stay as they were.
void TKPetChooseTipNode::initCClalbeTTFStr() {
  auto* row = dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(m_itemId));
  // A candidate without an Animal row keeps what the panel shows.
  if (row == nullptr) return;
  m_titleLabel->setString(row->name.c_str());
  if (row->mate_level < 1 || row->mate_level > 5) return;
  TKTextureController* images = TKTextureController::shared();
  for (int i = 0; i < 5; ++i) {
    CCSpriteFrame* frame = images->createSpriteFrameTryFromSheet(
        i < row->mate_level ? "upgradeStar_full.png" : "upgradeStar_empty.png");
    if (frame != nullptr) m_stars[i]->setDisplayFrame(frame);
  }
}

CCSize TKPetChooseTipNode::getTipContentSize() {
  CCNode* background = getChildByTag(1);
  return background != nullptr ? background->getContentSize() : CCSize(0, 0);
}

// At the top rate only an error text scrolls. When paying cash, a player short of points gets the
// recharge popup. With enough points the first of two required taps only arms the button. A raise
// then bumps the rate, tells the panel whether it was bought, and refreshes the cost, since the
// stone count may have changed.
void TKPetChooseTipNode::onGoBtnClick(CCObject*, unsigned int) {
  if (m_rate >= kTopRate) {
    TKShowScrollingText::create(rawText("petAddTopError"), CCPoint(0, 0), 3, ccc3(0, 0, 0), 32);
    return;
  }
  const bool buy = m_paysCash;
  if (buy) {
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    if (player != nullptr && player->playerPointIsEnough(stonePrice())) {
      if (!m_raiseButton->getCanhandle()) return;  // the first of two taps
      m_raiseButton->resetState(0);
    } else {
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
        TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
      }
      return;
    }
  }
  ++m_rate;
  setRateLabel(m_rate);
  TKPetChoosePanel::shared()->onDoAddRate(m_rateSlot, buy);
  setUseItem();
}

}  // namespace TillKeep
