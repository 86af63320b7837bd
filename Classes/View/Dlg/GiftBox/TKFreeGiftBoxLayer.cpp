/*
 * Runs the gift box dialog's sign-in tab around one shared instance, which shared() makes on
 * demand and purgePopup releases. CCB members are bound and retained by name, and the destructor
 * releases them. onActive picks the tab, draws the tab icons, shows the matching layer and builds
 * the week rows from the session's sign-in record for a TKDailySignInCell table. Sign-in lists are
 * comma-joined day strings read and edited by dayList, addDay, removeDay and dateIamgeState.
 * onReceiveBtn claims the monthly award at once, sends the command and attaches an undo that
 * reverses those steps if the server refuses.
 */
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/GiftBox/TKDailySignInCell.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKTabLook.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Tag of the container that holds flying reward icons; harvestBack looks up the same tag to remove
// an icon once its flight ends.
constexpr int kLootContainer = 2500;
// Child tags of the icons placed on the tab buttons, used by addTabBtnPic to find and replace
// them.
constexpr int kSignInTabIconTag = 205;
constexpr int kCodeTabIconTag = 206;
const char* const kFanPage = "https://www.facebook.com/tillkeepfarm";
// Localization keys indexed by month minus one in onload; only months 1 to 12 ever index it.
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
// Null when there is no session, so every caller checks the record before use.
TKUserSignIn* record() {
  TKGameSession* s = session();
  return s != nullptr ? s->getUserSigninData() : nullptr;
}

}  // namespace

// Set only by shared() and cleared by purgePopup or the destructor, so the next shared() call
// after a purge builds a fresh dialog.
TKFreeGiftBoxLayer* TKFreeGiftBoxLayer::s_instance = nullptr;

TKFreeGiftBoxLayer* TKFreeGiftBoxLayer::shared() {
  if (s_instance == nullptr) s_instance = new TKFreeGiftBoxLayer();
  return s_instance;
}

bool TKFreeGiftBoxLayer::exists() { return s_instance != nullptr; }

TKFreeGiftBoxLayer::TKFreeGiftBoxLayer() {
  setCCBFileName("freeGiftBoxLayer.ccbi");
  setClassName("TKFreeGiftBoxLayer");
  setPopupTag(2451);
  setCellOpacity(false);
  m_currentTab = kSignInTab;
  // Retained arrays of the code page's reward slot nodes, refilled by initialize and released in
  // the destructor.
  m_slotIcons = CCArray::create();
  m_slotIcons->retain();
  m_slotLabels = CCArray::create();
  m_slotLabels->retain();
}

TKFreeGiftBoxLayer::~TKFreeGiftBoxLayer() {
  // Clears s_instance only when it still points here, so a newer instance made after a purge is
  // not forgotten.
  if (s_instance == this) s_instance = nullptr;
  // Releases every node bound through bindRetainedMember; CC_SAFE_RELEASE skips members the CCB
  // file never bound.
  for (CCNode* node : std::vector<CCNode*>{
           monthLb, forgetinfoLb, signInLayer, itemCellLayer, receivebtn, m_closeBtn, m_tabBtn2,
           m_tabBtn3, cdKeyLayer, cdKeyConfirmTTF, addConcernTradeTTF, CashNumTTF,
           cdKeyConfirmBtn, okBtn, m_iconImg, m_attentioncn2TTF, m_editBgSp, cdrewardLayer,
           cdrewardTitleTF, cdrewardBtn, cdrewardBtnTF}) {
    CC_SAFE_RELEASE(node);
  }
  for (int i = 0; i < 4; ++i) {
    CC_SAFE_RELEASE(cdrewardImg[i]);
    CC_SAFE_RELEASE(cdrewardTF[i]);
  }
  CC_SAFE_RELEASE(m_list);
  CC_SAFE_RELEASE(m_rows);
  CC_SAFE_RELEASE(m_slotIcons);
  CC_SAFE_RELEASE(m_slotLabels);
}

// Detaches the singleton before release, so the destructor finds s_instance already cleared; a
// second call or a call on a non-shared instance does nothing.
void TKFreeGiftBoxLayer::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKFreeGiftBoxLayer::close() { TKPopup::close(); }

bool TKFreeGiftBoxLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  // Returning false for other targets or a null name lets the CCB reader try elsewhere.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
// Each expansion compares the name with the member's own spelling and binds that member, retaining
// the node, then stops the search.
#define TK_BIND(name)              \
  if (n == #name) {                \
    bindRetainedMember(name, node); \
    return true;                   \
  }
  TK_BIND(monthLb)
  TK_BIND(forgetinfoLb)
  TK_BIND(signInLayer)
  TK_BIND(itemCellLayer)
  TK_BIND(receivebtn)
  TK_BIND(m_closeBtn)
  TK_BIND(m_tabBtn2)
  TK_BIND(m_tabBtn3)
  TK_BIND(cdKeyLayer)
  TK_BIND(cdKeyConfirmTTF)
  TK_BIND(addConcernTradeTTF)
  TK_BIND(CashNumTTF)
  TK_BIND(cdKeyConfirmBtn)
  TK_BIND(okBtn)
  TK_BIND(m_iconImg)
  TK_BIND(m_attentioncn2TTF)
  TK_BIND(m_editBgSp)
  TK_BIND(cdrewardLayer)
  TK_BIND(cdrewardTitleTF)
  TK_BIND(cdrewardBtn)
  TK_BIND(cdrewardBtnTF)
#undef TK_BIND
  for (int i = 0; i < 4; ++i) {
    // Indexed members are numbered from 1 in the CCB file: cdrewardImg3 goes to cdrewardImg[2].
    if (n == "cdrewardImg" + std::to_string(i + 1)) {
      bindRetainedMember(cdrewardImg[i], node);
      return true;
    }
    if (n == "cdrewardTF" + std::to_string(i + 1)) {
      bindRetainedMember(cdrewardTF[i], node);
      return true;
    }
  }
  return false;
}

SEL_CCControlHandler TKFreeGiftBoxLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(TKFreeGiftBoxLayer::onCloseBtn);
  if (n == "onTabBtn") return cccontrol_selector(TKFreeGiftBoxLayer::onTabBtn);
  if (n == "onaskBtn") return cccontrol_selector(TKFreeGiftBoxLayer::onaskBtn);
  if (n == "onsendBtn") return cccontrol_selector(TKFreeGiftBoxLayer::onsendBtn);
  // Two CCB names differ from their handlers: onReceiveClick maps to onReceiveBtn, and
  // onrewardBtnClick to _rewardBtnClickHandler.
  if (n == "onReceiveClick") return cccontrol_selector(TKFreeGiftBoxLayer::onReceiveBtn);
  if (n == "onCdKeyConfirmBtn") return cccontrol_selector(TKFreeGiftBoxLayer::onCdKeyConfirmBtn);
  if (n == "onConClick") return cccontrol_selector(TKFreeGiftBoxLayer::onConClick);
  if (n == "onrewardBtnClick") {
    return cccontrol_selector(TKFreeGiftBoxLayer::_rewardBtnClickHandler);
  }
  return nullptr;
}

// -- days and lists -------------------------------------------------------------

std::vector<std::string> TKFreeGiftBoxLayer::dayList(const std::string& list) {
  std::vector<std::string> days;
  // "null" counts as empty, so an unset server field gives no days rather than one entry reading
  // 0.
  if (list.empty() || list == "null") return days;
  CommUtil::splitStr(list, ",", days);
  return days;
}

bool TKFreeGiftBoxLayer::dateIamgeState(const std::vector<std::string>& list, int day) {
  for (const std::string& entry : list) {
    // Compares by atoi, so "07" matches 7 and a non-number reads as 0.
    if (std::atoi(entry.c_str()) == day) return true;
  }
  return false;
}

std::string TKFreeGiftBoxLayer::addDay(const std::string& list, int day) {
  // No duplicate check: addDay("3,7", 9) gives "3,7,9", addDay("null", 4) gives "4", and
  // addDay("3", 3) gives "3,3".
  if (list.empty() || list == "null") return std::to_string(day);
  return list + "," + std::to_string(day);
}

std::string TKFreeGiftBoxLayer::removeDay(const std::string& list, int day) {
  std::vector<std::string> days = dayList(list);
  // Walks backwards so only the last match goes: removeDay("3,7,3", 3) gives "3,7".
  for (size_t i = days.size(); i-- > 0;) {
    if (std::atoi(days[i].c_str()) == day) {
      days.erase(days.begin() + static_cast<long>(i));
      break;
    }
  }
  std::string out;
  // Rejoins with commas; removing the only day yields "" rather than "null".
  for (const std::string& d : days) out += (out.empty() ? "" : ",") + d;
  return out;
}

void TKFreeGiftBoxLayer::creditItem(const std::string& itemId, int count) {
  TKPlayer* player = me();
  // The ids 100020 and 100021 are handled like the words points and coins and go to
  // updateCashAndCoin with the count negated; every other id changes the session's package count
  // by count.
  if (itemId == "100020" || itemId == "points") {
    if (player != nullptr) player->updateCashAndCoin(-count, 0);
  } else if (itemId == "100021" || itemId == "coins") {
    if (player != nullptr) player->updateCashAndCoin(0, -count);
  } else if (TKGameSession* s = session()) {
    s->updatePackageItemCountById(itemId, count);
  }
}

void TKFreeGiftBoxLayer::flyReward(const std::string& itemId, int count, const char* target,
                                   CCObject* owner, SEL_CallFuncND done) {
  // The flight starts at the centre of the design resolution, e.g. (480, 320) for a 960 by 640
  // design.
  const CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  const int id = std::atoi(itemId.c_str());
  // The numeric item id rides in the callback's data pointer; harvestBack casts it back to an int
  // tag.
  void* tag = reinterpret_cast<void*>(static_cast<intptr_t>(id));
  CCCallFuncND* callback = nullptr;
  // Without both an owner and a selector, UIUtil supplies its own end-of-flight callback for the
  // id.
  if (owner != nullptr && done != nullptr) {
    callback = CCCallFuncND::create(owner, done, tag);
  } else {
    callback = UIUtil::lootFlightEnd(id);
  }
  UIUtil::playRewardAni(CCPoint(design.width * 0.5f, design.height * 0.5f), 1, 1.65f,
                        (itemId + ".png").c_str(), 0.5f, 1, target, count, id, callback,
                        kLootContainer);
}

void TKFreeGiftBoxLayer::takeSignInReply(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr) return;
  if (TKPlayer* player = me()) {
    // Only fields present in the reply overwrite the player's values; updatePlayerData is then
    // called with a delta of 0.
    if (data->objectForKey("points") != nullptr) {
      player->points = data->valueForKey("points")->intValue();
      player->updatePlayerData("points", 0);
    }
    if (data->objectForKey("coin") != nullptr) {
      player->coin = data->valueForKey("coin")->intValue();
      player->updatePlayerData("coin", 0);
    }
  }
  auto* server = dynamic_cast<CCDictionary*>(data->objectForKey("SignInActivity"));
  TKUserSignIn* rec = record();
  if (server == nullptr || rec == nullptr) return;
  // The server's strings replace the record's lists wholesale, overriding any change onReceiveBtn
  // made in advance.
  rec->signList = server->valueForKey("sign_list")->getCString();
  rec->remedyList = server->valueForKey("remedy_list")->getCString();
  rec->awardGet = server->valueForKey("award_get")->getCString();
}

// -- showing ---------------------------------------------------------------------

void TKFreeGiftBoxLayer::onActive() {
  if (cdKeyConfirmBtn != nullptr) cdKeyConfirmBtn->setTouchPriority(-200);
  TKUserSignIn* rec = record();
  TKPlayer* player = me();
  TKGameSession* s = session();
  // Today is nowDate read as a day number and looked up in signList.
  const bool signedToday =
      rec != nullptr && dateIamgeState(dayList(rec->signList), std::atoi(rec->nowDate.c_str()));
  // If today is unsigned and no gift can be taken, the calendar opens; a player above level 7
  // keeps the last tab unless the session asks to reopen the calendar; otherwise the calendar
  // opens and that request is cleared.
  if (!signedToday && !TKGiftController::shared()->canGetGift()) {
    m_currentTab = kSignInTab;
  } else if (player != nullptr && player->level > 7 && s != nullptr && !s->reopenSignInTab) {
    // the tab last used stays
  } else {
    m_currentTab = kSignInTab;
    if (s != nullptr) s->reopenSignInTab = false;
  }
  // A getIsOpenInGui value of 0 forces the code tab, and setting it to 1 makes that override
  // happen once.
  if (TKStaticData::shared()->getIsOpenInGui() == 0) {
    m_currentTab = kCodeTab;
    TKStaticData::shared()->setIsOpenInGui(1);
  }
  // Tags carry the tab ids so updateTabBtn and onTabBtn can compare a button with m_currentTab.
  if (m_tabBtn2 != nullptr) m_tabBtn2->setTag(kSignInTab);
  if (m_tabBtn3 != nullptr) m_tabBtn3->setTag(kCodeTab);
  addTabBtnPic();
  updateTabBtn();
  showinstate();
  if (Gui* gui = Gui::shared()) gui->changeCharmBar();
  // updateItemList must run before itemListCell, which sizes the table from the m_rows just
  // stored.
  updateItemList();
  itemListCell();
  onload();
  applyChannelTexts();
}

void TKFreeGiftBoxLayer::onReloadCCB() {
  // Dropping the table makes itemListCell build a new one inside the reloaded itemCellLayer;
  // initialize rebuilds the edit box and slot arrays.
  CC_SAFE_RELEASE_NULL(m_list);
  if (itemCellLayer != nullptr) itemCellLayer->removeAllChildrenWithCleanup(true);
  initialize();
}

void TKFreeGiftBoxLayer::updateTabBtn() {
  for (CCControlButton* button : {m_tabBtn2, m_tabBtn3}) {
    // Only the button whose tag equals m_currentTab gets the selected look.
    if (button != nullptr) setTabLook(button, button->getTag() == m_currentTab, true);
  }
}

void TKFreeGiftBoxLayer::addTabBtnPic() {
  const struct {
    CCControlButton* button;
    const char* image;
    int tag;
  } icons[] = {{m_tabBtn2, "monthImage.png", kSignInTabIconTag},
               {m_tabBtn3, "cdKeyIcon.png", kCodeTabIconTag}};
  for (const auto& icon : icons) {
    if (icon.button == nullptr) continue;
    // Removing the old icon first keeps a single icon per button across repeated activations.
    icon.button->removeChildByTag(icon.tag, true);
    CCSprite* sprite = CommUtil::imageToSprite(icon.image, false);
    if (sprite == nullptr) continue;
    const CCSize size = icon.button->getContentSize();
    sprite->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
    sprite->setScale(0.8f);
    icon.button->addChild(sprite, 200, icon.tag);
  }
}

void TKFreeGiftBoxLayer::showinstate() {
  // Both code layers start hidden, so only the chosen tab's layer shows; any other tab value shows
  // a level-8 notice below level 8, or else hides the calendar.
  if (cdKeyLayer != nullptr) cdKeyLayer->setVisible(false);
  if (cdrewardLayer != nullptr) cdrewardLayer->setVisible(false);
  if (m_currentTab == kCodeTab) {
    if (signInLayer != nullptr) signInLayer->setVisible(false);
    if (cdKeyLayer != nullptr) cdKeyLayer->setVisible(true);
    unlockCodeEntry();
  } else if (m_currentTab == kSignInTab) {
    if (signInLayer != nullptr) signInLayer->setVisible(true);
  } else if (me() != nullptr && me()->level < 8) {
    TKShowScrollingText::create(TKLocalization::sharedLocalization()->getTextEx("openLevel", "8"),
                                CCPoint(0, 0), 3, ccc3(0, 0, 0), 32);
  } else if (signInLayer != nullptr) {
    signInLayer->setVisible(false);
  }
}

void TKFreeGiftBoxLayer::onTabBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  // Restarting from scale 1 keeps rapid taps from compounding the bounce.
  button->stopAllActions();
  button->setScale(1.0f);
  button->runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.2f), CCScaleTo::create(0.1f, 1.0f),
                                       CCScaleTo::create(0.05f, 1.1f),
                                       CCScaleTo::create(0.05f, 1.0f), nullptr));
  // Tapping the tab already shown only bounces the button and redraws nothing.
  if (button->getTag() == m_currentTab) return;
  m_currentTab = button->getTag();
  updateTabBtn();
  showinstate();
}

void TKFreeGiftBoxLayer::updateItemList() {
  CCArray* rows = CCArray::create();
  TKUserSignIn* rec = record();
  CommUtil::convertDict1Arr(rec != nullptr ? dynamic_cast<CCDictionary*>(rec->awardDef) : nullptr,
                            7, rows);
  // A missing record or award table gives an empty array; holdRetained swaps it in for the old
  // m_rows.
  holdRetained(m_rows, rows);
}

CCArray* TKFreeGiftBoxLayer::getSiginListByIdx(int row) {
  // Out-of-range rows and entries that are not arrays give the cell null.
  if (m_rows == nullptr || row < 0 || row >= static_cast<int>(m_rows->count())) return nullptr;
  return dynamic_cast<CCArray*>(m_rows->objectAtIndex(static_cast<unsigned int>(row)));
}

void TKFreeGiftBoxLayer::itemListCell() {
  // The table is made once and stays retained across activations; later calls only reset its count
  // and size.
  if (m_list == nullptr) {
    m_list = TKTableViewExt<TKDailySignInCell>::create();
    m_list->retain();
    m_list->setPosition(CCPoint(0, 0));
    if (itemCellLayer != nullptr) itemCellLayer->addChild(m_list);
  }
  const int count = m_rows != nullptr ? static_cast<int>(m_rows->count()) : 0;
  m_list->setProperty(count, kCCScrollViewDirectionVertical, 760, 300, 750, 100);
  TKUserSignIn* rec = record();
  // From day 22 of the month on, the list is scrolled to position 0 with animation.
  if (rec != nullptr && std::atoi(rec->nowDate.c_str()) >= 22) {
    m_list->scrollToTargetPositon(0, true, 1.0f);
  }
}

void TKFreeGiftBoxLayer::redrawRows() {
  if (m_list != nullptr && m_list->getTableView() != nullptr) m_list->getTableView()->reloadData();
}

void TKFreeGiftBoxLayer::onload() {
  onUpdateBtn();
  if (forgetinfoLb != nullptr) {
    forgetinfoLb->setFontSize(20);
    UIUtil::fitlabelForHeight(forgetinfoLb, text("_forgetinfoLb"));
  }
  TKUserSignIn* rec = record();
  const int month = rec != nullptr ? std::atoi(rec->nowMonth.c_str()) : 0;
  // Month 4 picks kMonths[3]; a missing or out-of-range month leaves the label as it was.
  if (monthLb != nullptr && month >= 1 && month <= 12) monthLb->setString(text(kMonths[month - 1]));
}

void TKFreeGiftBoxLayer::onUpdateBtn() {
  if (receivebtn == nullptr) return;
  // Starts disabled, and with no record stays so; only the check below enables it.
  receivebtn->setEnabled(false);
  TKUserSignIn* rec = record();
  if (rec == nullptr) return;
  // Signed and made-up days count together: 28 signed plus 2 remedied meet a 30-day month,
  // provided awardGet is still empty.
  const int n = static_cast<int>(dayList(rec->signList).size() + dayList(rec->remedyList).size());
  if (std::atoi(rec->monthDays.c_str()) <= n && rec->awardGet.empty()) {
    receivebtn->setEnabled(true);
    // The pulse starts only when nothing is running, so repeated updates never stack actions.
    if (receivebtn->numberOfRunningActions() == 0) {
      receivebtn->runAction(CCRepeatForever::create(CCSequence::create(
          CCScaleTo::create(0.5f, 1.0f), CCScaleTo::create(0.5f, 0.8f),
          CCScaleTo::create(0.5f, 1.0f), CCScaleTo::create(0.5f, 0.8f), nullptr)));
    }
  } else {
    receivebtn->stopAllActions();
  }
}

void TKFreeGiftBoxLayer::onReceiveBtn(CCObject*, unsigned int) {
  TKUserSignIn* rec = record();
  auto* items = rec != nullptr ? dynamic_cast<CCDictionary*>(rec->itemDef) : nullptr;
  // The button is disabled before any check, so even a claim that stops early stays disabled until
  // onUpdateBtn enables it.
  if (receivebtn != nullptr) {
    receivebtn->stopAllActions();
    receivebtn->setEnabled(false);
  }
  if (items == nullptr || !rec->awardGet.empty()) return;
  // The last entry in stored order.
  CCDictElement* element = nullptr;
  CCDictElement* last = nullptr;
  // Keeps the final element the dictionary yields; its value is an "id:count" string, e.g.
  // "5001:3" gives id 5001 and count 3.
  CCDICT_FOREACH(items, element) { last = element; }
  auto* value = last != nullptr ? dynamic_cast<CCString*>(last->getObject()) : nullptr;
  if (value == nullptr) return;
  std::vector<std::string> parts;
  CommUtil::splitStr(value->getCString(), ":", parts);
  if (parts.size() < 2) return;
  const std::string id = parts[0];
  const int count = std::atoi(parts[1].c_str());
  const int itemId = std::atoi(id.c_str());
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(itemId);
  bool credited = false;
  // The stored-decoration entry a decoration award adds: the very entry a
  // refusal takes out again (others of the same decoration stay).
  CCObject* storedEntry = nullptr;
  // Cash, coins and item rows are credited and flown to storage at once; a decoration is stored
  // through recoverDecoration; any building row then opens the shop scrolled to it.
  if (id == "100020" || id == "100021" || dynamic_cast<TKItemDefault*>(row) != nullptr) {
    creditItem(id, count);
    credited = true;
    flyReward(id, count, "storage", this, callfuncND_selector(TKFreeGiftBoxLayer::harvestBack));
  } else if (auto* building = dynamic_cast<TKBuildingDefault*>(row)) {
    if (building->type == "decoration") {
      if (TKPlayer* player = me()) {
        player->recoverDecoration(itemId, count);
        CCDictionary* own = player->getDecorationOwn();
        auto* ids = own != nullptr ? dynamic_cast<CCArray*>(own->objectForKey(
                                         static_cast<long>(itemId)))
                                   : nullptr;
        // Keeps the newest entry of the decoration's owned list, retained, so the refusal handler
        // can remove exactly that object.
        storedEntry = ids != nullptr ? ids->lastObject() : nullptr;
        CC_SAFE_RETAIN(storedEntry);
      }
      ShopUI::shared()->refreshItemData();
    }
    ShopUI::shared()->scrollToSpecial(5, itemId, true);
    TKPopupManager::shared()->showPopup(ShopUI::shared(), true, nullptr, nullptr, true);
  }
  const std::string before = rec->awardGet;
  // Marking awardGet before sending makes onUpdateBtn treat the award as taken; before holds the
  // value to restore.
  rec->awardGet += "all";

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/SignInActivity");
  command->add("action", "getAward");
  command->add("key", "all");
  TKCommandUndo* undo = TKCommandUndo::create();
  // The shared_ptr owns the retain taken above and releases it when the last copy of the undo
  // lambda is destroyed, whether or not the lambda ever ran.
  auto entry = std::shared_ptr<CCObject>(storedEntry, [](CCObject* o) { CC_SAFE_RELEASE(o); });
  // Reverses the credit with a negated count, removes the stored decoration entry and restores
  // awardGet; the button is refreshed only if the dialog still exists when the refusal arrives.
  undo->onRefused = [id, itemId, count, credited, before, entry](TKNetResult*) {
    if (credited) creditItem(id, -count);
    TKPlayer* player = me();
    if (entry != nullptr && player != nullptr && player->getDecorationOwn() != nullptr) {
      if (auto* ids = dynamic_cast<CCArray*>(
              player->getDecorationOwn()->objectForKey(static_cast<long>(itemId)))) {
        ids->removeObject(entry.get());
      }
      ShopUI::shared()->refreshItemData();
    }
    if (TKUserSignIn* r = record()) r->awardGet = before;
    if (exists()) shared()->onUpdateBtn();
  };
  // An accepted reply overwrites the record's lists and the player's cash and coins with the
  // server's figures.
  undo->onReply = [](TKNetResult* reply) { takeSignInReply(reply); };
  undo->attachTo(command);
  command->doSend();
}

void TKFreeGiftBoxLayer::harvestBack(CCNode*, void* data) {
  // The flown icon's tag travels in the pointer itself: nothing to free
  // when a flight never ends.
  if (CCNode* loot = UIUtil::getContainerByTag(kLootContainer)) {
    loot->removeChildByTag(static_cast<int>(reinterpret_cast<intptr_t>(data)), true);
  }
}

void TKFreeGiftBoxLayer::onConClick(CCObject*, unsigned int) { TKUtilies::fbShowFansWall(kFanPage); }

void TKFreeGiftBoxLayer::onaskBtn(CCObject*, unsigned int) {
  // A player who is not logged in is sent to log in, and must tap again afterwards.
  if (!TKUtilies::fbIsLogin()) {
    TKUtilies::fbLogin();
    return;
  }
  FriendSelectUI* picker = FriendSelectUI::shared();
  // The picker gets the mode, giftItem read as a number, and the uids already asked, which it
  // leaves out.
  picker->m_mode = "ask";
  picker->m_itemId = std::atoi(giftItem.c_str());
  picker->m_excludeUids = TKGiftController::shared()->giftRequestUids;
  TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
}

void TKFreeGiftBoxLayer::onsendBtn(CCObject*, unsigned int) {
  if (!TKUtilies::fbIsLogin()) {
    TKUtilies::fbLogin();
    return;
  }
  FriendSelectUI* picker = FriendSelectUI::shared();
  picker->m_mode = "send";
  picker->m_itemId = std::atoi(giftItem.c_str());
  // Send excludes the uids already sent to, where ask excluded those already asked.
  picker->m_excludeUids = TKGiftController::shared()->giftSendUids;
  TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
}

void TKFreeGiftBoxLayer::onCloseBtn(CCObject* sender, unsigned int event) {
  GameUIFactory::onCloseButtonClick(sender, event);
}

}  // namespace TillKeep
