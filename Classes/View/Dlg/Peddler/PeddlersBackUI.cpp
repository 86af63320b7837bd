/*
 * Shows the peddler's return: up to three offers for the item he was sent to find, read from the
 * selectItem list of the peddler record, with a countdown of the service time. Each offer button
 * calls buy with its 0-based position, the refuse button reports to TKPeddlersManager, and both
 * then close the dialog. The instance reached through shared() holds a retain that purgePopup
 * gives back. The tick that onActive registers is removed by close, purgePopup and the destructor,
 * and by the tick itself once the time has run out.
 */
#include "View/Dlg/Peddler/PeddlersBackUI.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* const kTick = "PeddlersBackUI";
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
}  // namespace

PeddlersBackUI* PeddlersBackUI::s_shared = nullptr;

// Returns an autoreleased dialog, so callers that keep it must retain it, as shared() does.
PeddlersBackUI* PeddlersBackUI::create() {
  auto* dialog = new PeddlersBackUI();
  dialog->init();
  dialog->autorelease();
  return dialog;
}

PeddlersBackUI* PeddlersBackUI::shared() {
  if (s_shared == nullptr) {
    s_shared = create();
    s_shared->retain();
  }
  return s_shared;
}

PeddlersBackUI::PeddlersBackUI() {
  setCCBFileName("peddlersBack.ccbi");
  setPopupTag(2439);
  setClassName("PeddlersBackUI");
}

PeddlersBackUI::~PeddlersBackUI() {
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kTick);
  // Members bound from the ccbi were retained in onAssignCCBMemberVariable, so each gets one
  // release here.
  for (CCSprite* s : {sprite1, sprite2, sprite3}) CC_SAFE_RELEASE(s);
  for (CCLabelTTF* l : {doYouNeedLabel, timeInfoLb, num1label, num2label, num3label, coin1, coin2,
                        coin3}) {
    CC_SAFE_RELEASE(l);
  }
  CC_SAFE_RELEASE(notChoosebtn);
  CC_SAFE_RELEASE(donkeyLayer);
}

void PeddlersBackUI::purgePopup() {
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTick);
  s_shared = nullptr;
  release();
}

void PeddlersBackUI::initialize() {}

bool PeddlersBackUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  struct Label {
    const char* name;
    CCLabelTTF** member;
  };
  // Label members are matched through this table of names and member addresses; the sprites,
  // button and layer are matched in the chain below.
  const Label labels[] = {{"doYouNeedLabel", &doYouNeedLabel}, {"timeInfoLb", &timeInfoLb},
                          {"num1label", &num1label},           {"num2label", &num2label},
                          {"num3label", &num3label},           {"coin1", &coin1},
                          {"coin2", &coin2},                   {"coin3", &coin3}};
  for (const Label& l : labels) {
    if (n == l.name) {
      bindRetainedMember(*l.member, node);
      return true;
    }
  }
  if (n == "sprite1") {
    bindRetainedMember(sprite1, node);
  } else if (n == "sprite2") {
    bindRetainedMember(sprite2, node);
  } else if (n == "sprite3") {
    bindRetainedMember(sprite3, node);
  } else if (n == "notChoosebtn") {
    bindRetainedMember(notChoosebtn, node);
  } else if (n == "donkeyLayer") {
    bindRetainedMember(donkeyLayer, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler PeddlersBackUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onClosedClick") return cccontrol_selector(PeddlersBackUI::onClosedClick);
  if (n == "notChooseClick") return cccontrol_selector(PeddlersBackUI::notChooseClick);
  if (n == "onOneClick") return cccontrol_selector(PeddlersBackUI::onOneClick);
  if (n == "onTwoClick") return cccontrol_selector(PeddlersBackUI::onTwoClick);
  if (n == "onThreeClick") return cccontrol_selector(PeddlersBackUI::onThreeClick);
  return nullptr;
}

CCArray* PeddlersBackUI::getSelectDic() {
  CCDictionary* record = TKPeddlersManager::shared()->getPeddlersData();
  // The offers are the selectItem value of the peddler record; no record, or any other type stored
  // there, gives null.
  return record != nullptr ? dynamic_cast<CCArray*>(record->objectForKey("selectItem")) : nullptr;
}

void PeddlersBackUI::onActive() {
  if (timeInfoLb != nullptr) timeInfoLb->setString("");
  if (doYouNeedLabel != nullptr) doYouNeedLabel->setString(text("peddlersBackInfoText"));
  if (notChoosebtn != nullptr) {
    notChoosebtn->setTitleForState(CCString::create(text("peddlersBackBtntext")),
                                   CCControlStateNormal);
  }
  CCDictionary* record = TKPeddlersManager::shared()->getPeddlersData();
  // No record gives 0, so the first tick finds the time past and stops the countdown.
  m_endTime = record != nullptr ? record->valueForKey("serviceTime")->intValue() : 0;
  TKGameController::shared()->addGameTickQueue(kTick, this);
  refreshGridData();
  // The shared helper draws the peddler figure, so it looks the same as in the begin dialog.
  PeddlersBeginUI::placePeddler(donkeyLayer);
}

void PeddlersBackUI::refreshGridData() {
  CCArray* offers = getSelectDic();
  if (offers == nullptr || offers->count() == 0) return;
  std::string lastId;
  for (unsigned int i = 0; i < offers->count(); ++i) {
    auto* offer = dynamic_cast<CCDictionary*>(offers->objectAtIndex(i));
    // A non-dictionary offer ends the loop, so any offers after it are ignored.
    if (offer == nullptr) break;
    lastId = offer->valueForKey("id")->getCString();
    // Offers beyond the third still update lastId but have no slot to fill.
    if (i >= 3) continue;
    if (CCLabelTTF* coin = getCoinLabel(static_cast<int>(i))) {
      coin->setString(offer->valueForKey("price")->getCString());
    }
    if (CCLabelTTF* num = getNumLabel(static_cast<int>(i))) {
      // The count is shown with an x after it, so a cnt of 5 reads 5x.
      num->setString((std::string(offer->valueForKey("cnt")->getCString()) + "x").c_str());
    }
  }
  // All three sprites get the picture of the last offer read, so they show one item; with no frame
  // for that id they keep what they had.
  CCSpriteFrame* frame =
      TKTextureController::shared()->createSpriteFrameTryFromSheet((lastId + ".png").c_str());
  for (int i = 0; i < 3; ++i) {
    if (getSprite(i) != nullptr && frame != nullptr) getSprite(i)->setDisplayFrame(frame);
  }
}

void PeddlersBackUI::buy(int position) {
  CCArray* offers = getSelectDic();
  // A position past the end of the offers, or a missing offer list, leaves offer null.
  auto* offer = offers != nullptr && position < static_cast<int>(offers->count())
                    ? dynamic_cast<CCDictionary*>(offers->objectAtIndex(position))
                    : nullptr;
  // The retain keeps the offer alive through close(), whatever that releases, until gotoBuyItem
  // has used it.
  if (offer != nullptr) offer->retain();
  close();
  // A position without an offer buys nothing.
  if (offer == nullptr) return;
  // The manager gets the position counted from 1, so the first button sends 1.
  TKPeddlersManager::shared()->gotoBuyItem(offer, position + 1);
  offer->release();
}

void PeddlersBackUI::onOneClick(CCObject*, unsigned int) { buy(0); }
void PeddlersBackUI::onTwoClick(CCObject*, unsigned int) { buy(1); }
void PeddlersBackUI::onThreeClick(CCObject*, unsigned int) { buy(2); }

void PeddlersBackUI::notChooseClick(CCObject*, unsigned int) {
  TKPeddlersManager::shared()->doNoChooseAction();
  close();
}

void PeddlersBackUI::onGameTick() {
  const std::string line = PeddlersBeginUI::countdownText(m_endTime);
  // Once the service time has passed the countdown text is empty and the tick stops itself.
  if (line.empty()) {
    TKGameController::shared()->removeGameTickQueue(kTick);
    return;
  }
  if (timeInfoLb != nullptr) timeInfoLb->setString(line.c_str());
}

void PeddlersBackUI::onClosedClick(CCObject*, unsigned int) { close(); }

void PeddlersBackUI::close() {
  TKGameController::shared()->removeGameTickQueue(kTick);
  GameUIFactory::close();
}

}  // namespace TillKeep
