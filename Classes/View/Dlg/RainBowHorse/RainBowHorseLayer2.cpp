/*
 * Runs the help request as a singleton popup. onActive fills the texts and parses the fixed reward
 * string into m_rewards, and the edit box built in code checks the typed id on return before OK is
 * enabled. OK sends a "BigPinwheel" "help" command with that id, and sucCallBack reads the reply's
 * code. On a granted help each reward flies from m_building through BuildingUtil::buildingCollect,
 * and the end of each flight credits it in rewardBack and closes the dialog. With m_type 1,
 * closing moves on to the next winnower popup, chosen from the controller's asked-for-help flag
 * and the login state.
 */
#include "View/Dlg/RainBowHorse/RainBowHorseLayer2.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Comma-separated id:count pairs; initRewardLayer reads at most the first two, one per reward
// slot.
const char* const kRewardText = "100010:2,100011:2";
// Reply codes read from the "code" field in sucCallBack; any other value gives nothing.
constexpr int kHelpGranted = 0;
constexpr int kHelpBusy = 2;
constexpr int kHelpRepaired = 3;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKLocalization* loc() { return TKLocalization::sharedLocalization(); }

// Queues the popup through the popup manager; a null popup is ignored.
void showQueued(TKPopup* popup) {
  if (popup != nullptr) TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}
}  // namespace

RainBowHorseLayer2* RainBowHorseLayer2::s_instance = nullptr;

// Created and initialised on first use; the reference made by new is the one purgePopup releases.
RainBowHorseLayer2* RainBowHorseLayer2::shared() {
  if (s_instance == nullptr) {
    s_instance = new RainBowHorseLayer2();
    s_instance->init();
  }
  return s_instance;
}

bool RainBowHorseLayer2::hasShared() { return s_instance != nullptr; }

RainBowHorseLayer2::RainBowHorseLayer2() {
  setCCBFileName("rainbowHorse2.ccbi");
  setPopupTag(2486);
  setClassName("RainBowHorseLayer2");
  m_rewards = CCDictionary::create();
  m_rewards->retain();
}

RainBowHorseLayer2::~RainBowHorseLayer2() {
  // Clears the static pointer only if it points here, so a stray second instance cannot unset the
  // live one.
  if (s_instance == this) s_instance = nullptr;
  CC_SAFE_RELEASE(m_building);
  CC_SAFE_RELEASE(m_rewards);
  CC_SAFE_RELEASE(m_infoTTF);
  CC_SAFE_RELEASE(m_okTTF);
  CC_SAFE_RELEASE(m_rewardTTF0);
  CC_SAFE_RELEASE(m_rewardTTF1);
  CC_SAFE_RELEASE(rewardSp0);
  CC_SAFE_RELEASE(rewardSp1);
  CC_SAFE_RELEASE(m_searchLayer);
  CC_SAFE_RELEASE(m_okBtn);
}

// Only the current singleton purges itself: it drops the static pointer first, then releases the
// reference that shared() created.
void RainBowHorseLayer2::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void RainBowHorseLayer2::close() { GameUIFactory::close(); }

void RainBowHorseLayer2::setBuilding(TKIsoEntity* building) {
  // Retains the new object before releasing the old one; passing the current object does nothing.
  if (building == m_building) return;
  CC_SAFE_RETAIN(building);
  CC_SAFE_RELEASE(m_building);
  m_building = building;
}

bool RainBowHorseLayer2::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  // Each member bound here is released in the destructor; an unknown name returns false so the
  // loader can handle it elsewhere.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_infoTTF") bindRetainedMember(m_infoTTF, node);
  else if (name == "m_okTTF") bindRetainedMember(m_okTTF, node);
  else if (name == "m_rewardTTF0") bindRetainedMember(m_rewardTTF0, node);
  else if (name == "m_rewardTTF1") bindRetainedMember(m_rewardTTF1, node);
  else if (name == "rewardSp0") bindRetainedMember(rewardSp0, node);
  else if (name == "rewardSp1") bindRetainedMember(rewardSp1, node);
  else if (name == "m_searchLayer") bindRetainedMember(m_searchLayer, node);
  else if (name == "m_okBtn") bindRetainedMember(m_okBtn, node);
  else return false;
  return true;
}

SEL_CCControlHandler RainBowHorseLayer2::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCloseBtn") return cccontrol_selector(RainBowHorseLayer2::onCloseBtn);
  if (selector == "onokBtnClick") return cccontrol_selector(RainBowHorseLayer2::onokBtnClick);
  return nullptr;
}

// The id field is built in code rather than in the ccbi. Its limit of 10 characters matches the
// 10-digit limit in isGameId; if the sprite or the box cannot be made, there is no field and OK
// sends nothing.
void RainBowHorseLayer2::initialize() {
  CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite("DlgEditBox.png");
  if (background == nullptr) return;
  background->setCapInsets(CCRect(14, 14, 1, 1));
  background->setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_editBox = CCEditBox::create(CCSize(450, 44), background);
  if (m_editBox == nullptr) return;
  m_editBox->setFontSize(30);
  m_editBox->setPlaceHolder("xxxxxx");
  m_editBox->setMaxLength(10);
  m_editBox->setFontColor(ccc3(0, 0, 0));
  m_editBox->setPosition(CCPoint(220, 20));
  m_editBox->setReturnType(kKeyboardReturnTypeDone);
  m_editBox->setDelegate(this);
  if (m_searchLayer != nullptr) m_searchLayer->addChild(m_editBox);
}

void RainBowHorseLayer2::onActive() {
  if (m_infoTTF != nullptr) UIUtil::fitlabelForHeight(m_infoTTF, loc()->getRawText("rainbowHorseAct3"));
  if (m_okTTF != nullptr) m_okTTF->setString(loc()->getRawText("ok"));
  // OK stays disabled until editBoxReturn accepts the typed id.
  if (m_okBtn != nullptr) m_okBtn->setEnabled(false);
  initRewardLayer();
}

void RainBowHorseLayer2::initRewardLayer() {
  // Slot i of the reward string fills sprite i and label i.
  CCSprite* sprites[2] = {rewardSp0, rewardSp1};
  CCLabelTTF* labels[2] = {m_rewardTTF0, m_rewardTTF1};
  const std::string all = kRewardText;
  std::size_t start = 0;
  // For "100010:2,100011:2" the first pass takes "100010:2", giving id "100010", count "2", frame
  // "100010.png" and label "X2"; the next pass starts after the comma.
  for (int i = 0; i < 2 && start < all.size(); ++i) {
    std::size_t end = all.find(',', start);
    if (end == std::string::npos) end = all.size();
    const std::string entry = all.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = entry.find(':');
    // An entry without a colon is skipped but still uses up its slot, leaving that sprite and
    // label unchanged.
    if (colon == std::string::npos) continue;
    const std::string id = entry.substr(0, colon);
    const std::string count = entry.substr(colon + 1);
    // Keyed by id, so a repeated id keeps one entry, and a second onActive overwrites the same
    // keys instead of adding rewards.
    m_rewards->setObject(CCString::create(count), id);
    if (sprites[i] != nullptr) {
      if (CCSpriteFrame* frame =
              TKTextureController::shared()->createSpriteFrameTryFromSheet((id + ".png").c_str())) {
        sprites[i]->setDisplayFrame(frame);
      }
    }
    if (labels[i] != nullptr) labels[i]->setString(("X" + count).c_str());
  }
}

bool RainBowHorseLayer2::isGameId(const std::string& text) {
  // "12345" passes; "", "12a" and an 11-digit string fail.
  return !text.empty() && text.size() <= 10 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

void RainBowHorseLayer2::say(const char* key, const ccColor3B& colour) {
  TKShowScrollingText::create(loc()->getRawText(key), CCPoint(0, 0), 3.0f, colour, 32);
}

void RainBowHorseLayer2::editBoxReturn(CCEditBox* editBox) {
  const char* text = editBox != nullptr ? editBox->getText() : nullptr;
  const bool valid = text != nullptr && isGameId(text);
  // A rejected id shows the red failure text and also disables OK.
  if (!valid) say("cdKeyRewardFail", ccc3(255, 0, 0));
  if (m_okBtn != nullptr) m_okBtn->setEnabled(valid);
}

void RainBowHorseLayer2::onokBtnClick(CCObject*, unsigned int) {
  const std::string text = m_editBox != nullptr && m_editBox->getText() != nullptr
                               ? m_editBox->getText()
                               : "";
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // Compared as decimal text, so an id with leading zeros does not match the player's own uid.
  if (me != nullptr && text == CommUtil::int2String(me->gameuid)) {
    say("inputFriendUidTip", ccc3(0, 0, 0));
    return;
  }
  if (!isGameId(text)) {  // changed since its return: digits only
    say("cdKeyRewardFail", ccc3(255, 0, 0));
    if (m_okBtn != nullptr) m_okBtn->setEnabled(false);
    return;
  }
  // Disabled before sending and not re-enabled by the reply, so further taps send nothing until
  // the next accepted return.
  if (m_okBtn != nullptr) m_okBtn->setEnabled(false);
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("BigPinwheel");
  command->add("action", "help");
  command->add("askgameuid", text);  // as typed, a text
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(RainBowHorseLayer2::sucCallBack), nullptr));
  command->doSend();
}

void RainBowHorseLayer2::sucCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* code = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("code")) : nullptr;
  if (code == nullptr) return;
  // Parsed as an integer; the "code" entry must be a CCString or the reply is ignored.
  const int value = code->intValue();
  if (value == kHelpRepaired) {
    say("Received", ccc3(0, 0, 0));
    return;
  }
  if (value == kHelpBusy) {
    say("rainbowHorseAct8", ccc3(0, 0, 0));
    return;
  }
  // Only the granted code pays: an unknown one gives nothing.
  if (value != kHelpGranted || code->m_sString != "0") return;
  // The check above also needs the text to be exactly "0", so a code written as "00" pays nothing.
  // With m_type 1 the asked-for-help flag is set here, which steers onCloseBtn to the give or
  // repair popup.
  if (m_type == 1) TKWinnowerController::shared()->setAskedForHelp(true);
  TKGameSession* s = session();
  if (s == nullptr) return;
  CCDictElement* element = nullptr;
  // One flight per entry in m_rewards, so with the two default rewards rewardBack, and with it
  // onCloseBtn, runs twice.
  CCDICT_FOREACH(m_rewards, element) {
    auto* count = dynamic_cast<CCString*>(element->getObject());
    if (count == nullptr) continue;
    CCDictionary* reward = s->createRewardDict(element->getStrKey(), count->intValue());
    reward->retain();  // held until its flight ends
    // The retained reward dictionary goes to rewardBack as its data pointer once its flight from
    // the windmill ends.
    BuildingUtil::buildingCollect(
        m_building, reward,
        TKHandOverCall::create(this, callfuncND_selector(RainBowHorseLayer2::rewardBack), reward),
        true, CCPoint(0, 0));
  }
}

// Credits through the windmill when there is one, otherwise through the session; with neither, it
// releases the reward itself so the retain from sucCallBack is balanced.
void RainBowHorseLayer2::rewardBack(CCNode* node, void* reward) {
  if (m_building != nullptr) {
    m_building->addValueForPlayer(node, reward);  // releases the reward
  } else if (TKGameSession* s = session()) {
    s->layerAddValueForPlayer(node, reward);
  } else if (reward != nullptr) {
    static_cast<CCDictionary*>(reward)->release();
  }
  // Closes after every flight, not after the last one.
  onCloseBtn();
}

void RainBowHorseLayer2::onCloseBtn(CCObject*, unsigned int) {
  close();
  // Only type 1 goes on to another popup; any other type just closes.
  if (m_type != 1) return;
  // (Both rewards' ends come here; the popup manager does not show the
  // popup that is already current a second time.)
  if (!TKWinnowerController::shared()->isAskedForHelp()) {
    showQueued(TKWFriendSelectUI::shared());
  } else if (TKUtilies::fbIsLogin()) {
    showQueued(TKWinnowerGivePopup::shared());
  } else if (TKWinnowerRepairPopup* repair = TKWinnowerRepairPopup::shared()) {
    repair->setType(0);
    showQueued(repair);
  }
}

}  // namespace TillKeep
