/*
 * Runs the charm-ranking popup as one shared instance over data held by TKCharmRankController. The
 * tab buttons' tags choose which controller list feeds a table view. That view is built lazily
 * inside m_itemLayer and rebuilt after each tab switch. Notifications registered in onEnter redraw
 * the list, the own-record panel and the champion line. Reward texts have the form
 * "items-animals", each part a comma list of "id:count", and the local helpers parse them for the
 * reward table, the champion line, the fly-out icons and the claim. A claim retains the layer,
 * sends a CharmRank command and is settled by onAwardPaid or onAwardRefused, each ending with a
 * release.
 */
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"

#include <cstdlib>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKCharmRankController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKTabLook.h"

using namespace engine2d;
using namespace engine2d::extension;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

TKCharmRankController* ranking() { return TKCharmRankController::shared(); }
const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Returns false and leaves out untouched when the record is null or the key is absent or not a
// string, so a failed fallback lookup keeps the earlier value.
bool field(CCDictionary* record, const char* key, std::string& out) {
  auto* value = record != nullptr ? dynamic_cast<CCString*>(record->objectForKey(key)) : nullptr;
  if (value == nullptr) return false;
  out = value->getCString();
  return true;
}

void setText(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) label->setString(text.c_str());
}

// Empty text gives no parts; otherwise every separator splits and empty pieces are kept: "a,,b"
// gives {"a","","b"} and "a," gives {"a",""}.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// The item part and the animal part of a reward text.
void parts(const std::string& reward, std::string& items, std::string& animals) {
  // Splits at the first dash only: "101:2,102:5-301:1" gives items "101:2,102:5" and animals
  // "301:1". With no dash the whole text is items and animals is empty.
  const size_t dash = reward.find('-');
  items = reward.substr(0, dash);
  animals = dash == std::string::npos ? std::string() : reward.substr(dash + 1);
}

// "id:count" -> id, count (count 0 when missing).
void entry(const std::string& text, std::string& id, int& count) {
  const size_t colon = text.find(':');
  id = text.substr(0, colon);
  // "101:3" gives id "101" and count 3. "101" and "101:" give count 0, and a non-numeric count
  // also reads as 0 through atoi.
  count = colon == std::string::npos ? 0 : atoi(text.c_str() + colon + 1);
}

TKDBBaseDefault* row(const std::string& id) {
  // Empty ids skip the database lookup and count as uncatalogued.
  return id.empty() ? nullptr : TKDatabaseDefault::shared()->objectForKey(id);
}

int readInt(CCDictionary* data, const char* key, int fallback) {
  std::string text;
  // The fallback only covers a missing or non-string value; a present but non-numeric string reads
  // as 0.
  return field(data, key, text) ? atoi(text.c_str()) : fallback;
}

}  // namespace

TKCharmRankLayer* TKCharmRankLayer::s_shared = nullptr;

// Creates the instance lazily. Only purgePopup and the destructor clear s_shared, so the first
// call after a purge builds a fresh dialog.
TKCharmRankLayer* TKCharmRankLayer::shared() {
  if (s_shared == nullptr) s_shared = new TKCharmRankLayer();
  return s_shared;
}

bool TKCharmRankLayer::exists() { return s_shared != nullptr; }

TKCharmRankLayer::TKCharmRankLayer() {
  setCCBFileName("charmRankDlg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKCharmRankLayer");
}

TKCharmRankLayer::~TKCharmRankLayer() {
  // Clears the pointer only when it still names this object. An instance kept alive by a pending
  // claim and destroyed later therefore cannot wipe a newer shared dialog.
  if (s_shared == this) s_shared = nullptr;
}

void TKCharmRankLayer::purgePopup() {
  // Instances other than the shared one are ignored. Clearing s_shared before release means a
  // destructor run inside release finds nothing to clear, and shared() never hands out the dying
  // instance.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKCharmRankLayer::onEnter() {
  TKCharmRankLayerBase::onEnter();
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  // Each observer added here is removed in onExit, so a dialog off stage gets no refreshes.
  center->addObserver(this, callfuncO_selector(TKCharmRankLayer::updateRankInfo),
                      "MsgCharmRankUpdate", nullptr);
  center->addObserver(this, callfuncO_selector(TKCharmRankLayer::updateUserRankInfo),
                      "MsgMyCharmRankUpdate", nullptr);
  center->addObserver(this, callfuncO_selector(TKCharmRankLayer::updateLastRankInfo),
                      "MsgLastRankUpdate", nullptr);
  // The list takes touches only while the dialog is on stage; onExit turns them off again.
  if (m_tableView != nullptr && m_tableView->getTableView() != nullptr) {
    m_tableView->getTableView()->setTouchEnabled(true);
  }
}

void TKCharmRankLayer::onExit() {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->removeObserver(this, "MsgCharmRankUpdate");
  center->removeObserver(this, "MsgMyCharmRankUpdate");
  center->removeObserver(this, "MsgLastRankUpdate");
  if (m_tableView != nullptr && m_tableView->getTableView() != nullptr) {
    m_tableView->getTableView()->setTouchEnabled(false);
  }
  TKCharmRankLayerBase::onExit();
}

void TKCharmRankLayer::initialize() {
  // A layout loaded anew holds no list yet.
  m_tableView = nullptr;
  // The tab buttons carry the tab constants as tags. That is how onTabBtnClick learns the chosen
  // tab and how updateTabBtn marks the active one.
  if (m_tabBtn1 != nullptr) m_tabBtn1->setTag(kFriendsTab);
  if (m_tabBtn2 != nullptr) m_tabBtn2->setTag(kNearbyTab);
  if (m_tabBtn3 != nullptr) m_tabBtn3->setTag(kWeekTab);
  // The help buttons get touch priority -1, while the list layer is set to 0 further down and
  // again in updateUserRankInfo.
  if (m_helpBtn != nullptr) m_helpBtn->setTouchPriority(-1);
  if (onHelpBtn2 != nullptr) onHelpBtn2->setTouchPriority(-1);
  // Each fresh layout starts on the week tab. The rows themselves are filled by onActive through
  // renderItemLayer, not here.
  m_currentTabIndex = kWeekTab;
  updateTabBtn();
  updateUserRankInfo(nullptr);
  updateLastRankInfo(nullptr);
  if (m_itemLayer != nullptr) m_itemLayer->setTouchPriority(0);
  // The reward table is filled once per layout load from the controller's tier rewards at that
  // moment.
  bindRewardInfo();
}

void TKCharmRankLayer::onReloadCCB() {
  TKCharmRankLayerBase::onReloadCCB();
  // Layout-dependent setup runs only when the reload actually produced a layout.
  if (getCCBLoaded()) initialize();
}

void TKCharmRankLayer::onActive() { renderItemLayer(); }

void TKCharmRankLayer::updateTabBtn() {
  for (CCControlButton* button : {m_tabBtn1, m_tabBtn2, m_tabBtn3}) {
    if (button != nullptr) setTabLook(button, button->getTag() == m_currentTabIndex, true);
  }
  // The week tab shows "Week_Charm" and the nearby tab "CharmRank_Title". Any other tag, which is
  // the friends tab, shows "Week_CharmRank_Title".
  const char* key = m_currentTabIndex == kWeekTab     ? "Week_Charm"
                    : m_currentTabIndex == kNearbyTab ? "CharmRank_Title"
                                                      : "Week_CharmRank_Title";
  if (m_charmTitleTxt != nullptr) UIUtil::fitLabelText(m_charmTitleTxt, raw(key), false);
}

void TKCharmRankLayer::onTabBtnClick(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  // Clicking the active tab again does nothing, so the table and its scroll position survive.
  if (node == nullptr || node->getTag() == m_currentTabIndex) return;
  m_currentTabIndex = node->getTag();
  updateTabBtn();
  const int now = CommUtil::getCurrentTime();
  TKCharmRankController* controller = ranking();
  // Drops the old rows and the table pointer so that renderItemLayer builds a new table sized to
  // the new height.
  auto clearList = [this](float height) {
    if (m_itemLayer != nullptr) {
      m_itemLayer->setContentSize(CCSize(780, height));
      m_itemLayer->removeAllChildren();
    }
    m_tableView = nullptr;
  };
  if (m_currentTabIndex == kNearbyTab) {
    clearList(370);
    // A cached list counts as fresh up to and including kFreshSeconds after its fetch, since
    // exactly kFreshSeconds elapsed is still below kFreshSeconds + 1. Otherwise a request goes
    // out, and the list area stays empty until updateRankInfo runs.
    if (now - controller->getNearbyFetchTime() < TKCharmRankController::kFreshSeconds + 1) {
      renderItemLayer();
    } else {
      controller->getWeekRankData();
    }
  } else if (m_currentTabIndex == kFriendsTab) {
    clearList(370);
    if (now - controller->getFriendFetchTime() < TKCharmRankController::kFreshSeconds + 1) {
      renderItemLayer();
    } else {
      controller->getFriendRankData();
    }
  } else {
    // The week tab has no freshness check and a shorter list area, 300 instead of 370.
    clearList(300);
    renderItemLayer();
  }
  // m_selfSprite shows only on the week tab.
  if (m_selfSprite != nullptr) m_selfSprite->setVisible(m_currentTabIndex == kWeekTab);
}

void TKCharmRankLayer::renderItemLayer() {
  if (m_itemLayer == nullptr) return;
  // A table is made only when none exists, which after a tab switch means one per switch. It takes
  // the layer's current height, so the 370 or 300 set by clearList becomes its visible height.
  if (m_tableView == nullptr) {
    m_tableView = TKTableViewExt<TKCharmRankItem>::create();
    m_tableView->setPosition(CCPointZero);
    m_itemLayer->addChild(m_tableView);
  }
  // Drawing the list always hides the help page, so a redraw from a notification closes it too.
  if (teachLayer != nullptr) teachLayer->setVisible(false);
  m_itemLayer->setVisible(true);
  TKCharmRankController* controller = ranking();
  // An unmatched tab tag keeps the previously chosen list.
  if (m_currentTabIndex == kFriendsTab) {
    m_curRankList = controller->getFriendRankList();
  } else if (m_currentTabIndex == kNearbyTab) {
    m_curRankList = controller->getNearbyRankList();
  } else if (m_currentTabIndex == kWeekTab) {
    m_curRankList = controller->getWeekRankList();
  }
  // A null list shows as zero rows.
  const int count = m_curRankList != nullptr ? static_cast<int>(m_curRankList->count()) : 0;
  m_tableView->setProperty(count, kCCScrollViewDirectionVertical, 780,
                           static_cast<int>(m_itemLayer->getContentSize().height), 740, 90);
}

void TKCharmRankLayer::updateRankInfo(CCObject*) { renderItemLayer(); }

CCObject* TKCharmRankLayer::getCurItemByIdx(int index) {
  // A missing list or a negative or out-of-range index gives null instead of an array access.
  if (m_curRankList == nullptr || index < 0 ||
      index >= static_cast<int>(m_curRankList->count())) {
    return nullptr;
  }
  return m_curRankList->objectAtIndex(index);
}

void TKCharmRankLayer::onHelpBtnClick(CCObject*, unsigned int) {
  if (teachLayer == nullptr || m_itemLayer == nullptr) return;
  // The list takes the help page's old visibility before the page flips, so exactly one of them
  // shows. With help hidden, the list hides and help shows; with help shown, the reverse.
  m_itemLayer->setVisible(teachLayer->isVisible());
  teachLayer->setVisible(!teachLayer->isVisible());
}

void TKCharmRankLayer::onCloseClick(CCObject*, unsigned int) { close(); }

void TKCharmRankLayer::updateUserRankInfo(CCObject*) {
  // The portrait node is created once and retained; the base destructor releases it.
  if (m_headImgNode == nullptr) {
    m_headImgNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_headImgNode);
  }
  if (m_reciveBtn != nullptr) {
    m_reciveBtn->setTitleForState(CCString::create(raw("Receive")), CCControlStateNormal);
  }
  if (m_headImgNode != nullptr && m_pPortraitImage != nullptr) {
    m_headImgNode->initHeadImg(m_pPortraitImage, 0.5f);
    if (lifeFriendbg != nullptr) m_headImgNode->initHeadImgBg(lifeFriendbg);
  }
  // The claim button starts hidden on each refresh. updateLastRewardState shows it again only when
  // a last-week reward waits.
  if (m_reciveBtn != nullptr) {
    m_reciveBtn->setEnabled(false);
    m_reciveBtn->setVisible(false);
  }
  updateLastRewardState();
  if (m_itemLayer != nullptr) m_itemLayer->setTouchPriority(0);
}

void TKCharmRankLayer::showOwnRecord(CCDictionary* record) {
  std::string text;
  // Missing fields leave their labels as they were. m_shownRank changes only when a rank is
  // present, and the claim uses that value.
  if (field(record, "rank", text)) {
    setText(m_rankTxt, text);
    m_shownRank = atoi(text.c_str());
  }
  std::string name;
  if (field(record, "nickName", name)) {
    // An empty nickname falls back to gameuid. If gameuid is absent too, the label is set empty.
    if (name.empty()) field(record, "gameuid", name);
    setText(m_nameTxt, name);
  }
  // Passing the score through atoi normalises it: "0012" shows as "12" and a non-numeric score as
  // "0".
  if (field(record, "score", text)) setText(m_charmTxt, std::to_string(atoi(text.c_str())));
  if (field(record, "level", text)) setText(m_levelTxt, text);
}

void TKCharmRankLayer::updateLastRewardState() {
  TKCharmRankController* controller = ranking();
  CCDictionary* last = controller->getMyLastWeekInfo();
  // Without a last-week record the panel shows this week's.
  if (last == nullptr) {
    updateCurrentRewardState();
    return;
  }
  showOwnRecord(last);
  const int score = readInt(last, "score", 0);
  // The claim is offered only for award state 1, a shown rank from 1 to 100 and a positive score.
  // Rank 37 with score 5 shows the button; rank 120 or score 0 falls through to this week's panel.
  if (controller->getAwardState() == 1 && m_shownRank >= 1 && m_shownRank <= 100 && score >= 1) {
    setText(m_weekTxt, raw("last_week"));
    if (m_reciveBtn != nullptr) {
      m_reciveBtn->setEnabled(true);
      m_reciveBtn->setVisible(true);
    }
    return;
  }
  // Falling through overwrites the panel with this week's record if one exists. Otherwise last
  // week's figures stay shown, with the button hidden.
  updateCurrentRewardState();
}

void TKCharmRankLayer::updateCurrentRewardState() {
  // Without this week's record the labels keep whatever they showed before.
  if (CCDictionary* week = ranking()->getMyWeekInfo()) {
    setText(m_weekTxt, raw("current_week"));
    showOwnRecord(week);
  }
  if (m_reciveBtn != nullptr) {
    m_reciveBtn->setEnabled(false);
    m_reciveBtn->setVisible(false);
  }
}

void TKCharmRankLayer::updateLastRankInfo(CCObject*) {
  TKCharmRankController* controller = ranking();
  // Zero or negative days hide the countdown instead of showing a non-positive number.
  const int days = controller->getLeftDays(controller->getWeekEnd());
  if (m_RewardTimeTxt != nullptr) {
    m_RewardTimeTxt->setVisible(days > 0);
    if (days > 0) {
      setText(m_RewardTimeTxt, TKLocalization::sharedLocalization()->getTextEx(
                                   "Balance_Time", std::to_string(days).c_str()));
    }
  }
  CCArray* last = controller->getLastWeekRankList();
  // The champion is the first entry of last week's list. An empty or missing list leaves the
  // champion line unchanged.
  auto* champion =
      last != nullptr && last->count() > 0 ? dynamic_cast<CCDictionary*>(last->objectAtIndex(0))
                                           : nullptr;
  std::string name;
  if (champion != nullptr && field(champion, "nickName", name)) {
    if (name.empty()) field(champion, "gameuid", name);
    // The champion text names the reward of rank 1, the same tier as the first row of the reward
    // table.
    const std::string reward = getRewardTxt(controller->getCharmRankByRank(1));
    setText(m_rankHintTxt,
            TKLocalization::sharedLocalization()->getTextEx("Last_WeekChampion_Reward_Text",
                                                            name.c_str(), reward.c_str()));
  }
}

void TKCharmRankLayer::bindRewardInfo() {
  setText(m_rewardText, raw("reward_hint"));
  // Each tier binds a label text and a count label. Only the first tier also has a second count
  // label and a picture.
  struct Tier {
    const char* label;
    int rank;
    CCLabelTTF* text;
    CCLabelTTF* count;
    CCLabelTTF* second;
    CCSprite* picture;
  } tiers[] = {
      {"1", 1, m_reward_Txt1, m_reward_num1, m_reward_num12, m_extralSprite},
      {"2-5", 2, m_reward_Txt2, m_reward_num2, nullptr, nullptr},
      {"6-10", 6, m_reward_Txt3, m_reward_num3, nullptr, nullptr},
      {"11-20", 11, m_reward_Txt4, m_reward_num4, nullptr, nullptr},
      {"21-50", 21, m_reward_Txt5, m_reward_num5, nullptr, nullptr},
      {"51-100", 51, m_reward_Txt6, m_reward_num6, nullptr, nullptr},
  };
  TKLocalization* loc = TKLocalization::sharedLocalization();
  // Each tier asks the controller for the reward of its first place, for example 21 for "21-50".
  for (const Tier& tier : tiers) {
    setText(tier.text, loc->getTextEx("reward_rank", tier.label));
    bindRewardNumInfo(getRewardIDAndNumStr(ranking()->getCharmRankByRank(tier.rank)), tier.count,
                      tier.second, tier.picture);
  }
}

std::string TKCharmRankLayer::getRewardIDAndNumStr(std::string reward) {
  std::string items, animals;
  parts(reward, items, animals);
  std::string out;
  // Items pass through unchecked, with their own counts.
  for (const std::string& item : split(items, ',')) {
    if (!out.empty()) out += ",";
    out += item;
  }
  // Animals keep only their id, get count 1 and are dropped when the database has no row.
  // "101:2,102:5-301:3" gives "101:2,102:5,301:1" when 301 is catalogued, else "101:2,102:5".
  for (const std::string& animal : split(animals, ',')) {
    const std::string id = animal.substr(0, animal.find(':'));
    if (row(id) != nullptr) out += "," + id + ":1";
  }
  // An item part left empty must not leave a leading comma.
  if (!out.empty() && out[0] == ',') out.erase(0, 1);
  return out;
}

void TKCharmRankLayer::bindRewardNumInfo(std::string entries, CCLabelTTF* label1,
                                         CCLabelTTF* label2, CCSprite* picture2) {
  // Only the first two entries are used. "101:2,301:1" sets label1 to "X2", label2 to "X1" and the
  // picture to the "301.png" frame.
  const std::vector<std::string> list = split(entries, ',');
  if (list.empty()) return;
  std::string id;
  int count = 0;
  entry(list[0], id, count);
  setText(label1, "X" + std::to_string(count));
  // Without a second entry or a second label only the first count is shown, which is the case for
  // tiers 2 to 6.
  if (list.size() < 2 || label2 == nullptr) return;
  entry(list[1], id, count);
  setText(label2, "X" + std::to_string(count));
  if (picture2 != nullptr) {
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet((id + ".png").c_str())) {
      picture2->setDisplayFrame(frame);
    }
    // The picture is scaled even when no frame was found, so the layout's own image shrinks too.
    picture2->setScale(0.6f);
  }
}

std::string TKCharmRankLayer::getRewardTxt(std::string reward) {
  std::string items, animals;
  parts(reward, items, animals);
  std::string out;
  // Items without a catalogue row are dropped. "101:2-301:1" gives "2  " plus the name of 101 plus
  // two spaces, then " 1   " plus the name of 301. The row's name is looked up as a localization
  // key.
  for (const std::string& item : split(items, ',')) {
    std::string id;
    int count = 0;
    entry(item, id, count);
    if (TKDBBaseDefault* r = row(id)) {
      out += std::to_string(count) + "  " + raw(r->name.c_str()) + "  ";
    }
  }
  for (const std::string& animal : split(animals, ',')) {
    if (TKDBBaseDefault* r = row(animal.substr(0, animal.find(':')))) {
      out += std::string(" 1   ") + raw(r->name.c_str()) + "  ";
    }
  }
  return out;
}

void TKCharmRankLayer::onReciveBtnClick(CCObject*, unsigned int) {
  // m_shownRank is the rank last shown on the panel, as set by showOwnRecord.
  const std::string reward = ranking()->getCharmRankByRank(m_shownRank);
  // A place no tier covers has nothing to claim.
  if (reward.empty()) return;
  std::string items, animals;
  parts(reward, items, animals);
  // The fly-out runs before the request is sent and credits nothing.
  playAnimal(reward);
  int dataid = 0;
  // dataid stays 0 when there is no animal house or house model.
  if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
    if (TKNewAnimalHouse* model = house->getHouseModel()) dataid = model->dataId;
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("CharmRank");
  command->add("action", "getRankAward");
  command->add("rank", m_shownRank);
  command->add("dataid", dataid);
  // Only the item part of the reward goes into the request.
  command->add("award", items);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKCharmRankLayer::onAwardPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKCharmRankLayer::onAwardRefused), nullptr));
  retain();  // until the answer: the dialog may be closed and purged meanwhile
  command->doSend();
  // Disabling the button and setting award state 2 at once block a second claim while the answer
  // is pending, because updateLastRewardState offers the claim only in state 1.
  if (m_reciveBtn != nullptr) m_reciveBtn->setEnabled(false);
  ranking()->updateAwardState(2);
  // The panel switches to this week's record and hides the button.
  updateCurrentRewardState();
}

void TKCharmRankLayer::onAwardPaid(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  // A reply without a "data" dictionary credits nothing but still releases the layer.
  auto* data = item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (data != nullptr && me != nullptr) {
    // The purse and the package take the server's figures.
    const int points = readInt(data, "points", me->points);
    const int coin = readInt(data, "coin", me->coin);
    me->updateCashAndCoin(me->points - points, me->coin - coin);
    const int exp = readInt(data, "exp", me->exp);
    // Experience goes the other way, server minus local, and only when it changed: local 40 and
    // server 55 pass 15.
    if (exp != me->exp) me->updatePlayerData("exp", exp - me->exp);
    if (auto* package = dynamic_cast<CCDictionary*>(data->objectForKey("package"))) {
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(package, element) {
        auto* count = dynamic_cast<CCString*>(element->getObject());
        // Non-string counts are skipped, and so are all entries when there is no session.
        if (count == nullptr || session == nullptr) continue;
        const std::string id = element->getStrKey();
        // Each package count is the server's total, turned into a difference: local 3 and server 5
        // pass 2.
        session->updatePackageItemCountById(
            id, count->intValue() - session->getItemCountInPackageById(id));
      }
    }
    // The animal the server put into the house, with the temperament it drew.
    std::string record;
    const int animal = readInt(data, "animal", 0);
    if (animal > 0 && field(data, "record", record)) {
      if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
        const std::vector<std::string> values = split(record, ':');
        // The sixth colon-separated field of the record is the temperament. A record with fewer
        // than six fields gets 1.
        const int character = values.size() > 5 ? atoi(values[5].c_str()) : 1;
        house->addNewAnimal(animal, character, false);
      }
    }
  }
  // Balances the retain taken before the request was sent.
  release();
}

void TKCharmRankLayer::onAwardRefused(CCObject*) {
  // Nothing was credited before the answer; the own records say again
  // whether the reward waits.
  ranking()->getUserRankData();
  // Balances the retain taken before the request was sent.
  release();
}

void TKCharmRankLayer::playAnimal(std::string reward) {
  // Icons start at the claim button's world position, or at the origin when the button or its
  // parent is missing.
  CCPoint start = CCPointZero;
  if (m_reciveBtn != nullptr && m_reciveBtn->getParent() != nullptr) {
    start = m_reciveBtn->getParent()->convertToWorldSpace(m_reciveBtn->getPosition());
  }
  std::string items, animals;
  parts(reward, items, animals);
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // Without a session no icon flies.
  if (session == nullptr) return;
  // The flights only show the reward (nothing is credited on landing): the
  // server's answer credits it.
  auto fly = [this, session, &start](const std::string& id, int count) {
    BuildingUtil::buildingCollect(
        nullptr, session->createRewardDict(id, count),
        CCCallFuncND::create(this, callfuncND_selector(TKCharmRankLayer::rewardbackFunc), nullptr),
        false, start);
  };
  for (const std::string& item : split(items, ',')) {
    std::string id;
    int count = 0;
    entry(item, id, count);
    // Items with an empty id are skipped. Animals fly with count 1 whatever count they list.
    if (!id.empty()) fly(id, count);
  }
  for (const std::string& animal : split(animals, ',')) {
    const std::string id = animal.substr(0, animal.find(':'));
    if (!id.empty()) fly(id, 1);
  }
}

void TKCharmRankLayer::rewardbackFunc(CCNode*, void*) {
  // A landed icon credits nothing: the claim's answer did (onAwardPaid).
}

}  // namespace TillKeep
