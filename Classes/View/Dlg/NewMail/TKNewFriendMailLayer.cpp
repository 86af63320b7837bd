/*
 * Builds and shows the friend mailbox as a lazily created shared side panel that slides in from
 * the left beside the farm. onActive either builds the rows at once or, while the friend list
 * still loads, observes the load notification and shows a loading text. buildRows gathers capped
 * rows from thief and pet messages, thank-you letters, friend requests, followers, gifts and gear
 * records; refreshItems then sorts them newest first, marks the day-group rows and feeds the
 * table. startCountdown puts the layer in the game tick queue while the gift wait runs, and
 * onGameTick takes it out when the wait ends. m_observing and m_ticking record those two
 * registrations so close, purgePopup and the destructor undo each one only once.
 */
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"

#include <cmath>

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/NewMail/TKNewFriendMailItem.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Key under which the layer joins and leaves the game tick queue; addGameTickQueue and
// removeGameTickQueue must get the same name.
const char* const kTickName = "TKNewFriendMailLayer";
// Notification observed only while the friend list loads; buildRows, close and the destructor
// remove the observer.
const char* const kFriendListLoaded = "MFriendListLoaded";
// Seconds in a day, used to turn a row's age into whole days for the day groups.
const int kDay = 86400;

// Yields "" when the dictionary is null, the key is missing or the value is not a CCString, so
// CCInteger values such as "index" or "hascard" read as empty here.
std::string textAt(CCDictionary* dict, const char* key) {
  auto* s = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return s != nullptr ? s->getCString() : "";
}
// Same lookup as textAt, but gives 0 on any miss; a string that does not hold a number gives
// whatever intValue makes of it.
int intAt(CCDictionary* dict, const char* key) {
  auto* s = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return s != nullptr ? s->intValue() : 0;
}

/// The time of a row, by its kind.
int rowTime(CCDictionary* row) {
  // Rows of an unknown kind get time 0 and so sort last. The row itself must not be null, since
  // objectForKey is called on it directly.
  const std::string kind = textAt(row, "type");
  CCObject* message = row->objectForKey("message");
  auto* dict = dynamic_cast<CCDictionary*>(message);
  auto* player = dynamic_cast<TKPlayer*>(message);
  if (kind == "addFriend") {
    // A player added with friendAddTime 0 and lastLoginTime 1000 sorts at time 1000.
    return player == nullptr ? 0
           : player->friendAddTime != 0 ? player->friendAddTime
                                        : player->lastLoginTime;
  }
  if (kind == "followers") {
    return player == nullptr ? 0 : player->followTime != 0 ? player->followTime : player->lastLoginTime;
  }
  // Building gifts carry their time under "date"; every other dictionary kind uses "time".
  if (kind == "conGift") return intAt(dict, "date");
  if (kind == "thiefMessage" || kind == "thanksLetter" || kind == "sendGift" ||
      kind == "askForGear" || kind == "acceptGear" || kind == "askForGift") {
    return intAt(dict, "time");
  }
  return 0;
}

// The definition tests of the indexed kinds.
const int kAnyRecord = 0;
// Building records keep their id under "itemid", item records under "itemId".
const int kBuildingRecord = 1;
const int kItemRecord = 2;

// Accepts every record for kAnyRecord; otherwise the record must be a dictionary that holds the id
// key, and the database row for that id must be a building or item default to match. A key holding
// a non-string value is looked up as id 0.
bool passes(CCObject* record, int definition) {
  if (definition == kAnyRecord) return true;
  auto* dict = dynamic_cast<CCDictionary*>(record);
  if (dict == nullptr) return false;
  const char* key = definition == kBuildingRecord ? "itemid" : "itemId";
  if (dict->objectForKey(key) == nullptr) return false;
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(intAt(dict, key));
  return definition == kBuildingRecord ? dynamic_cast<TKBuildingDefault*>(row) != nullptr
                                       : dynamic_cast<TKItemDefault*>(row) != nullptr;
}

// May return null; buildRows checks it before reading any session list.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

}  // namespace

// Cleared by purgePopup and by the destructor of the shared instance, so the next shared() call
// builds a fresh layer.
TKNewFriendMailLayer* TKNewFriendMailLayer::s_shared = nullptr;

// Creates and inits the layer on first use; every later call returns the same instance.
TKNewFriendMailLayer* TKNewFriendMailLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKNewFriendMailLayer();
    s_shared->init();
  }
  return s_shared;
}

TKNewFriendMailLayer::TKNewFriendMailLayer() {
  setCCBFileName("newFriendMailLayer.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKNewFriendMailLayer");
  // The list stands beside the farm: taps outside it reach the farm.
  setModal(false);
  // -1 means no row is chosen; updateCell does nothing then.
  choosedIndex = -1;
  // Both arrays are retained here and released in the destructor; buildRows and refreshItems
  // refill them in place.
  m_mailRows = CCArray::create();
  m_mailRows->retain();
  m_specialIndexes = CCArray::create();
  m_specialIndexes->retain();
}

// The observer is removed even if it was never added. s_shared is cleared only when it still
// points here, so destroying any other instance leaves the shared one alone.
TKNewFriendMailLayer::~TKNewFriendMailLayer() {
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kFriendListLoaded);
  CC_SAFE_RELEASE(m_mailRows);
  CC_SAFE_RELEASE(m_specialIndexes);
  CC_SAFE_RELEASE(m_table);
  CC_SAFE_RELEASE(m_pListLayer);
  CC_SAFE_RELEASE(m_pTitleBg);
  CC_SAFE_RELEASE(m_pTitleTTF);
  CC_SAFE_RELEASE(m_pInfo1TTF);
  CC_SAFE_RELEASE(m_pInfo2TTF);
  CC_SAFE_RELEASE(m_pInfo3TTF);
  CC_SAFE_RELEASE(m_pLevelTTF);
  CC_SAFE_RELEASE(m_pTableViewLayer);
  CC_SAFE_RELEASE(m_pTipLayer);
  CC_SAFE_RELEASE(m_pItemsLayer);
  CC_SAFE_RELEASE(m_pTimeLayer);
  CC_SAFE_RELEASE(m_pTimeTTF);
  CC_SAFE_RELEASE(m_pCashCostTTF);
  CC_SAFE_RELEASE(m_pClosedBtn);
  CC_SAFE_RELEASE(m_pConfirmBtn);
  CC_SAFE_RELEASE(m_pJumpBtn);
  CC_SAFE_RELEASE(m_pExchangeGiftBtn);
  CC_SAFE_RELEASE(speedBgBtn);
  CC_SAFE_RELEASE(m_pLoadingTTF);
  CC_SAFE_RELEASE(m_pMainBg);
  if (s_shared == this) s_shared = nullptr;
}

// Clears s_shared before releasing, so the destructor's check finds nothing to reset, and leaves
// the tick queue first so the queue no longer refers to the layer.
void TKNewFriendMailLayer::purgePopup() {
  if (s_shared == nullptr) return;
  TKNewFriendMailLayer* layer = s_shared;
  s_shared = nullptr;
  layer->leaveTick();
  layer->release();
}

// 0 until the CCB list layer is bound; the slide animations use it as their offset.
float TKNewFriendMailLayer::getPanelWidth() {
  return m_pListLayer != nullptr ? m_pListLayer->getContentSize().width : 0;
}

SEL_MenuHandler TKNewFriendMailLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKNewFriendMailLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  // Handlers bind only for this layer; any other target or a null name gets none.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(TKNewFriendMailLayer::onCloseBtnClick);
  if (n == "onConfirmBtnClick") {
    return cccontrol_selector(TKNewFriendMailLayer::onConfirmBtnClick);
  }
  // Two CCB names share the jump handler.
  if (n == "onJumpBtnClick" || n == "speedUp") {
    return cccontrol_selector(TKNewFriendMailLayer::onJumpBtnClick);
  }
  if (n == "onExchangeGiftBtn") {
    return cccontrol_selector(TKNewFriendMailLayer::onExchangeGiftBtn);
  }
  return nullptr;
}

bool TKNewFriendMailLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  // Each known name binds its member; an unknown name or another target returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "m_pListLayer") return bindTypedMember(m_pListLayer, node);
  if (n == "m_pTitleBg") return bindTypedMember(m_pTitleBg, node);
  if (n == "m_pTitleTTF") return bindTypedMember(m_pTitleTTF, node);
  if (n == "m_pInfo1TTF") return bindTypedMember(m_pInfo1TTF, node);
  if (n == "m_pInfo2TTF") return bindTypedMember(m_pInfo2TTF, node);
  if (n == "m_pInfo3TTF") return bindTypedMember(m_pInfo3TTF, node);
  if (n == "m_pLevelTTF") return bindTypedMember(m_pLevelTTF, node);
  if (n == "m_pTableViewLayer") return bindTypedMember(m_pTableViewLayer, node);
  if (n == "m_pTipLayer") return bindTypedMember(m_pTipLayer, node);
  if (n == "m_pItemsLayer") return bindTypedMember(m_pItemsLayer, node);
  if (n == "m_pTimeLayer") return bindTypedMember(m_pTimeLayer, node);
  if (n == "m_pTimeTTF") return bindTypedMember(m_pTimeTTF, node);
  if (n == "m_pCashCostTTF") return bindTypedMember(m_pCashCostTTF, node);
  if (n == "m_pClosedBtn") return bindTypedMember(m_pClosedBtn, node);
  if (n == "m_pConfirmBtn") return bindTypedMember(m_pConfirmBtn, node);
  if (n == "m_pJumpBtn") return bindTypedMember(m_pJumpBtn, node);
  if (n == "m_pExchangeGiftBtn") return bindTypedMember(m_pExchangeGiftBtn, node);
  if (n == "speedBgBtn") return bindTypedMember(speedBgBtn, node);
  if (n == "m_pLoadingTTF") return bindTypedMember(m_pLoadingTTF, node);
  if (n == "m_pMainBg") return bindTypedMember(m_pMainBg, node);
  return false;
}

void TKNewFriendMailLayer::onNodeLoaded(CCNode* node, CCNodeLoader* loader) {
  GameUIFactory::onNodeLoaded(node, loader);
}

// Sizes the panel to the full window height in design units and places the tip layer and the
// buttons relative to the list's width.
void TKNewFriendMailLayer::initialize() {
  if (m_pTipLayer != nullptr) m_pTipLayer->setVisible(false);
  if (m_pLoadingTTF != nullptr) m_pLoadingTTF->setVisible(false);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // h equals 1024 divided by the window's aspect: a 1024x768 window gives 768, a 1136x640 window
  // gives about 577.
  const float h = static_cast<float>((4.0 / 3.0) / (static_cast<double>(win.width) / win.height) * 768.0);
  // Sizes are read before the list is resized; only its height changes, so list.width stays valid
  // below.
  const CCSize list = m_pListLayer != nullptr ? m_pListLayer->getContentSize() : CCSize(0, 0);
  const CCSize title = m_pTitleBg != nullptr ? m_pTitleBg->getContentSize() : CCSize(0, 0);
  if (m_pListLayer != nullptr) {
    m_pListLayer->setContentSize(CCSize(list.width, h));
    m_pListLayer->setPosition(CCPoint(0, h));
  }
  if (m_pTitleBg != nullptr) m_pTitleBg->setPosition(CCPoint(0, h));
  if (m_pTableViewLayer != nullptr) {
    // The table fills the list below the title band.
    m_pTableViewLayer->setContentSize(CCSize(list.width, h - title.height));
    m_pTableViewLayer->setPosition(CCPoint(0, 0));
  }
  if (m_pLoadingTTF != nullptr) m_pLoadingTTF->setPositionY(h * 0.5f);
  if (m_pTipLayer != nullptr) {
    // Centres the tip horizontally in the design space right of the list, at half of 768 in
    // height; a 400-wide list puts it at x 712.
    m_pTipLayer->setPosition(CCPoint(list.width + (1024 - list.width) * 0.5f, 384));
  }
  if (m_pMainBg != nullptr) {
    m_pMainBg->setPosition(CCPoint(0, 0));
    m_pMainBg->setPreferredSize(CCSize(title.width, h - title.height));
  }
  if (m_pExchangeGiftBtn != nullptr) {
    const CCSize b = m_pExchangeGiftBtn->getContentSize();
    // The exchange button sits flush right of the list, resting on the bottom edge.
    m_pExchangeGiftBtn->setPosition(CCPoint(list.width + b.width * 0.5f, b.height * 0.5f));
  }
}

// Drops the table together with the old children so that refreshItems builds a new one on the
// reloaded layer.
void TKNewFriendMailLayer::onReloadCCB() {
  if (m_pTableViewLayer != nullptr) m_pTableViewLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_table);
  GameUIFactory::onReloadCCB();
}

// Each call sets the titles; the rows come later through the notification when the friend list has
// not loaded yet.
void TKNewFriendMailLayer::onActive() {
  if (m_pTitleTTF != nullptr) {
    UIUtil::fitlabelForHeight(m_pTitleTTF,
                              TKLocalization::sharedLocalization()->getRawText("thiefTitle"));
  }
  if (m_pExchangeGiftBtn != nullptr) {
    CCString* title = CCString::create(TKLocalization::sharedLocalization()->getRawText("thanksletter"));
    m_pExchangeGiftBtn->setTitleForState(title, CCControlStateNormal);
    m_pExchangeGiftBtn->setTitleForState(title, CCControlStateHighlighted);
  }
  TKGameController* game = TKGameController::shared();
  if (game->getIsFriendListLoaded()) {
    buildRows();
    return;
  }
  // The flag keeps repeated activation during one load from registering the observer twice.
  if (!m_observing) {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TKNewFriendMailLayer::buildRows), kFriendListLoaded, nullptr);
    m_observing = true;
  }
  game->doLoadFriendData(false);
  if (m_pLoadingTTF != nullptr) {
    UIUtil::fitLabelText(m_pLoadingTTF, TKLocalization::sharedLocalization()->getRawText("loading"),
                         false);
    m_pLoadingTTF->setVisible(true);
  }
}

// Touches are enabled only while the layer is on stage.
void TKNewFriendMailLayer::onEnter() {
  GameUIFactory::onEnter();
  setTouchEnabled(true);
}

void TKNewFriendMailLayer::onExit() {
  setTouchEnabled(false);
  GameUIFactory::onExit();
}

void TKNewFriendMailLayer::registerWithTouchDispatcher() {
  CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
  // Priority 3 with swallowing: touches this layer claims go nowhere else.
  if (dispatcher != nullptr) dispatcher->addTargetedDelegate(this, 3, true);
}

// Claims a touch only inside the list or the visible tip; any other touch returns false and passes
// on to the layers below.
bool TKNewFriendMailLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (CommUtil::isTouchInside(m_pListLayer, touch)) return true;
  return m_pTipLayer != nullptr && m_pTipLayer->isVisible() &&
         CommUtil::isTouchInside(m_pTipLayer, touch);
}

// Claiming in ccTouchBegan is all that is needed, since it keeps the touch from the layers below.
void TKNewFriendMailLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

// -- rows ------------------------------------------------------------------------

void TKNewFriendMailLayer::appendRow(const char* kind, CCObject* message, CCArray* source) {
  // Each row is a dictionary of "type", "message" and, for indexed sources, "index".
  CCDictionary* row = CCDictionary::create();
  row->setObject(CCString::create(kind), "type");
  row->setObject(message, "message");
  if (source != nullptr) {
    // The record's position in its source; when one object appears twice, both rows get the first
    // position.
    row->setObject(CCInteger::create(static_cast<int>(source->indexOfObject(message))), "index");
  }
  m_mailRows->addObject(row);
}

// Walks the source in order, skips records that fail the definition test and stops after limit
// accepted rows; a null source adds none.
void TKNewFriendMailLayer::appendIndexed(const char* kind, CCArray* source, int limit,
                                         int definition) {
  int added = 0;
  for (unsigned int i = 0; source != nullptr && i < source->count() && added < limit; ++i) {
    CCObject* record = source->objectAtIndex(i);
    if (!passes(record, definition)) continue;
    appendRow(kind, record, source);
    ++added;
  }
}

// Runs either directly from onActive or as the notification callback; each call rebuilds every
// row, and the gathering order is then replaced by the time sort.
void TKNewFriendMailLayer::buildRows(CCObject*) {
  if (speedBgBtn != nullptr) speedBgBtn->resetState(1.0f);
  m_mailRows->removeAllObjects();
  TKGameController* game = TKGameController::shared();
  TKGameSession* s = session();
  // Thieves, then pet visits: five each.
  if (CCDictionary* thieves = game->getthiefmessage()) {
    int added = 0;
    CCDictElement* element = nullptr;
    // Entries that are not dictionaries are skipped and do not count toward the cap.
    CCDICT_FOREACH(thieves, element) {
      if (added == kFewRows) break;
      if (dynamic_cast<CCDictionary*>(element->getObject()) != nullptr) {
        appendRow("thiefMessage", element->getObject(), nullptr);
        ++added;
      }
    }
  }
  CCArray* pets = game->getPetMessageArr();
  // Pet visits share the thiefMessage kind and so render the same way.
  for (unsigned int i = 0, added = 0; pets != nullptr && i < pets->count() && added < kFewRows; ++i) {
    if (dynamic_cast<CCDictionary*>(pets->objectAtIndex(i)) == nullptr) continue;
    appendRow("thiefMessage", pets->objectAtIndex(i), nullptr);
    ++added;
  }
  // Thank-you letters: five a day can be collected.
  if (s != nullptr && s->getThanksLetterData() != nullptr) {
    CCDictionary* counts = s->getThanksLetterDataCount();
    // Letters collected today are counted under today's date string in the count dictionary.
    const std::string today = CommUtil::getDate(CommUtil::getCurrentTime());
    const int collected = intAt(counts, today.c_str());
    // When today's quota is already used, left is zero or less and no letter row is added.
    int left = kLettersADay - collected;
    CCDictElement* outer = nullptr;
    // Outer keys are times and their values are dictionaries of gameuid strings; each gameuid
    // becomes a new letter dictionary stamped with that outer time.
    CCDICT_FOREACH(s->getThanksLetterData(), outer) {
      if (left <= 0) break;
      auto* friends = dynamic_cast<CCDictionary*>(outer->getObject());
      if (friends == nullptr) continue;
      CCDictElement* inner = nullptr;
      CCDICT_FOREACH(friends, inner) {
        if (left <= 0) break;
        auto* gameuid = dynamic_cast<CCString*>(inner->getObject());
        if (gameuid == nullptr) continue;
        CCDictionary* letter = CCDictionary::create();
        letter->setObject(CCString::create(gameuid->getCString()), "gameuid");
        letter->setObject(CCString::create(outer->getStrKey()), "time");
        letter->setObject(CCInteger::create(1), "hascard");
        appendRow("thanksLetter", letter, nullptr);
        --left;
      }
    }
  }
  // Friend requests and followers share one loop; with no session both lists are null and add
  // nothing.
  for (auto kindList : {std::make_pair("addFriend", s != nullptr ? s->friendApplyList : nullptr),
                        std::make_pair("followers", s != nullptr ? s->followerList : nullptr)}) {
    CCArray* players = kindList.second;
    for (unsigned int i = 0, added = 0; players != nullptr && i < players->count() && added < kKindRows;
         ++i) {
      if (dynamic_cast<TKPlayer*>(players->objectAtIndex(i)) == nullptr) continue;
      appendRow(kindList.first, players->objectAtIndex(i), nullptr);
      ++added;
    }
  }
  TKGiftController* gifts = TKGiftController::shared();
  TKAllfriendSeleManager* gear = TKAllfriendSeleManager::shared();
  // Every indexed source is capped at kKindRows accepted records; building gifts must name
  // buildings and both gear lists must name items.
  appendIndexed("sendGift", gifts->giftRecive, kKindRows, kAnyRecord);
  appendIndexed("conGift", gifts->conGiftList, kKindRows, kBuildingRecord);
  appendIndexed("askForGear", gear->getRequiredArr(), kKindRows, kItemRecord);
  appendIndexed("acceptGear", gear->getAcceptedArr(), kKindRows, kItemRecord);
  appendIndexed("askForGift", gifts->giftRequest, kKindRows, kAnyRecord);
  // Sorting and the table come before the countdown, which reads the gift controller again.
  refreshItems();
  startCountdown();
  // The observer is dropped after the first build, so later friend-list loads do not rebuild the
  // rows.
  if (m_observing) {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kFriendListLoaded);
    m_observing = false;
  }
}

// An exchange sort puts rows in descending rowTime, newest first, recomputing each time on every
// comparison.
void TKNewFriendMailLayer::refreshItems() {
  const unsigned int n = m_mailRows->count();
  for (unsigned int i = 0; i < n; ++i) {
    for (unsigned int j = i + 1; j < n; ++j) {
      auto* a = static_cast<CCDictionary*>(m_mailRows->objectAtIndex(i));
      auto* b = static_cast<CCDictionary*>(m_mailRows->objectAtIndex(j));
      if (rowTime(a) < rowTime(b)) m_mailRows->exchangeObjectAtIndex(i, j);
    }
  }
  // A row starts a day group when its age in whole days exceeds that of every earlier row: ages 0,
  // 0, 1, 1, 3 give indexes "2" and "4". Rows with age 0 never do, and rows with future times give
  // negative ages and never do either.
  m_specialIndexes->removeAllObjects();
  const int now = CommUtil::getCurrentTime();
  int most = 0;
  for (unsigned int i = 0; i < n; ++i) {
    const int days = (now - rowTime(static_cast<CCDictionary*>(m_mailRows->objectAtIndex(i)))) / kDay;
    if (days > most) {
      m_specialIndexes->addObject(CCString::createWithFormat("%u", i));
      most = days;
    }
  }
  // The table is created once and kept until onReloadCCB releases it.
  if (m_table == nullptr && m_pTableViewLayer != nullptr) {
    m_table = TKTableViewExt<TKNewFriendMailItem>::create();
    if (m_table != nullptr) {
      m_table->retain();
      m_table->setPosition(CCPoint(0, 0));
      m_pTableViewLayer->addChild(m_table);
    }
  }
  if (m_table != nullptr) {
    m_table->setSpecialWidth(kRowWidth);
    m_table->setSpecialHeight(kGroupRowHeight);
    // The table keeps exactly this refresh's groups.
    m_table->clearSpecialIndexArr();
    m_table->setSpecialIndexArr(m_specialIndexes);
    const CCSize view = m_pTableViewLayer->getContentSize();
    // Row count, scroll direction, visible size and cell size all come from this refresh, so the
    // table matches the rows just sorted.
    m_table->setProperty(static_cast<int>(n), kCCScrollViewDirectionVertical,
                         static_cast<int>(view.width), static_cast<int>(view.height), kRowWidth,
                         kRowHeight);
  }
  if (m_pLoadingTTF != nullptr) {
    // The empty text replaces the loading text only when no rows exist; with rows the label is
    // hidden.
    if (n == 0) {
      m_pLoadingTTF->setString(TKLocalization::sharedLocalization()->getRawText("mailbox_empty"));
    }
    m_pLoadingTTF->setVisible(n == 0);
  }
}

// Hides the chosen cell's mask; a chosen row that has no cell at the moment is left as it is.
void TKNewFriendMailLayer::updateCell() {
  if (choosedIndex < 0 || m_table == nullptr || m_table->getTableView() == nullptr) return;
  auto* cell = dynamic_cast<TKNewFriendMailItem*>(
      m_table->getTableView()->cellAtIndex(static_cast<unsigned int>(choosedIndex)));
  if (cell != nullptr && cell->m_pMaskLayer != nullptr) cell->m_pMaskLayer->setVisible(false);
}

// -- the gift wait ---------------------------------------------------------------

bool TKNewFriendMailLayer::giftWaitRuns() {
  // The wait runs while acceptTime plus kGiftWait lies in the future and at least one received
  // gift is listed: with accept time T and now T + kGiftWait - 30, 30 seconds remain.
  return m_acceptTime + TKGiftController::kGiftWait - CommUtil::getCurrentTime() > 0 &&
         TKGiftController::shared()->giftRecive->count() > 0;
}

void TKNewFriendMailLayer::showCountdown() {
  // Only called while the wait runs, so left is positive here.
  const int left = m_acceptTime + TKGiftController::kGiftWait - CommUtil::getCurrentTime();
  if (m_pTimeTTF != nullptr) UIUtil::fitLabelText(m_pTimeTTF, CommUtil::getClockTimeString(left), false);
  if (m_pCashCostTTF != nullptr) {
    UIUtil::fitLabelText(m_pCashCostTTF, CommUtil::int2String(TKGiftController::kSpeedUpCash),
                         false);
  }
}

void TKNewFriendMailLayer::startCountdown() {
  // Taken fresh on each start, since the gift controller owns the accept time.
  m_acceptTime = TKGiftController::shared()->acceptTime;
  if (giftWaitRuns()) {
    TKGameController::shared()->addGameTickQueue(kTickName, this);
    // Lets leaveTick know there is a queue entry to remove.
    m_ticking = true;
    showCountdown();
  } else if (m_pTimeLayer != nullptr) {
    m_pTimeLayer->setVisible(false);
  }
}

void TKNewFriendMailLayer::leaveTick() {
  if (!m_ticking) return;
  TKGameController::shared()->removeGameTickQueue(kTickName);
  m_ticking = false;
}

// Rereads the accept time each tick, so a newer accept lengthens the wait; once the wait ends, the
// timer hides and the layer leaves the queue.
void TKNewFriendMailLayer::onGameTick() {
  m_acceptTime = TKGiftController::shared()->acceptTime;
  if (giftWaitRuns()) {
    showCountdown();
    return;
  }
  if (m_pTimeLayer != nullptr) m_pTimeLayer->setVisible(false);
  leaveTick();
}

// -- closing ---------------------------------------------------------------------

void TKNewFriendMailLayer::slideIn() {
  // Shows the popup, then finds its dialog node by tag to animate it; without that node nothing
  // slides.
  TKPopupManager::shared()->showPopup(getPopup(), false, nullptr, nullptr, true);
  CCNode* popups = UIUtil::getContainerByTag(kPopupContainer);
  CCNode* d = popups != nullptr ? popups->getChildByTag(kPopupTag) : nullptr;
  if (d == nullptr) return;
  const float w = getPanelWidth();
  // Removes an earlier veil so repeated slide-ins do not stack backdrops.
  if (CCNode* old = d->getChildByTag(kSlideBackdropTag)) old->removeFromParentAndCleanup(true);
  // Stops a running close slide, whose callback would otherwise close the dialog just opened.
  d->stopAllActions();
  d->setPosition(CCPoint(0, 0));
  // The window's corners in the dialog's own space (it is scaled from the
  // 1024 x 768 design and may sit anywhere in its container); the veil
  // reaches a panel's width further right, for while the dialog stands left
  // of its place (sliding in or out).
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const CCPoint low = d->convertToNodeSpace(CCPoint(0, 0));
  const CCPoint high = d->convertToNodeSpace(CCPoint(win.width, win.height));
  CCLayerColor* backdrop = CCLayerColor::create(ccc4(0, 0, 0, 0));
  backdrop->ignoreAnchorPointForPosition(true);
  // For an unscaled 1024x768 dialog at the origin with a 400-wide panel, the veil is 1424 by 768.
  backdrop->setContentSize(CCSize(high.x - low.x + w, high.y - low.y));
  backdrop->setPosition(CCPoint(low.x, low.y));
  d->addChild(backdrop, -2, kSlideBackdropTag);
  // Starts half a panel to the left, the same offset the close slide moves to, and eases in over
  // 0.3 s while the veil fades to alpha 125.
  d->setPosition(CCPoint(-w / 2, 0));
  d->runAction(CCEaseBackOut::create(CCMoveTo::create(0.3f, CCPoint(0, 0))));
  backdrop->runAction(CCFadeTo::create(0.3f, 125));
}

// Hiding goes through the animated close, not an instant one.
void TKNewFriendMailLayer::hide() { onCloseBtnClick(); }

void TKNewFriendMailLayer::onCloseBtnClick(CCObject*, unsigned int) {
  CCNode* popups = UIUtil::getContainerByTag(kPopupContainer);
  CCNode* shown = popups != nullptr ? popups->getChildByTag(kPopupTag) : nullptr;
  if (shown == nullptr) return;
  const float width = m_pListLayer != nullptr ? m_pListLayer->getContentSize().width : 0;
  shown->runAction(CCSequence::create(
      CCEaseBackIn::create(CCMoveTo::create(0.3f, CCPoint(-0.5f * width, 0))),
      CCCallFunc::create(this, callfunc_selector(TKNewFriendMailLayer::close)), nullptr));
}

void TKNewFriendMailLayer::close() {
  // The slide's last step may come after the dialog was closed otherwise.
  retain();
  GameUIFactory::close();
  if (m_observing) {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kFriendListLoaded);
    m_observing = false;
  }
  leaveTick();
  if (m_pTipLayer != nullptr) m_pTipLayer->setVisible(false);
  // Clears the selection so the next opening starts with no row chosen.
  choosedIndex = -1;
  // Balances the retain at the top of close.
  release();
}

// Confirm and jump share doClickAction, with 0 and 1 as its argument.
void TKNewFriendMailLayer::onConfirmBtnClick(CCObject*, unsigned int) { doClickAction(0); }
void TKNewFriendMailLayer::onJumpBtnClick(CCObject*, unsigned int) { doClickAction(1); }

// The close slide starts first; the thank-you letter popup is shown without waiting for it to
// finish.
void TKNewFriendMailLayer::onExchangeGiftBtn(CCObject*, unsigned int) {
  onCloseBtnClick();
  TKPopupManager::shared()->showPopup(TKThanksLetterLayer::shared(), true, nullptr, nullptr, true);
}

}  // namespace TillKeep
