/*
 * Runs the train ranking dialog as a lazily created singleton that keeps the last fetched ranking
 * between showings. onActive either sends order/OrderTrainRank or, while the kept data is fresh,
 * redraws from it. The reply handler keeps the player's own record, builds a friends list with a
 * renumbered copy of that record added, and builds an all-players list; initUI then fills the list
 * view and the own-place box. The cells read their rows back through getCurItemByIdx from
 * m_currentList, which the tab buttons switch between the two kept lists without a new fetch. The
 * reward button clears the kept reward and asks the server; the paid points fly from the building
 * or go straight to the player.
 */
#include "View/Dlg/TrainScore/TrainScoreUI.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoEntity.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}
int number(CCDictionary* row, const char* key) { return atoi(field(row, key).c_str()); }

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

// The row dictionaries of a reply's index-keyed list, in its order.
CCArray* rowsOf(CCDictionary* data, const char* key) {
  // Never returns null: a missing or non-dictionary list gives an empty array, and entries that
  // aren't dictionaries are skipped.
  CCArray* rows = CCArray::create();
  auto* list = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey(key)) : nullptr;
  if (list == nullptr) return rows;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(list, element) {
    if (auto* row = dynamic_cast<CCDictionary*>(element->getObject())) rows->addObject(row);
  }
  return rows;
}

// Orders `rows` by `key` and numbers that key 1, 2, ... in the new order.
CCArray* renumber(CCArray* rows, const char* key) {
  // Without a session the rows keep their given order but are still numbered. Whatever the order,
  // the key is overwritten in the row dictionaries themselves: 1 for the first row, 2 for the
  // second and so on. So three rows holding 7, 2 and 40 end up holding places within this list
  // only, not the server's values.
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  CCArray* sorted = s != nullptr ? s->getSortedArray(rows, key) : rows;
  for (unsigned int i = 0; i < sorted->count(); ++i) {
    static_cast<CCDictionary*>(sorted->objectAtIndex(i))
        ->setObject(CCString::create(std::to_string(i + 1)), key);
  }
  return sorted;
}

// Retains the new value before releasing the old one, so keeping the object already held doesn't
// free it; passing null clears the member.
template <class T>
void keep(T*& member, T* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(member);
  member = value;
}

}  // namespace

TrainScoreUI* TrainScoreUI::s_shared = nullptr;

// Created on first use and kept until purgePopup or destruction clears s_shared; exists() asks
// without creating.
TrainScoreUI* TrainScoreUI::shared() {
  if (s_shared == nullptr) {
    s_shared = new TrainScoreUI();
    s_shared->init();
  }
  return s_shared;
}

bool TrainScoreUI::exists() { return s_shared != nullptr; }

TrainScoreUI::TrainScoreUI() {
  setCCBFileName("trainScoreUI.ccbi");
  setClassName("TrainScoreUI");
  setAllowCleanOnClose(false);
}

TrainScoreUI::~TrainScoreUI() {
  // Only the shared instance clears s_shared, so destroying any other instance leaves the
  // singleton in place.
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_building);
  CC_SAFE_RELEASE(m_own);
  CC_SAFE_RELEASE(m_friendsRanking);
  CC_SAFE_RELEASE(m_allRanking);
  CC_SAFE_RELEASE(m_currentList);
  CC_SAFE_RELEASE(m_listView);
  CC_SAFE_RELEASE(m_titleTF);
  CC_SAFE_RELEASE(m_loadingTxt);
  CC_SAFE_RELEASE(m_tabBtn1);
  CC_SAFE_RELEASE(m_tabBtn2);
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(m_numTxt);
  CC_SAFE_RELEASE(m_changeNumTxt);
  CC_SAFE_RELEASE(m_upImg);
  CC_SAFE_RELEASE(m_downImg);
  CC_SAFE_RELEASE(m_equalImg);
  CC_SAFE_RELEASE(m_nameTxt);
  CC_SAFE_RELEASE(m_scoreTxt);
  CC_SAFE_RELEASE(m_levelTxt);
  CC_SAFE_RELEASE(m_timeTxt);
  CC_SAFE_RELEASE(m_pointLayer);
  CC_SAFE_RELEASE(m_pointTxt);
  CC_SAFE_RELEASE(m_pointImg);
  CC_SAFE_RELEASE(m_rewardBtn);
}

bool TrainScoreUI::init() { return true; }

void TrainScoreUI::purgePopup() {
  // Only the shared instance drops itself. The next shared() call then builds a fresh dialog with
  // no kept ranking, so its first showing fetches.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

TrainScoreUI* TrainScoreUI::setBuilding(TKIsoEntity* building) {
  keep(m_building, building);
  return this;
}

bool TrainScoreUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                             CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_titleTF")
    bindRetainedMember(m_titleTF, node);
  else if (name == "m_loadingTxt")
    bindRetainedMember(m_loadingTxt, node);
  else if (name == "m_tabBtn1")
    bindRetainedMember(m_tabBtn1, node);
  else if (name == "m_tabBtn2")
    bindRetainedMember(m_tabBtn2, node);
  else if (name == "m_itemLayer")
    bindRetainedMember(m_itemLayer, node);
  else if (name == "m_numTxt")
    bindRetainedMember(m_numTxt, node);
  else if (name == "m_changeNumTxt")
    bindRetainedMember(m_changeNumTxt, node);
  else if (name == "m_upImg")
    bindRetainedMember(m_upImg, node);
  else if (name == "m_downImg")
    bindRetainedMember(m_downImg, node);
  else if (name == "m_equalImg")
    bindRetainedMember(m_equalImg, node);
  else if (name == "m_nameTxt")
    bindRetainedMember(m_nameTxt, node);
  else if (name == "m_scoreTxt")
    bindRetainedMember(m_scoreTxt, node);
  else if (name == "m_levelTxt")
    bindRetainedMember(m_levelTxt, node);
  else if (name == "m_timeTxt")
    bindRetainedMember(m_timeTxt, node);
  else if (name == "m_pointLayer")
    bindRetainedMember(m_pointLayer, node);
  else if (name == "m_pointTxt")
    bindRetainedMember(m_pointTxt, node);
  else if (name == "m_pointImg")
    bindRetainedMember(m_pointImg, node);
  else if (name == "m_rewardBtn")
    bindRetainedMember(m_rewardBtn, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TrainScoreUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                 const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(TrainScoreUI::onCloseBtn);
  if (n == "onTabBtn") return cccontrol_selector(TrainScoreUI::onTabBtn);
  if (n == "onRewardBtn") return cccontrol_selector(TrainScoreUI::onRewardBtn);
  return nullptr;
}

void TrainScoreUI::initialize() {
  if (m_tabBtn1 != nullptr) {
    // These tags are what onTabBtn reads from the sender and what refreshTabs compares with
    // m_currentTab. The first tab's scale is saved so refreshTabs can restore it on both buttons.
    m_tabBtn1->setTag(kFriendsTab);
    m_tabScale = m_tabBtn1->getScale();
  }
  if (m_tabBtn2 != nullptr) m_tabBtn2->setTag(kAllTab);
  m_currentTab = kFriendsTab;
  // The reward stays hidden and disabled until initUI finds one waiting in a ranking.
  if (m_pointLayer != nullptr) m_pointLayer->setVisible(false);
  if (m_rewardBtn != nullptr) m_rewardBtn->setEnabled(false);
  onReloadCCB();
}

void TrainScoreUI::onReloadCCB() {
  if (m_listView != nullptr) {
    // Dropping the list view makes renderItemList build a new one in the reloaded item layer.
    m_listView->removeFromParent();
    CC_SAFE_RELEASE_NULL(m_listView);
  }
  if (m_titleTF != nullptr) UIUtil::fitLabelText(m_titleTF, text("TrainScoreTitle"), false);
  setText(m_loadingTxt, text("loading"));
}

void TrainScoreUI::onActive() {
  if (m_loadingTxt != nullptr) m_loadingTxt->setVisible(false);
  refreshTabs();
  // The data stays fresh for kKeepSeconds after a fetch: fetched at t=1000, a showing at t=2800
  // redraws from the kept data and one at t=2801 fetches. Only a scoreChanged of exactly 1 forces
  // a fetch.
  const bool stale = CommUtil::getCurrentTime() >= m_lastFetch + kKeepSeconds + 1;
  if (m_own == nullptr || stale || m_scoreChanged == 1) {
    fetch();
  } else {
    initUI();
  }
}

void TrainScoreUI::fetch() {
  // The tabs stay disabled and the loading text stays shown until getModelDicCallBack gets a reply
  // that holds a ranking.
  if (m_loadingTxt != nullptr) m_loadingTxt->setVisible(true);
  if (m_tabBtn1 != nullptr) m_tabBtn1->setEnabled(false);
  if (m_tabBtn2 != nullptr) m_tabBtn2->setEnabled(false);
  m_fetching = true;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderTrainRank");
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TrainScoreUI::getModelDicCallBack), nullptr));
  command->doSend();
}

void TrainScoreUI::getModelDicCallBack(CCObject* result) {
  m_fetching = false;
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  auto* data = item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
  auto* mine =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("myRankInfo")) : nullptr;
  if (mine == nullptr) return;  // not a ranking: the next showing asks again
  // The freshness clock only starts when a ranking actually came back.
  m_lastFetch = CommUtil::getCurrentTime();
  // A train sent off since has been counted now.
  m_scoreChanged = 0;
  keep(m_own, mine);
  TKPlayer* me = player();
  const std::string nick = field(m_own, "nickName");
  // A server nickName that is empty or the text "null" is replaced in the kept record itself. It
  // becomes the player's display name, or the gameuid when that is empty too.
  if (me != nullptr && (nick.empty() || nick == "null")) {
    const std::string name =
        me->displayName.empty() ? std::to_string(me->gameuid) : me->displayName;
    m_own->setObject(CCString::create(name), "nickName");
  }
  CCArray* friends = rowsOf(data, "frankList");
  CCArray* all = rowsOf(data, "rankList");
  // m_own's rank is the server's overall place. From 101 on, the beyondList rows are appended
  // after the rankList rows.
  if (number(m_own, "rank") >= 101) all->addObjectsFromArray(rowsOf(data, "beyondList"));
  // The friends list gets a shallow copy of the own record. Renumbering there rewrites the copy's
  // rank and lastRank, and m_own keeps the server's values for the all tab and the rank check
  // above.
  CCDictionary* own = CCDictionary::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(m_own, element) { own->setObject(element->getObject(), element->getStrKey()); }
  // A zero score puts the copy last among friends before sorting: with 4 friend rows its rank
  // becomes 5. Its level is then taken from the player.
  if (atof(field(m_own, "score").c_str()) == 0) {
    own->setObject(CCString::create(std::to_string(friends->count() + 1)), "rank");
    if (me != nullptr) own->setObject(CCString::create(std::to_string(me->level)), "level");
  }
  friends->addObject(own);
  // lastRank is renumbered first, in lastRank order, and then rank in rank order. Both become
  // places within the friends list, so showMovement compares like with like; the all list keeps
  // the server's numbers.
  friends = renumber(renumber(friends, "lastRank"), "rank");
  keep(m_friendsRanking, friends);
  keep(m_allRanking, all);
  initUI();
  if (m_loadingTxt != nullptr) m_loadingTxt->setVisible(false);
  if (m_tabBtn1 != nullptr) m_tabBtn1->setEnabled(true);
  if (m_tabBtn2 != nullptr) m_tabBtn2->setEnabled(true);
}

bool TrainScoreUI::rewardWaits() {
  // A reward waits only when the record holds a rewardTime of at least 1 and positive
  // rewardPoints. onRewardBtn setting rewardPoints to "0" turns this off for the kept record.
  return m_own != nullptr && number(m_own, "rewardTime") >= 1 && number(m_own, "rewardPoints") > 0;
}

void TrainScoreUI::initUI() {
  renderItemList();
  TKPlayer* me = player();
  // The own-place box takes its level from the player, not from a ranking row.
  if (me != nullptr) setText(m_levelTxt, std::to_string(me->level));
  const bool waits = rewardWaits();
  if (m_pointLayer != nullptr) m_pointLayer->setVisible(waits);
  if (m_rewardBtn != nullptr) m_rewardBtn->setEnabled(waits);
  setText(m_timeTxt, text(waits ? "TrainScoreInfo2" : "TrainScoreInfo"));
  if (m_pointImg != nullptr) {
    // The twinkle is stopped before it restarts, so repeated initUI calls don't stack twinkles.
    m_pointImg->stopAllActions();
    if (waits) CommUtil::twinkSprite(m_pointImg, 0.5f, 0.6f);
  }
}

void TrainScoreUI::renderItemList() {
  // m_currentList is what getCurItemByIdx hands to the cells, so it must switch before the list
  // view reloads.
  keep(m_currentList, m_currentTab == kFriendsTab ? m_friendsRanking : m_allRanking);
  TKPlayer* me = player();
  const int mine = me != nullptr ? me->gameuid : 0;
  for (unsigned int i = 0; m_currentList != nullptr && i < m_currentList->count(); ++i) {
    auto* row = static_cast<CCDictionary*>(m_currentList->objectAtIndex(i));
    // The own box shows the player's row from the current list, so on the friends tab its place is
    // the renumbered one.
    if (number(row, "gameuid") == mine) {
      changeMyScoreInfo(number(row, "rank"), row);
      break;
    }
    // On the all tab with a zero own score, this fires at the first row that isn't the player's,
    // and the box shows place 0 from m_own. With a nonzero score and no own row in the list, the
    // box keeps what it showed before.
    if (m_currentTab == kAllTab && atof(field(m_own, "score").c_str()) == 0) {
      changeMyScoreInfo(0, m_own);
      break;
    }
  }
  if (m_itemLayer == nullptr) return;
  // The list view is built once and retained; later calls only reset its row count.
  if (m_listView == nullptr) {
    m_listView = TKTableViewExt<TrainScoreItem>::create();
    m_listView->retain();
    m_listView->setPosition(CCPoint(25, 0));
    m_itemLayer->addChild(m_listView);
  }
  const int count = m_currentList != nullptr ? static_cast<int>(m_currentList->count()) : 0;
  m_listView->setProperty(count, kCCScrollViewDirectionVertical, 780, 250, 740, 68);
}

void TrainScoreUI::changeMyScoreInfo(int place, CCDictionary* row) {
  // rewardPoints always comes from m_own; the other texts come from the given row.
  setText(m_numTxt, std::to_string(place));
  const std::string name = field(row, "nickName");
  setText(m_nameTxt, name.empty() ? field(row, "gameuid") : name);
  setText(m_pointTxt, field(m_own, "rewardPoints"));
  setText(m_scoreTxt, field(row, "score"));
  TrainScoreItem::showMovement(row, m_changeNumTxt, m_upImg, m_downImg, m_equalImg);
}

CCDictionary* TrainScoreUI::getCurItemByIdx(int index) {
  // An index outside the current list, or no list yet, gives null, and the cell then keeps its old
  // texts.
  if (m_currentList == nullptr || index < 0 || index >= static_cast<int>(m_currentList->count())) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(m_currentList->objectAtIndex(index));
}

void TrainScoreUI::hideVisitOffers() {
  if (m_listView == nullptr || m_listView->getTableView() == nullptr) return;
  const int count = m_currentList != nullptr ? static_cast<int>(m_currentList->count()) : 0;
  for (int i = 0; i < count; ++i) {
    // Cells the table doesn't hold come back as null or as another type, and are skipped.
    auto* cell = dynamic_cast<TrainScoreItem*>(m_listView->getTableView()->cellAtIndex(i));
    if (cell != nullptr && cell->getVisitLayer() != nullptr)
      cell->getVisitLayer()->setVisible(false);
  }
}

void TrainScoreUI::refreshTabs() {
  for (CCControlButton* button : {m_tabBtn1, m_tabBtn2}) {
    if (button == nullptr) continue;
    const char* frame =
        button->getTag() == m_currentTab ? "DlgTabBtnSelected.png" : "DlgTabBtnUnselected.png";
    // If the frame sprite can't be made, the button keeps its old background but is still
    // rescaled.
    if (CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite(frame)) {
      button->setBackgroundSpriteForState(background, CCControlStateNormal);
    }
    button->setScale(m_tabScale);
  }
}

void TrainScoreUI::onCloseBtn(CCObject* /*sender*/, unsigned int /*event*/) { close(); }

void TrainScoreUI::onTabBtn(CCObject* sender, unsigned int /*event*/) {
  auto* node = dynamic_cast<CCNode*>(sender);
  // Touching the tab already shown does nothing; switching redraws from the kept lists without
  // fetching.
  if (node == nullptr || node->getTag() == m_currentTab) return;
  m_currentTab = node->getTag();
  refreshTabs();
  renderItemList();
}

void TrainScoreUI::onRewardBtn(CCObject* /*sender*/, unsigned int /*event*/) {
  // Also stops a second tap, because the kept rewardPoints is set to "0" below before the request
  // goes out.
  if (m_own == nullptr || number(m_own, "rewardPoints") == 0) return;
  if (m_pointImg != nullptr) m_pointImg->stopAllActions();
  if (m_pointLayer != nullptr) m_pointLayer->setVisible(false);
  if (m_rewardBtn != nullptr) m_rewardBtn->setEnabled(false);
  // Collected once: the kept record no longer offers it.
  m_own->setObject(CCString::create("0"), "rewardPoints");
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderTrainReward");
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TrainScoreUI::rewardPaid), nullptr));
  command->doSend();
}

void TrainScoreUI::rewardPaid(CCObject* result) {
  // The cash the server paid flies to the purse and counts when it lands.
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  auto* data = item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
  // The amount credited is the server's points, not the kept rewardPoints, which is already 0
  // here.
  const int points = data != nullptr ? number(data, "points") : 0;
  if (points <= 0) return;
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::create(std::to_string(points)), "points");
  // Without a building to fly from, the points go to the player at once through updateCashAndCoin.
  if (m_building == nullptr) {
    if (TKPlayer* me = player()) me->updateCashAndCoin(-points, 0);
    return;
  }
  reward->retain();  // handed to the building's crediting
  BuildingUtil::buildingCollect(
      m_building, reward,
      TKHandOverCall::create(m_building, callfuncND_selector(TKIsoEntity::addValueForPlayer),
                             reward),
      true, CCPoint(0, 0));
}

}  // namespace TillKeep
