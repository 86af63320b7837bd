/*
 * Shows the recharge-package dialog as a single shared instance: a countdown, fixed texts, an
 * animal preview, a buy button that only reports an event, and a reward button. initialize() reads
 * the end time, and onActive() fills the view and registers a game tick that redraws the countdown
 * until onClose() removes it. A reward click takes one reward in the session at once and sends the
 * request. The private Collection object then takes the server's count and adds the animal, or
 * gives the reward back if the server refuses.
 */
#include "View/Dlg/Offers/TKRechargePkg.h"

#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// kPopupTag is set on the dialog itself; the other tags name children of the display root that
// nodeByTag() looks up.
constexpr int kPopupTag = 2490;
constexpr int kBuyTag = 101;
constexpr int kRewardTag = 102;
constexpr int kAnimalLayerTag = 5;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void setTitle(CCControlButton* button, const char* key, CCControlState state) {
  if (button != nullptr) button->setTitleForState(CCString::create(text(key)), state);
}

// Changes the offer's rewards left in the session by `delta` (a refused
// collection gives its reward back).
void addRewards(int delta) {
  TKGameSession* s = session();
  CCDictionary* data = s != nullptr ? s->rechargePkgData : nullptr;
  if (data == nullptr) return;
  // The count is clamped at zero, so if "can" is 0 and delta is -1, "0" is stored rather than
  // "-1".
  const int can = data->valueForKey("can")->intValue() + delta;
  data->setObject(CCString::createWithFormat("%d", can < 0 ? 0 : can), "can");
}

// One collection sent: the animal joins the house with the server's
// character; a refusal gives the reward back.
class Collection : public CCObject {
 public:
  // On success, a "can" value in the reply overwrites the session count that onRewardClick
  // lowered, so the server's count wins.
  void onAnswered(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    if (data == nullptr) return;
    if (data->objectForKey("can") != nullptr && session() != nullptr &&
        session()->rechargePkgData != nullptr) {
      session()->rechargePkgData->setObject(CCString::create(data->valueForKey("can")->getCString()),
                                            "can");
    }
    const int character = data->valueForKey("character")->intValue();
    if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
      house->addNewAnimal(TKRechargePkg::kAnimal, character, false);
    }
    TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
    // The book popup opens and the picture updates only when flipToNeedPage() finds the page.
    if (book != nullptr && book->flipToNeedPage(std::to_string(TKRechargePkg::kAnimal))) {
      if (TKGameSession* s = session()) s->updatePicture(TKRechargePkg::kAnimal);
      TKPopupManager::shared()->showPopup(book, false, nullptr, nullptr, true);
    }
  }
  // Adds back the one reward that onRewardClick took before sending.
  void onRefused(CCObject*) {
    addRewards(1);
    // The dialog, shown or kept, draws the reward left again.
    if (TKRechargePkg::hasShared()) TKRechargePkg::shared()->updateRewardButton(false);
  }
};
}  // namespace

TKRechargePkg* TKRechargePkg::s_instance = nullptr;

// Created and initialised lazily; the reference taken here is the one purgePopup() releases.
TKRechargePkg* TKRechargePkg::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKRechargePkg();
    s_instance->init();
  }
  return s_instance;
}

TKRechargePkg::TKRechargePkg() {
  setCCBFileName("RechargePkg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKRechargePkg");
}

TKRechargePkg::~TKRechargePkg() {
  // Clears the shared pointer so shared() never returns a destroyed dialog.
  if (s_instance == this) s_instance = nullptr;
}

void TKRechargePkg::purgePopup() {
  // Only the current shared instance releases itself; after that s_instance is null, so a second
  // call does nothing.
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKRechargePkg::initialize() {
  TKGameSession* s = session();
  // onGameTick() subtracts the current time from this value, so with no session the countdown text
  // stays empty.
  m_endTime = s != nullptr ? s->GetRechargePkgRemTime() : 0;
}

CCNode* TKRechargePkg::nodeByTag(int tag) {
  CCNode* root = getDisplyObject();
  return root != nullptr ? root->getChildByTag(tag) : nullptr;
}

// With rewards left, the button is enabled and titled "Receive". With none left and collected
// true, both states read "Received". With none left and collected false, only the disabled title
// is set, to "Receive".
void TKRechargePkg::updateRewardButton(bool collected) {
  auto* reward = dynamic_cast<CCControlButton*>(nodeByTag(kRewardTag));
  if (reward == nullptr) return;
  TKGameSession* s = session();
  const bool left = s != nullptr && s->getRechargePkgRewardCount() > 0;
  reward->setEnabled(left);
  if (left || collected) {
    setTitle(reward, left ? "Receive" : "Received", CCControlStateNormal);
  }
  if (!left) setTitle(reward, collected ? "Received" : "Receive", CCControlStateDisabled);
}

void TKRechargePkg::onActive() {
  // Registered under "LeftTime", the same key onClose() removes.
  TKGameController::shared()->addGameTickQueue("LeftTime", this);
  updateRewardButton(false);
  setTitle(dynamic_cast<CCControlButton*>(nodeByTag(kBuyTag)), "BuyNow", CCControlStateNormal);
  if (CCNode* layer = nodeByTag(kAnimalLayerTag)) {
    // Clearing first keeps repeated activations from stacking previews.
    layer->removeAllChildrenWithCleanup(true);
    TKPetNode* animal = TKPetNode::create();
    animal->setState("Big_", "Colorfulalpaca", 5, true, nullptr);
    layer->addChild(animal);
  }
  const struct {
    int tag;
    std::string value;
  } labels[] = {{11, text("DealsSend")},
                {12, text("DealsSendTest")},
                {15, text("DealsSendTips")},
                {13, std::string(text("original")) + " $20"},
                {14, std::string(text("jinxu")) + " $3.99"}};
  for (const auto& l : labels) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(nodeByTag(l.tag))) label->setString(l.value.c_str());
  }
  if (m_disTipLb != nullptr) m_disTipLb->setString("20%");
  // Ticks once now so the countdown shows without waiting for the first game tick.
  onGameTick();
}

void TKRechargePkg::onGameTick() {
  if (m_leftTimeLb == nullptr) return;
  // For example, end 1000 and now 940 give 60, which is shown as clock text; 0 or less clears the
  // label.
  const int remaining = m_endTime - CommUtil::getCurrentTime();
  if (remaining < 1) {
    m_leftTimeLb->setString("");
    return;
  }
  m_leftTimeLb->setString(
      (std::string(text("SpecialLbTime")) + CommUtil::getClockTimeString2(remaining)).c_str());
}

void TKRechargePkg::onClose() {
  TKGameController::shared()->removeGameTickQueue("LeftTime");
  TKRechargePkgBase::onClose();
}

void TKRechargePkg::onBuyClick1(CCObject*, unsigned int) {
  // Only reports an event through TKDevice; no purchase is started here.
  engine2d::extension::TKDevice::onUMEvent("gppay", "pkg0618");
}

void TKRechargePkg::onCloseButtonClick(CCObject*, unsigned int) { close(); }

void TKRechargePkg::onRewardClick(CCObject*, unsigned int) {
  TKGameSession* s = session();
  // Does nothing when no reward is left or there is no session.
  if (s == nullptr || s->getRechargePkgRewardCount() <= 0) return;
  TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse();
  // The check runs before anything is taken, so a missing or full house leaves the reward count
  // unchanged.
  if (house == nullptr || house->isFull()) {
    // Nothing is taken or sent: the animal needs a house with room.
    std::string message;
    if (house == nullptr) {
      message = TKLocalization::sharedLocalization()->getTextEx("shop_houseFirst",
                                                                text("newAniHouseTitle"), "");
    } else {
      message = TKLocalization::sharedLocalization()->getTextEx("buildingMaxNum",
                                                                text("newAniHouseTitle"));
    }
    TKShowScrollingText::create(message, CCPointZero, 3.0f, ccc3(0, 0, 0), 32);
    return;
  }
  // The reward is taken and the button redrawn before the request, so the dialog shows the
  // collection at once; Collection::onRefused restores it.
  s->getRechargePkgReward();
  updateRewardButton(true);

  auto* collection = new Collection();
  collection->autorelease();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("action", "getAwardPig");
  command->add("activitykey", "PayPackageActivity");
  CCDictionary* params = CCDictionary::create();
  params->setObject(CCString::create(engine2d::extension::TKDevice::getChannelId()), "ChannelId");
  // Sends the house model's dataId, or 0 when the house has no model.
  params->setObject(CCString::createWithFormat("%d", house->getModel() != nullptr ? house->getModel()->dataId : 0), "dataid");
  command->add("activityParams", params);
  command->setSuccessCallback(
      CCCallFuncO::create(collection, callfuncO_selector(Collection::onAnswered), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(collection, callfuncO_selector(Collection::onRefused), nullptr));
  command->doSend();

  // Checked right after taking the reward, so the dialog closes and the view scrolls when the last
  // reward is collected.
  if (s->getRechargePkgRewardCount() <= 0) {
    close();
    CommUtil::isoScrollToPos(29, 84, 2.0f);
  }
}

}  // namespace TillKeep
