/*
 * Runs the growth-fund dialog as a lazily created singleton. onActive draws every row through
 * onLoadDatabase and switches the buy button and the propaganda text on the session's
 * growthFundBuyLevel. A claim tap marks the row claimed, credits the reward and appends
 * "Lv:<level>" to the session's growthFundGet before the request is sent. A FundClaim object keeps
 * the earlier claimed text so a refusal can undo both; on success it copies the server's claimed
 * text and points instead. Buying starts the payment, then AfterPaymentQuestion waits until the
 * local store's sheet is gone before asking the player, and its OK logs in again.
 */
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"

#include <cstdlib>
#include <regex>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Pay/TKPay.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/TKLocalStore.h"
#include "Support/Channel/TKStoreBridge.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
constexpr int kLootContainer = 2500;
const char* const kCashItem = "100020";

// Shorthands for the object manager's session and active player; either can be null, and every
// caller in this file checks before use.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// A row's string value by key; a null row, a missing key or a value that is not a CCString gives
// the empty string, which std::atoi turns into 0.
std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// Finds a row node by its tag in a column layer; null when the layer is unbound, no child has that
// tag or the child is not a T.
template <class T>
T* childOf(CCNode* layer, int tag) {
  return layer != nullptr ? dynamic_cast<T*>(layer->getChildByTag(tag)) : nullptr;
}

// Sets the normal-state title from a localization key; a null button is ignored.
void title(CCControlButton* button, const char* key) {
  if (button != nullptr) button->setTitleForState(CCString::create(text(key)), CCControlStateNormal);
}

// Gives the row's reward to the player (cash to the purse, another item to
// the package); a negative count takes it back.
void credit(const std::string& itemId, int count) {
  if (itemId == kCashItem) {
    if (TKPlayer* player = me()) player->updateCashAndCoin(-count, 0);
  } else if (TKGameSession* s = session()) {
    s->updatePackageItemCountById(itemId, count);
  }
}

// One claim sent: what it showed, taken back when the server refuses it.
class FundClaim : public CCObject {
 public:
  // Built once per claim and autoreleased at once, so it lives only while something retains it,
  // such as the callbacks it is handed to; it keeps what is needed to undo the claim.
  FundClaim(const std::string& itemId, int count, const std::string& claimedBefore)
      : m_itemId(itemId), m_count(count), m_claimedBefore(claimedBefore) {}

  void onPaid(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    TKGameSession* s = session();
    // Without reply data or a session nothing is applied, and the claim already drawn and credited
    // by onRewardClick stays as it is.
    if (data == nullptr || s == nullptr) return;
    // The server's claimed rows and cash over the dialog's reckoning.
    if (auto* fund = dynamic_cast<CCDictionary*>(data->objectForKey("GFActivity"))) {
      // The server's claimed text replaces the local one, which already holds the "Lv:" entry
      // appended by onRewardClick.
      if (fund->objectForKey("get") != nullptr) s->growthFundGet = fund->valueForKey("get")->getCString();
    }
    if (TKPlayer* player = me()) {
      if (data->objectForKey("points") != nullptr) {
        player->points = data->valueForKey("points")->intValue();
        player->updatePlayerData("points", 0);  // announces the figure
      }
    }
  }
  // Reverses onRewardClick: credits the negative count and puts back the claimed text saved before
  // the claim, so isClaimed no longer matches this level.
  void onRefused(CCObject*) {
    credit(m_itemId, -m_count);
    if (TKGameSession* s = session()) s->growthFundGet = m_claimedBefore;
    // The rows drawn again (also when the dialog is closed: its next
    // opening draws them anyway).
    TKGrowthFundLayer::shared()->onLoadDatabase();
  }

 private:
  std::string m_itemId;
  int m_count;
  std::string m_claimedBefore;
};

// Asks whether the payment went through once the local store's payment
// sheet is done: the sheet is a dialog of the game, and a question shown
// while it is up was lost behind it.
class AfterPaymentQuestion : public CCObject {
 public:
  // The question starts with one reference. When no store sheet is up it shows at once and is
  // released; otherwise a tick every 0.1 s polls the sheet, and the question's own reference is
  // dropped once the scheduler holds it.
  static void ask(CCObject* target, SEL_CallFunc paid) {
    auto* question = new AfterPaymentQuestion();
    question->m_target = target;
    question->m_paid = paid;
    if (!sheetUp()) {
      question->show();
      question->release();
      return;
    }
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(AfterPaymentQuestion::tick), question, 0.1f, false);
    question->release();  // the scheduler keeps it until it shows
  }

 private:
  // True only while the local store is the current store bridge and reports busy; any other bridge
  // counts as no sheet up.
  static bool sheetUp() {
    TKLocalStore* store = TKLocalStore::shared();
    return TKStoreBridge::current() == store && store->isBusy();
  }
  void tick(float) {
    if (sheetUp()) return;
    // The extra reference keeps this object alive across unscheduleSelector, which drops the
    // scheduler's hold, until show has run.
    retain();
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(AfterPaymentQuestion::tick), this);
    show();
    release();
  }
  // Fills the shared confirm dialog; only the OK action gets a callback, which calls m_paid on
  // m_target.
  void show() {
    TKConfirmLayer* question = TKConfirmLayer::shared();
    question->setInfo(text("支付完成后请根据支付情况点击"));
    question->setOkTextStr(text("支付成功"));
    question->setCancelTextStr(text("未完成支付"));
    question->setType("normal");
    question->setOkFunction(CCCallFunc::create(m_target, m_paid));
    TKPopupManager::shared()->showPopup(question, true, nullptr, nullptr, true);
  }
  CCObject* m_target = nullptr;
  SEL_CallFunc m_paid = nullptr;
};

}  // namespace

// Cleared by purgePopup and by the destructor, so the next shared() call builds a new dialog.
TKGrowthFundLayer* TKGrowthFundLayer::s_instance = nullptr;

TKGrowthFundLayer* TKGrowthFundLayer::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKGrowthFundLayer();
    s_instance->init();
  }
  return s_instance;
}

TKGrowthFundLayer::TKGrowthFundLayer() {
  setCCBFileName("growthFund.ccbi");
  setClassName("TKGrowthFundLayer");
}

// Releases the layout members retained by bindRetainedMember; m_building is not released here.
TKGrowthFundLayer::~TKGrowthFundLayer() {
  if (s_instance == this) s_instance = nullptr;
  CC_SAFE_RELEASE(titleText);
  CC_SAFE_RELEASE(textInfo);
  CC_SAFE_RELEASE(levelLayer);
  CC_SAFE_RELEASE(pointSprLayer);
  CC_SAFE_RELEASE(numLayer);
  CC_SAFE_RELEASE(rightLayer);
  CC_SAFE_RELEASE(btnLayer);
  CC_SAFE_RELEASE(emptyLayer);
  CC_SAFE_RELEASE(buybtn);
}

bool TKGrowthFundLayer::init() { return true; }

void TKGrowthFundLayer::initialize() {}

// Only the current singleton drops its reference; any other instance leaves the pointer and its
// own count alone.
void TKGrowthFundLayer::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKGrowthFundLayer::show(TKIsoEntity* entity) {
  setbuilding(entity);
  TKPopupManager::shared()->showPopup(this, true, nullptr, nullptr, true);
}

// Each known name retains its node into the matching member; any other target or name returns
// false.
bool TKGrowthFundLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "titleText") {
    bindRetainedMember(titleText, node);
  } else if (n == "textInfo") {
    bindRetainedMember(textInfo, node);
  } else if (n == "levelLayer") {
    bindRetainedMember(levelLayer, node);
  } else if (n == "pointSprLayer") {
    bindRetainedMember(pointSprLayer, node);
  } else if (n == "numLayer") {
    bindRetainedMember(numLayer, node);
  } else if (n == "rightLayer") {
    bindRetainedMember(rightLayer, node);
  } else if (n == "btnLayer") {
    bindRetainedMember(btnLayer, node);
  } else if (n == "emptyLayer") {
    bindRetainedMember(emptyLayer, node);
  } else if (n == "buybtn") {
    bindRetainedMember(buybtn, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKGrowthFundLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(TKGrowthFundLayer::onCloseBtn);
  if (n == "onRewardClick") return cccontrol_selector(TKGrowthFundLayer::onRewardClick);
  if (n == "onbuyClick") return cccontrol_selector(TKGrowthFundLayer::onbuyClick);
  return nullptr;
}

// Row i of every column layer carries tag i, so these getters use the row index directly as the
// child tag.
CCLabelTTF* TKGrowthFundLayer::getLevelLb(int i) { return childOf<CCLabelTTF>(levelLayer, i); }
CCLabelTTF* TKGrowthFundLayer::getNumLb(int i) { return childOf<CCLabelTTF>(numLayer, i); }
CCControlButton* TKGrowthFundLayer::getBtnEnabled(int i) {
  return childOf<CCControlButton>(btnLayer, i);
}
CCControlButton* TKGrowthFundLayer::getEmptyEnabled(int i) {
  return childOf<CCControlButton>(emptyLayer, i);
}
CCSprite* TKGrowthFundLayer::getRightSpr(int i) { return childOf<CCSprite>(rightLayer, i); }
CCSprite* TKGrowthFundLayer::getPointSpr(int i) { return childOf<CCSprite>(pointSprLayer, i); }

// Scans every "Lv:<digits>" in the claimed text and compares numbers, so "Lv:10Lv:2" claims 10 and
// 2 but not 1; a level text that is not numeric compares as 0.
bool TKGrowthFundLayer::isClaimed(const std::string& claimed, const std::string& level) {
  static const std::regex kClaim("Lv:([0-9]+)");
  for (std::sregex_iterator it(claimed.begin(), claimed.end(), kClaim), end; it != end; ++it) {
    if (std::atoi((*it)[1].str().c_str()) == std::atoi(level.c_str())) return true;
  }
  return false;
}

// Null for a missing session or list, any index outside the fund list, or an element that is not a
// dictionary.
CCDictionary* TKGrowthFundLayer::row(int i) {
  TKGameSession* s = session();
  if (s == nullptr || s->growthFundList == nullptr || i < 0 ||
      i >= static_cast<int>(s->growthFundList->count())) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(s->growthFundList->objectAtIndex(i));
}

// Rows are drawn before the texts. The buy button's visibility is set only when textInfo is bound,
// and its title depends on the store channel.
void TKGrowthFundLayer::onActive() {
  onLoadDatabase();
  if (titleText != nullptr) {
    titleText->setFontSize(30);
    UIUtil::fitLabelText(titleText, text("Fund_title"), false);
  }
  if (buybtn != nullptr) {
    std::string buy;
    if (SNSPlatform::shared()->isGoogleOrIosChannal()) {
      buy = text("Fund_buy");
    } else if (TKUtilies::getMetaDataValue("SNS_CHANNEL") == "tavi") {
      buy = "花费30个Tavi豆购买";
    } else {
      buy = "花费30元购买";
    }
    UIUtil::setButtonTitle(buybtn, buy.c_str(), 0.9f, 0.75f, false, true);
  }
  if (textInfo != nullptr) {
    textInfo->setFontSize(25);
    TKGameSession* s = session();
    if (s != nullptr && s->growthFundBuyLevel != 0) {
      UIUtil::fitlabelForHeight(textInfo, text("Fund_propaganda2"));
      if (buybtn != nullptr) buybtn->setVisible(false);
    } else {
      textInfo->setString(text("Fund_propaganda"));
      if (buybtn != nullptr) buybtn->setVisible(true);
    }
  }
}

// Hides and disables the claim button, disables the button beneath it and shows the check mark;
// the caller stops the icon's pulse.
void TKGrowthFundLayer::drawClaimed(int i) {
  if (CCControlButton* button = getBtnEnabled(i)) {
    title(button, "Received");
    button->setEnabled(false);
    button->setVisible(false);
  }
  if (CCControlButton* under = getEmptyEnabled(i)) under->setEnabled(false);
  if (CCSprite* check = getRightSpr(i)) check->setVisible(true);
}

// Each row is reset (actions stopped, icon enabled), then drawn in one of three states: claimed;
// bought and open, with the button shown and the icon pulsing only once the player's level reaches
// the row's; or not bought, with everything hidden and the icon greyed.
void TKGrowthFundLayer::onLoadDatabase() {
  TKGameSession* s = session();
  TKPlayer* player = me();
  if (s == nullptr || s->growthFundList == nullptr) return;
  const bool bought = s->growthFundBuyLevel != 0;
  for (int i = 0; i < static_cast<int>(s->growthFundList->count()); ++i) {
    CCDictionary* entry = row(i);
    const std::string level = field(entry, "level");
    if (CCLabelTTF* label = getLevelLb(i)) label->setString(("Lv:" + level).c_str());
    if (CCLabelTTF* label = getNumLb(i)) label->setString(("x" + field(entry, "itemCount")).c_str());
    CCControlButton* button = getBtnEnabled(i);
    CCControlButton* under = getEmptyEnabled(i);
    CCSprite* icon = getPointSpr(i);
    CCSprite* check = getRightSpr(i);
    if (icon != nullptr) {
      // Stopping actions first keeps a redraw from stacking a second pulse on the same icon.
      icon->stopAllActions();
      CommUtil::enableSprite(icon);
    }
    if (button != nullptr && bought) {
      if (isClaimed(s->growthFundGet, level)) {
        drawClaimed(i);
        continue;
      }
      if (check != nullptr) check->setVisible(false);
      title(button, "Fund_lingqu");
      // Example: a row of level 10 opens for a player at level 10 or above; at level 9 its button
      // stays hidden and its icon greyed.
      const bool reached = player != nullptr && player->level >= std::atoi(level.c_str());
      button->setEnabled(reached);
      button->setVisible(reached);
      if (under != nullptr) under->setEnabled(reached);
      if (icon != nullptr) {
        if (reached) {
          icon->runAction(CCRepeatForever::create(CCSequence::create(
              CCScaleTo::create(0.5f, 0.8f), CCScaleTo::create(0.5f, 0.6f), nullptr)));
        } else {
          CommUtil::disableSprite(icon);
        }
      }
      continue;
    }
    if (button != nullptr) {
      title(button, "Fund_lingqu");
      button->setEnabled(false);
      button->setVisible(false);
    }
    if (icon != nullptr) CommUtil::disableSprite(icon);
    if (under != nullptr) under->setEnabled(false);
    if (check != nullptr) check->setVisible(false);
  }
}

void TKGrowthFundLayer::onCloseBtn(CCObject*, unsigned int) { close(); }

// The sender's tag is the row index. The claim is drawn and credited before the request goes out,
// and the appended "Lv:" entry makes a repeated tap return early at the isClaimed test.
void TKGrowthFundLayer::onRewardClick(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  TKGameSession* s = session();
  if (node == nullptr || s == nullptr) return;
  const int i = node->getTag();
  CCDictionary* entry = row(i);
  if (entry == nullptr) return;
  const std::string level = field(entry, "level");
  const std::string itemId = field(entry, "itemId");
  const int count = std::atoi(field(entry, "itemCount").c_str());
  if (isClaimed(s->growthFundGet, level)) return;  // a second tap before the redraw
  drawClaimed(i);
  if (CCSprite* icon = getPointSpr(i)) icon->stopAllActions();
  // Saved before the append so FundClaim::onRefused can restore exactly the earlier claimed text.
  const std::string claimedBefore = s->growthFundGet;
  // The reward by its item: cash to the purse, any other item to the package.
  credit(itemId, count);
  s->growthFundGet += "Lv:" + level;

  const CCSize design = CCDirector::sharedDirector()->getWinSize();
  // Plays from the window's centre with the item's own image and the claimed count.
  UIUtil::playRewardAni(CCPoint(design.width / 2, design.height / 2), 1, 1.65f,
                        (itemId + ".png").c_str(), 0.5f, 1, "point", count,
                        std::atoi(itemId.c_str()), UIUtil::lootFlightEnd(std::atoi(itemId.c_str())),
                        kLootContainer);

  // One FundClaim serves both callbacks, so success and refusal share the saved item, count and
  // claimed text.
  auto* claim = new FundClaim(itemId, count, claimedBefore);
  claim->autorelease();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "GrownFundActivity");
  command->add("action", "getGrownAward");
  CCDictionary* params = CCDictionary::create();
  // The level goes to the server as an integer under "lv"; a level field that is not numeric sends
  // 0.
  params->setObject(CCInteger::create(std::atoi(level.c_str())), "lv");
  command->add("activityParams", params);
  command->setSuccessCallback(
      CCCallFuncO::create(claim, callfuncO_selector(FundClaim::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(claim, callfuncO_selector(FundClaim::onRefused), nullptr));
  command->doSend();
}

// Joins the device uid, the player's uid (0 without a player), the fixed "points:100" part and the
// current time with colons, e.g. "<device>:1234:points:100:<time>".
std::string TKGrowthFundLayer::orderText() {
  TKPlayer* player = me();
  return TKGlobalData::shared()->deviceUid + ":" +
         CommUtil::int2String(player != nullptr ? player->gameuid : 0) + ":points:100:" +
         CommUtil::int2String(CommUtil::getCurrentTime());
}

// The question is raised right after the purchase call, deferred only while the local store's
// sheet is up.
void TKGrowthFundLayer::onbuyClick(CCObject*, unsigned int) {
  const std::string order = orderText();
  TKPay::purchase("cash_6", "30", "新手成长基金", 1, order.c_str());
  AfterPaymentQuestion::ask(this, callfunc_selector(TKGrowthFundLayer::resetgame));
}

void TKGrowthFundLayer::resetgame() { TKGameController::shared()->relogin(true); }

}  // namespace TillKeep
