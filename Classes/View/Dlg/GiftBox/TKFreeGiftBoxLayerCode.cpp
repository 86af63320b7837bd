// The gift box's reward-code page: the code's form is checked, the code
// sent upper-cased; the server's answer credits the rewards, shows them in
// a panel of up to four slots (none for a single reward) and flies them.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Same container tag as the sign-in tab's flights; rewardDone removes flown icons from it.
constexpr int kLootContainer = 2500;
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
// Channel test that decides whether the entry is locked after a send and which text set the page
// uses.
bool googleOrIos() { return SNSPlatform::shared()->isGoogleOrIosChannal(); }

// Empty input yields no parts rather than one empty part, so an empty reward string gives zero
// entries.
std::vector<std::string> split(const std::string& textIn, const char* separator) {
  std::vector<std::string> parts;
  if (!textIn.empty()) CommUtil::splitStr(textIn, separator, parts);
  return parts;
}

void showFloating(const char* key, const ccColor3B& colour) {
  TKShowScrollingText::create(text(key), CCPoint(0, 0), 3, colour, 32);
}
}  // namespace

// Needs one ASCII letter or digit and a length over 10; with the edit box capped at 11 characters,
// only codes of exactly 11 characters can pass.
bool TKFreeGiftBoxLayer::codeFormOk(const std::string& code) {
  bool alphanumeric = false;
  for (unsigned char c : code) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      alphanumeric = true;
      break;
    }
  }
  return alphanumeric && code.size() > 10;
}

// Looked up by tag on every call, because initialize replaces the edit box.
CCEditBox* TKFreeGiftBoxLayer::getEditBox() {
  return cdKeyLayer != nullptr ? dynamic_cast<CCEditBox*>(cdKeyLayer->getChildByTag(kEditBoxTag))
                               : nullptr;
}

void TKFreeGiftBoxLayer::initialize() {
  if (cdKeyConfirmTTF != nullptr) UIUtil::fitLabelText(cdKeyConfirmTTF, text("ok"), false);
  if (addConcernTradeTTF != nullptr) {
    UIUtil::fitLabelText(addConcernTradeTTF, text("Attention1"), false);
  }
  if (CashNumTTF != nullptr) UIUtil::fitLabelText(CashNumTTF, text("concerntrate"), false);
  if (cdKeyLayer != nullptr) {
    // Removing any earlier edit box first leaves exactly one after a reload.
    cdKeyLayer->removeChildByTag(kEditBoxTag, true);
    CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite("empty.png");
    if (background != nullptr) background->setAnchorPoint(CCPoint(0.5f, 0.5f));
    CCEditBox* edit = CCEditBox::create(CCSize(370, 65), background, nullptr, nullptr);
    if (edit != nullptr) {
      edit->setFontSize(15);
      edit->setPlaceHolder(text("cdKeyInput"));
      edit->setFontName("CCBackBeatRegular.ttf");
      edit->setMaxLength(11);
      edit->setFontColor(ccc3(92, 64, 23));
      if (m_editBgSp != nullptr) edit->setPosition(m_editBgSp->getPosition());
      edit->setTag(kEditBoxTag);
      edit->setReturnType(kKeyboardReturnTypeDone);
      edit->setDelegate(this);
      cdKeyLayer->addChild(edit);
    }
  }
  // Unbound slots are skipped, so positions in these arrays can differ from the cdrewardImg
  // indices when a slot is missing.
  m_slotIcons->removeAllObjects();
  m_slotLabels->removeAllObjects();
  for (int i = 0; i < 4; ++i) {
    if (cdrewardImg[i] != nullptr) m_slotIcons->addObject(cdrewardImg[i]);
    if (cdrewardTF[i] != nullptr) m_slotLabels->addObject(cdrewardTF[i]);
  }
}

void TKFreeGiftBoxLayer::applyChannelTexts() {
  // Google and iOS channels keep the localized texts; other channels hide the OK button and cash
  // label and get fixed texts.
  if (googleOrIos()) return;
  if (okBtn != nullptr) okBtn->setVisible(false);
  if (addConcernTradeTTF != nullptr) {
    UIUtil::fitLabelText(addConcernTradeTTF, "输入激活码领好礼！", false);
  }
  if (m_attentioncn2TTF != nullptr) {
    UIUtil::fitLabelText(m_attentioncn2TTF,
                         "在下方的输入框输入激活码后，点击确定按钮，奖励会发放到您的账户中哦！",
                         false);
  }
  if (CashNumTTF != nullptr) CashNumTTF->setVisible(false);
}

void TKFreeGiftBoxLayer::showCodeFailure() { showFloating("cdKeyRewardFail", ccc3(255, 0, 0)); }

void TKFreeGiftBoxLayer::unlockCodeEntry() {
  // A paid code leaves the field and OK locked; the page shown again (the
  // box opened again, or its code tab chosen again) takes the next code.
  if (cdKeyConfirmBtn != nullptr) cdKeyConfirmBtn->setEnabled(true);
  if (CCEditBox* edit = getEditBox()) edit->setEnabled(true);
}

void TKFreeGiftBoxLayer::onCdKeyConfirmBtn(CCObject*, unsigned int) {
  CCEditBox* edit = getEditBox();
  // A missing edit box or null text reads as an empty code, which fails the form check.
  const char* typed = edit != nullptr ? edit->getText() : nullptr;
  std::string code = typed != nullptr ? typed : "";
  if (!codeFormOk(code)) {
    showCodeFailure();
    return;
  }
  // Upper-casing follows the check, so lower-case input is accepted and sent upper-cased.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("reward/GetCDKeyRewardCmd");
  command->add("reward_key", code);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKFreeGiftBoxLayer::sucCallBack), nullptr));
  command->doSend();
  // Only Google and iOS channels lock confirm while the request is out; sucCallBack unlocks it
  // again on a refusal.
  if (googleOrIos() && cdKeyConfirmBtn != nullptr) cdKeyConfirmBtn->setEnabled(false);
}

void TKFreeGiftBoxLayer::sucCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* inner = reply != nullptr ? reply->getResultData() : nullptr;
  if (inner == nullptr) return;
  // Any code value other than 1 counts as a refusal.
  if (inner->valueForKey("code")->intValue() != 1) {
    showCodeFailure();
    // The confirm button was disabled while the code was on its way: a
    // refused code lets the player type another.
    if (cdKeyConfirmBtn != nullptr) cdKeyConfirmBtn->setEnabled(true);
    return;
  }
  // Rewards are credited and shown before the server's totals are applied below.
  rewardAction(inner->valueForKey("rewards")->getCString());
  // The server's cash and coins over the dialog's sums.
  if (TKPlayer* player = me()) {
    if (inner->objectForKey("points") != nullptr) {
      player->points = inner->valueForKey("points")->intValue();
      player->updatePlayerData("points", 0);
    }
    if (inner->objectForKey("coin") != nullptr) {
      player->coin = inner->valueForKey("coin")->intValue();
      player->updatePlayerData("coin", 0);
    }
  }
}

void TKFreeGiftBoxLayer::rewardAction(std::string rewards) {
  // On Google or iOS the field stays locked after a success until unlockCodeEntry runs.
  if (googleOrIos()) {
    if (CCEditBox* edit = getEditBox()) edit->setEnabled(false);
  }
  m_storedRewards = rewards;
  const std::vector<std::string> entries = split(rewards, ",");
  // A single reward skips the panel: it is credited, then flown at once through
  // _rewardBtnClickHandler, which also posts the share; "points:50" credits and flies 50 points.
  if (entries.size() == 1) {
    _addRewardItem(entries[0]);
    _rewardBtnClickHandler();
    return;
  }
  _showRewardPanel();
  _populateRewardPanel(rewards);
  // With several entries, or none, the panel is shown and filled from the same string, then every
  // entry is credited, including any past the fourth, which get no slot.
  for (const std::string& entry : entries) _addRewardItem(entry);
}

void TKFreeGiftBoxLayer::_addRewardItem(std::string entry, int sign) {
  const std::vector<std::string> parts = split(entry, ":");
  if (parts.size() < 2) return;
  const std::string& name = parts[0];
  // sign scales the count so that -1 reverses an entry: "coins:30" with sign 1 passes 0 and -30 to
  // updateCashAndCoin.
  const int count = std::atoi(parts[1].c_str()) * sign;
  TKPlayer* player = me();
  if (name == "points" || name == "100020") {
    if (player != nullptr) player->updateCashAndCoin(-count, 0);
    return;
  }
  if (name == "coins" || name == "100021") {
    if (player != nullptr) player->updateCashAndCoin(0, -count);
    return;
  }
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(name);
  if (row == nullptr) return;
  auto* itemRow = dynamic_cast<TKItemDefault*>(row);
  auto* buildingRow = dynamic_cast<TKBuildingDefault*>(row);
  // Ticket and gear items never take the decoration path; the type comes from the item row, else
  // from the building row.
  const bool goods = itemRow != nullptr && (itemRow->data_type == "ticket" || itemRow->data_type == "gear");
  const std::string type = itemRow != nullptr ? itemRow->type : buildingRow != nullptr ? buildingRow->type : "";
  if (!goods && type == "decoration") {
    // recoverDecoration runs only for a positive sign, while the shop is refreshed in both cases.
    if (player != nullptr && sign > 0) player->recoverDecoration(std::atoi(name.c_str()), 0);
    ShopUI::shared()->refreshItemData();
    return;
  }
  // Any other name found in the database changes the package count by the signed count; unknown
  // names returned above.
  if (TKGameSession* s = session()) s->updatePackageItemCountById(name, count);
}

void TKFreeGiftBoxLayer::_showRewardPanel() {
  if (cdrewardLayer != nullptr) cdrewardLayer->setVisible(true);
  if (signInLayer != nullptr) signInLayer->setVisible(false);
  if (cdKeyLayer != nullptr) cdKeyLayer->setVisible(true);
  _setCDKeyLayerVisible(false);
}

void TKFreeGiftBoxLayer::_populateRewardPanel(std::string rewards) {
  if (cdrewardTitleTF != nullptr) cdrewardTitleTF->setString(text("cdkeyRewardTitle"));
  if (cdrewardBtnTF != nullptr) cdrewardBtnTF->setString(text("cdkeydlg1"));
  // Every slot is reset hidden and spaced 150 apart before filling, so slots left from an earlier
  // code never show.
  for (int i = 0; i < 4; ++i) {
    if (cdrewardImg[i] != nullptr) {
      cdrewardImg[i]->setVisible(false);
      cdrewardImg[i]->setPositionX(90.0f + 150.0f * i);
    }
    if (cdrewardTF[i] != nullptr) {
      cdrewardTF[i]->setVisible(false);
      cdrewardTF[i]->setPositionX(120.0f + 150.0f * i);
    }
  }
  const std::vector<std::string> entries = split(rewards, ",");
  // Only the first four entries get slots; an entry without a count leaves its slot hidden.
  for (size_t i = 0; i < entries.size() && i < 4; ++i) {
    const std::vector<std::string> parts = split(entries[i], ":");
    if (parts.size() < 2) continue;
    if (CCSprite* icon = cdrewardImg[i]) {
      // Cash and coins are named by word in a code's rewards; their icons
      // are those of their items.
      const std::string iconName = parts[0] == "points"  ? std::string("100020")
                                   : parts[0] == "coins" ? std::string("100021")
                                                         : parts[0];
      if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
              (iconName + ".png").c_str())) {
        icon->setDisplayFrame(frame);
      }
      icon->setScale(0.6f);
      icon->setVisible(true);
    }
    if (CCLabelTTF* label = cdrewardTF[i]) {
      // An entry "5001:3" labels its slot "X 3".
      label->setString(("X " + parts[1]).c_str());
      label->setVisible(true);
    }
  }
  _adjustRewardPosition(static_cast<int>(entries.size()));
}

void TKFreeGiftBoxLayer::_adjustRewardPosition(int count) {
  // Row n-1 holds the icon x positions for n rewards, and labels sit 30 to the right: two rewards
  // put icons at 210 and 410 and labels at 240 and 440.
  static const float kIcons[4][4] = {
      {330, 0, 0, 0}, {210, 410, 0, 0}, {130, 320, 510, 0}, {90, 240, 390, 540}};
  if (count < 1) return;
  // More than four entries are laid out as four.
  const int n = count > 4 ? 4 : count;
  for (int i = 0; i < n; ++i) {
    if (cdrewardImg[i] != nullptr) cdrewardImg[i]->setPositionX(kIcons[n - 1][i]);
    if (cdrewardTF[i] != nullptr) cdrewardTF[i]->setPositionX(kIcons[n - 1][i] + 30);
  }
}

void TKFreeGiftBoxLayer::_rewardBtnClickHandler(CCObject*, unsigned int) {
  TKStaticData* settings = TKStaticData::shared();
  // Each claim posts the share story and the notice, whether the panel button was tapped or
  // rewardAction called this directly.
  TKUtilies::fbPublishStory(text("gameName"), text("IDFeedTitle"), text("cdkeydlg2"),
                            settings->stringFromKey("google_play_link"),
                            settings->stringFromKey("feed_trade_pic"), "TKFansActivity");
  showFloating("shareSend", ccc3(0, 0, 0));
  // Flies from m_storedRewards, which is cleared at the end, so a second call flies nothing.
  const std::vector<std::string> entries = split(m_storedRewards, ",");
  for (size_t i = 0; i < entries.size() && i < 4; ++i) {
    const std::vector<std::string> parts = split(entries[i], ":");
    if (parts.size() < 2) continue;
    _playRewardItemAction(parts[0], std::atoi(parts[1].c_str()), static_cast<int>(i));
  }
  if (cdrewardLayer != nullptr) cdrewardLayer->setVisible(false);
  _setCDKeyLayerVisible(true);
  m_storedRewards.clear();
}

void TKFreeGiftBoxLayer::_playRewardItemAction(std::string name, int count, int slot) {
  const bool cash = name == "points" || name == "100020";
  const bool coins = name == "coins" || name == "100021";
  const char* target = cash ? "point" : coins ? "coin" : "storage";
  // Cash and coins named by word use id 0 for the flight tag.
  const int tag = UIUtil::flightTag(
      name == "points" || name == "coins" ? 0 : std::atoi(name.c_str()), count);
  // Starts at y 530.8 and the slot icon's x plus 300 in the dialog's space, then converts to world
  // space: slot 0 at x 90 starts at (390, 530.8).
  CCPoint start(0, 530.8f);
  if (slot >= 0 && slot < 4 && cdrewardImg[slot] != nullptr) {
    start.x = cdrewardImg[slot]->getPositionX() + 300;
  }
  if (CCNode* root = getDisplyObject()) start = root->convertToWorldSpace(start);
  void* carried = reinterpret_cast<void*>(static_cast<intptr_t>(tag));
  UIUtil::playRewardAni(start, 1, 1.65f, (name + ".png").c_str(), 0.5f, 1, target, count, tag,
                        CCCallFuncND::create(
                            this, callfuncND_selector(TKFreeGiftBoxLayer::rewardDone), carried),
                        kLootContainer);
  // The slot is hidden once its icon is in flight.
  if (slot >= 0 && slot < 4) {
    if (cdrewardImg[slot] != nullptr) cdrewardImg[slot]->setVisible(false);
    if (cdrewardTF[slot] != nullptr) cdrewardTF[slot]->setVisible(false);
  }
}

void TKFreeGiftBoxLayer::rewardDone(CCNode*, void* data) {
  // The flown icon's tag travels in the pointer itself: nothing to free
  // when a flight never ends.
  if (CCNode* loot = UIUtil::getContainerByTag(kLootContainer)) {
    loot->removeChildByTag(static_cast<int>(reinterpret_cast<intptr_t>(data)), true);
  }
}

void TKFreeGiftBoxLayer::_setCDKeyLayerVisible(bool visible) {
  // Shows or hides the whole entry form and in both cases clears the typed text and resets the
  // placeholder.
  CCEditBox* edit = getEditBox();
  for (CCNode* node : std::vector<CCNode*>{edit, okBtn, cdKeyConfirmBtn, cdKeyConfirmTTF,
                                           CashNumTTF, addConcernTradeTTF, m_iconImg,
                                           m_attentioncn2TTF}) {
    if (node != nullptr) node->setVisible(visible);
  }
  if (edit != nullptr) {
    edit->setText("");
    edit->setPlaceHolder("CDKEY");
  }
  // Off Google and iOS, the OK button and cash label stay hidden even when the form is shown.
  if (!googleOrIos()) {
    if (okBtn != nullptr) okBtn->setVisible(false);
    if (CashNumTTF != nullptr) CashNumTTF->setVisible(false);
  }
}

}  // namespace TillKeep
