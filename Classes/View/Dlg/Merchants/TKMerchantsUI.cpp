/*
 * Runs the merchant daily-task board: up to three task rows read from the session's
 * merchantTaskList, a round progress bar with a reward box, and an exchange panel that spends suns
 * on buffs (slots 0 to 2) or items. Every server action is a "DailyMission" command with a
 * TKCommandUndo attached. The board applies the effect locally at once, onRefused reverses it, and
 * onReply takes the server's figures. onActive registers the kOwnTick game tick, which drives the
 * refresh countdowns and the buff countdown. Nodes from merchantsUI.ccbi are bound either into the
 * per-row arrays or into the m_members dictionary by name.
 */
#include "View/Dlg/Merchants/TKMerchantsUI.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKMissionDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The one board instance. shared() creates it on first use; the destructor or purgePopup clears
// it.
TKMerchantsUI* s_shared = nullptr;

// Reward id that creditTaskReward and onLastClick route to the player's "visitEnerge" figure
// instead of the package.
constexpr int kVisitEnergyItem = 100034;
// As a task reward it is credited to the package item of the same id. As a round reward,
// onLastClick credits kVoucherItem instead.
constexpr int kCashItem = 100020;
// Round reward id that onLastClick credits through updateCashAndCoin and flies as "coin".
constexpr int kCoinItem = 100021;
constexpr int kVoucherItem = 100024;
// Experience the completion view grants at once and a refused completion takes back; the
// experienceLb text "x10" is written to match it.
constexpr int kTaskExp = 10;
// Tag under which the progress timer is added to progressLayer, so onProgressTimer builds it once
// and finds it afterwards.
constexpr int kBarTag = 999;
// The round reward flight plays only when a container with this tag exists.
constexpr int kFlightContainer = 2500;
// Speed-up price threshold: 2400 seconds or less remaining costs 1, anything more costs 3. For
// example, 2401 seconds costs 3.
constexpr int kSpeedUpCheapSeconds = 2400;
// Tick queue names. kOwnTick is added on showing and removed on closing. kBuffTick runs only while
// a bought buff counts down and is removed by the close button and by each toggle of the exchange
// panel.
const char* const kOwnTick = "TKMerchantsUI";
const char* const kBuffTick = "merchantsUI";
const char* const kTaskButton = "missionjidutiao1.png";
const char* const kReturnButton = "misssionReturn.png";
const char* const kWaitingPicture = "missionNling.png";

// Mission conditions whose sentence takes only the target count; any other condition is a goods id
// whose localized name fills a third slot.
const char* const kKeywords[] = {"lottery",     "openboxs", "getfriendinfo", "tradeshop",
                                 "friendharverst", "domate", "fruitrevive",   "ordercar",
                                 "helpnpc",     "ordertrain", "destroytree"};

// Member-name prefixes that, followed by a final digit 0, 1 or 2, bind to the per-row arrays
// rather than to m_members.
const char* const kRowFamilies[] = {"sprite",  "taskText",  "buff",       "numText",  "right",
                                    "trashbtn", "jiasuLayer", "energybtn", "pointText"};

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
int now() { return CommUtil::getCurrentTime(); }

TKLocalization* loc() { return TKLocalization::sharedLocalization(); }
std::string raw(const char* key) { return loc()->getRawText(key); }

bool isKeyword(const std::string& condition) {
  for (const char* keyword : kKeywords) {
    if (condition == keyword) return true;
  }
  return false;
}

// Yields an empty string when the dictionary is null, the key is missing, or the value is not a
// CCString, so callers never test for null.
std::string field(CCDictionary* dict, const char* key) {
  auto* text = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return text != nullptr ? text->getCString() : "";
}

// Stores a fresh CCString under the key, replacing any previous value; does nothing for a null
// dictionary.
void setField(CCDictionary* dict, const char* key, const std::string& value) {
  if (dict != nullptr) dict->setObject(CCString::create(value), key);
}

// Bounds-checked lookup: an out-of-range index, such as the -1 used for a sender without a tag,
// yields null rather than an error.
CCDictionary* taskAt(int i) {
  TKGameSession* s = session();
  if (s == nullptr || s->merchantTaskList == nullptr || i < 0 ||
      i >= static_cast<int>(s->merchantTaskList->count())) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(s->merchantTaskList->objectAtIndex(i));
}

// Capped at three because the board has only three rows; the 3u keeps std::min on the unsigned
// type that count() returns.
int taskCount() {
  TKGameSession* s = session();
  return s != nullptr && s->merchantTaskList != nullptr
             ? static_cast<int>(std::min(3u, s->merchantTaskList->count()))
             : 0;
}

// Bounds-checked like taskAt, so a non-null result also proves the session exists.
CCDictionary* roundAt(int position) {
  TKGameSession* s = session();
  if (s == nullptr || s->merchantList == nullptr || position < 0 ||
      position >= static_cast<int>(s->merchantList->count())) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(s->merchantList->objectAtIndex(position));
}

// The buff record sits at position 3 when the round list has four entries.
CCDictionary* buffRecord() {
  TKGameSession* s = session();
  return s != nullptr && s->merchantList != nullptr && s->merchantList->count() == 4 ? roundAt(3)
                                                                                       : nullptr;
}

// Number of rounds already finished; the board treats three or more as no further chance to gain.
int finishedCount() { return session() != nullptr ? session()->merchantFinishedCount : 0; }

// Keeps the sprite's current frame when no frame of that name can be created.
void setFrame(CCSprite* sprite, const std::string& name) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(name.c_str())) {
    sprite->setDisplayFrame(frame);
  }
}

// Changes only the normal-state background; the other states keep what the ccbi set.
void setButtonBackground(CCControlButton* button, const char* frame) {
  if (button == nullptr) return;
  if (CCScale9Sprite* sprite = TKTextureController::shared()->createScale9Sprite(frame)) {
    button->setBackgroundSpriteForState(sprite, CCControlStateNormal);
  }
}

void say(const std::string& text, const ccColor3B& colour, float size) {
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, colour, size);
}

void fitTitle(CCLabelTTF* label, const std::string& text, float size) {
  if (label == nullptr) return;
  label->setFontSize(size);
  UIUtil::fitLabelText(label, text, false);
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void enable(CCControlButton* button, bool on) {
  if (button != nullptr) button->setEnabled(on);
}

// The package changes only by a difference, so an absolute count is reached by applying count
// minus held. For example, held 40 and count 55 gives +15; when they are equal no update is made.
void setSuns(int count) {
  TKGameSession* s = session();
  if (s == nullptr) return;
  const int held = s->getItemCountInPackageById(TKMerchantsUI::kSunItem);
  if (count != held) s->updatePackageItemCountById(TKMerchantsUI::kSunItem, count - held);
}

// Credits a task's reward as the completion view does: visit energy, the
// package's 100020, or suns.
void creditTaskReward(int rewardId, int count) {
  if (rewardId == kVisitEnergyItem) {
    if (player() != nullptr) player()->updatePlayerData("visitEnerge", count);
  } else if (rewardId == kCashItem) {
    if (session() != nullptr) session()->updatePackageItemCountById(kCashItem, count);
  } else {
    // Every id other than the two above is counted as suns. A negative count, as an undo passes,
    // lowers the held suns by the same amount.
    setSuns(TKMerchantsUI::sunCount() + count);
  }
}

// Starts a "DailyMission" command with its action. Callers add their fields and attach an undo
// before calling doSend.
TKNetCommand* dailyMission(const char* action) {
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("DailyMission");
  cmd->add("action", action);
  return cmd;
}

// Builds the "rewardid:rewardCount" pair sent as the award. For example, rewardid "7" and
// rewardCount "5" give "7:5".
std::string award(CCDictionary* task) {
  return field(task, "rewardid") + ":" + field(task, "rewardCount");
}

}  // namespace

// ---------------------------------------------------------------------------
// Singleton and layout.

TKMerchantsUI* TKMerchantsUI::shared() {
  if (s_shared == nullptr) s_shared = new TKMerchantsUI();
  return s_shared;
}

bool TKMerchantsUI::exists() { return s_shared != nullptr; }

// The exchange list and the member dictionary are retained so they live until the destructor,
// independent of autorelease pools.
TKMerchantsUI::TKMerchantsUI() {
  setCCBFileName("merchantsUI.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKMerchantsUI");
  setAllowCleanOnClose(false);
  m_exchangeList = CCArray::create();
  m_exchangeList->retain();
  m_members = CCDictionary::create();
  m_members->retain();
}

// Clears the singleton only when it points here, and removes both tick queues so the controller
// never ticks a destroyed board. Row nodes were retained by keep(), so they are released here.
TKMerchantsUI::~TKMerchantsUI() {
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kOwnTick);
  TKGameController::shared()->removeGameTickQueue(kBuffTick);
  CC_SAFE_RELEASE(m_exchangeList);
  CC_SAFE_RELEASE(m_members);
  for (int i = 0; i < 3; ++i) {
    CC_SAFE_RELEASE(m_sprite[i]);
    CC_SAFE_RELEASE(m_taskText[i]);
    CC_SAFE_RELEASE(m_buff[i]);
    CC_SAFE_RELEASE(m_numText[i]);
    CC_SAFE_RELEASE(m_right[i]);
    CC_SAFE_RELEASE(m_trashbtn[i]);
    CC_SAFE_RELEASE(m_jiasuLayer[i]);
    CC_SAFE_RELEASE(m_energybtn[i]);
    CC_SAFE_RELEASE(m_pointText[i]);
  }
}

// Only the current singleton releases itself; a second call, or a call on another instance, does
// nothing.
void TKMerchantsUI::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

int TKMerchantsUI::getType() { return m_type; }
void TKMerchantsUI::setType(int type) { m_type = type; }
int TKMerchantsUI::getMissionidType() { return m_missionId; }
void TKMerchantsUI::setMissionidType(int missionId) { m_missionId = missionId; }

// Returns null both for names never bound and for bound objects that are not nodes.
CCNode* TKMerchantsUI::member(const std::string& name) {
  return dynamic_cast<CCNode*>(m_members->objectForKey(name));
}

// Rows 0 to 2 only; any other row or an unknown family gives null.
CCNode* TKMerchantsUI::rowMember(const std::string& family, int row) {
  if (row < 0 || row > 2) return nullptr;
  if (family == "sprite") return m_sprite[row];
  if (family == "taskText") return m_taskText[row];
  if (family == "buff") return m_buff[row];
  if (family == "numText") return m_numText[row];
  if (family == "right") return m_right[row];
  if (family == "trashbtn") return m_trashbtn[row];
  if (family == "jiasuLayer") return m_jiasuLayer[row];
  if (family == "energybtn") return m_energybtn[row];
  if (family == "pointText") return m_pointText[row];
  return nullptr;
}

// Retains the new node before releasing the old one, so rebinding the same node never frees it. A
// node of the wrong type leaves the slot null.
template <class T>
static void keep(T*& slot, CCNode* node) {
  T* typed = dynamic_cast<T*>(node);
  CC_SAFE_RETAIN(typed);
  CC_SAFE_RELEASE(slot);
  slot = typed;
}

// The row comes from onAssignCCBMemberVariable, which only passes 0 to 2.
void TKMerchantsUI::bindRow(const std::string& family, int row, CCNode* node) {
  if (family == "sprite") keep(m_sprite[row], node);
  else if (family == "taskText") keep(m_taskText[row], node);
  else if (family == "buff") keep(m_buff[row], node);
  else if (family == "numText") keep(m_numText[row], node);
  else if (family == "right") keep(m_right[row], node);
  else if (family == "trashbtn") keep(m_trashbtn[row], node);
  else if (family == "jiasuLayer") keep(m_jiasuLayer[row], node);
  else if (family == "energybtn") keep(m_energybtn[row], node);
  else if (family == "pointText") keep(m_pointText[row], node);
}

// A name such as "taskText1" goes to m_taskText[1]. A name such as "label1", whose prefix is no
// row family, falls through to m_members like any other name. Every non-null node for this target
// is accepted.
bool TKMerchantsUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                              CCNode* node) {
  if (target != this || memberName == nullptr || node == nullptr) return false;
  const std::string name = memberName;
  const char last = name.empty() ? '\0' : name.back();
  if (last >= '0' && last <= '2') {
    const std::string family = name.substr(0, name.size() - 1);
    for (const char* known : kRowFamilies) {
      if (family == known) {
        bindRow(family, last - '0', node);
        return true;
      }
    }
  }
  m_members->setObject(node, name);
  return true;
}

// Maps the ccbi's handler names to methods; "onCloseBtnClick" resolves to onCloseBtn.
SEL_CCControlHandler TKMerchantsUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onbuffClick") return cccontrol_selector(TKMerchantsUI::onbuffClick);
  if (n == "onTrashClick") return cccontrol_selector(TKMerchantsUI::onTrashClick);
  if (n == "onEnergyClick") return cccontrol_selector(TKMerchantsUI::onEnergyClick);
  if (n == "onCloseBtnClick") return cccontrol_selector(TKMerchantsUI::onCloseBtn);
  if (n == "onOkClick") return cccontrol_selector(TKMerchantsUI::onOkClick);
  if (n == "onbuyBuffClick") return cccontrol_selector(TKMerchantsUI::onbuyBuffClick);
  if (n == "onManTipClick") return cccontrol_selector(TKMerchantsUI::onManTipClick);
  if (n == "onLastClick") return cccontrol_selector(TKMerchantsUI::onLastClick);
  if (n == "onReceiveClick") return cccontrol_selector(TKMerchantsUI::onReceiveClick);
  return nullptr;
}

void TKMerchantsUI::initialize() { initItemConfig(); }

// ---------------------------------------------------------------------------
// Showing and closing.

void TKMerchantsUI::onActive() {
  m_toggleCount = 0;
  m_tipsActive = false;
  // A board first loaded before the merchant data arrived has no exchange.
  if (m_exchangeList->count() == 0) initItemConfig();
  show(member("buffBtn"), true);
  show(member("taskLayer"), true);
  show(member("receiveBtn"), false);
  show(member("rewardLayer"), false);
  show(member("buffExchangeLayer"), false);
  enable(dynamic_cast<CCControlButton*>(member("lastRewardbtn")), false);
  // Registers onGameTick so waiting rows count down while the board is shown.
  TKGameController::shared()->addGameTickQueue(kOwnTick, this);
  setButtonBackground(dynamic_cast<CCControlButton*>(member("buffBtn")), kTaskButton);
  onTaskInformation();
  updateSunNumLb();
  onProgressTimer();
  // A type of 1 opens the completion view, which credits the matching finished task; any other
  // type opens the task view.
  if (m_type == 1) {
    oncompletePopup();
  } else {
    onshowTaskPopup();
  }
  if (CCDictionary* record = buffRecord()) {
    m_buffExpiry = CommUtil::toInt(field(record, "buffexpiretime"));
    const int id = CommUtil::toInt(field(record, "buffid"));
    // The record's buffid is 1-based. For example, "2" gives index 1, and any value outside 1 to 3
    // gives -1 (no buff).
    m_buffIndex = id >= 1 && id <= 3 ? id - 1 : -1;
    updateBuffBuyBtn();
  }
  // The warning starts at 100 suns, the same value at which updateSunNumLb caps the displayed
  // count.
  if (sunCount() >= 100) say(raw("sunLimitTip"), ccc3(0, 0, 0), 32.0f);
}

// Stops only the task countdown; the buff tick is removed by onCloseBtn before it calls close().
void TKMerchantsUI::onClose() {
  TKGameController::shared()->removeGameTickQueue(kOwnTick);
  GameUIFactory::onClose();
}

void TKMerchantsUI::onCloseBtn(CCObject*, unsigned int) {
  TKGameController::shared()->removeGameTickQueue(kBuffTick);
  close();
}

// ---------------------------------------------------------------------------
// Rows.

int TKMerchantsUI::speedUpCost(int remaining) {
  return remaining <= kSpeedUpCheapSeconds ? 1 : 3;
}

int TKMerchantsUI::sunCount() {
  return session() != nullptr ? session()->getItemCountInPackageById(kSunItem) : 0;
}

// Rows past the task count hide their picture, counter, text, reward, tick, trash button and
// waiting layer. Used rows are drawn in full by drawRow.
void TKMerchantsUI::onTaskInformation() {
  const int count = taskCount();
  for (int i = 0; i < 3; ++i) {
    const bool used = i < count;
    for (CCNode* node : {static_cast<CCNode*>(m_sprite[i]), static_cast<CCNode*>(m_numText[i])}) {
      show(node, used);
    }
    if (!used) {
      for (CCNode* node : {static_cast<CCNode*>(m_taskText[i]), static_cast<CCNode*>(m_buff[i]),
                           static_cast<CCNode*>(m_right[i]), static_cast<CCNode*>(m_trashbtn[i]),
                           m_jiasuLayer[i]}) {
        show(node, false);
      }
      continue;
    }
    drawRow(i);
  }
}

// Draws one of three row states. A done task shows target/target with a tick. A task whose
// detailCount has reached its target but is not yet marked is marked and sent. A task with a
// positive refreshtime shows a countdown with a speed-up price. Any other task shows progress with
// a give-up button.
void TKMerchantsUI::drawRow(int i) {
  CCDictionary* task = taskAt(i);
  auto* mission = dynamic_cast<TKMissionDefault*>(
      TKDatabaseDefault::shared()->objectForKey(field(task, "missionid")));
  // A missing task or an unknown mission id leaves the row as it was.
  if (task == nullptr || mission == nullptr) return;
  const std::string& condition = mission->condition;
  const std::string& target = mission->complete;
  std::string sentence;
  if (isKeyword(condition)) {
    sentence = loc()->getTextEx(mission->name.c_str(), target.c_str());
  } else {
    TKDBBaseDefault* goods = TKDatabaseDefault::shared()->objectForKey(condition);
    // When the condition names no database row, the raw condition text stands in for the goods
    // name.
    const std::string goodsName = goods != nullptr ? raw(goods->name.c_str()) : condition;
    sentence = loc()->getTextEx(mission->name.c_str(), target.c_str(), goodsName.c_str());
  }
  const std::string kindPicture = condition + ".png";
  // Three finished rounds show every row as done, whatever its own flag says.
  const bool done = field(task, "iscomplete") == "1" || finishedCount() >= 3;
  const std::string progress = (done ? target : field(task, "detailCount")) + "/" + target;

  if (m_taskText[i] != nullptr) {
    m_taskText[i]->setFontSize(25);
    m_taskText[i]->setString(sentence.c_str());
  }
  // Reward icons are children of rewadLayer tagged by row index.
  if (CCNode* rewards = member("rewadLayer")) {
    setFrame(dynamic_cast<CCSprite*>(rewards->getChildByTag(i)), field(task, "rewardid") + ".png");
  }
  if (m_buff[i] != nullptr) {
    UIUtil::fitLabelText(m_buff[i], raw("x") + field(task, "rewardCount"), false);
  }
  setFrame(m_sprite[i], kindPicture);

  const std::string refresh = field(task, "refreshtime");
  // The comparison is of strings. For example, target "5" with detailCount "5" and iscomplete "0"
  // is reached: the row shows "5/5" and completeRow runs.
  const bool reached = !done && field(task, "detailCount") == target;
  const bool waiting = !done && !reached && CommUtil::toInt(refresh) > 0;
  if (done || reached) {
    if (m_numText[i] != nullptr) {
      m_numText[i]->setString((reached ? target + "/" + target : progress).c_str());
    }
    show(m_right[i], true);
    show(m_trashbtn[i], false);
    show(m_jiasuLayer[i], false);
    show(m_buff[i], true);
    show(m_taskText[i], true);
    if (reached) completeRow(i);
  } else if (waiting) {
    // The remaining time may already be negative; the clock is clamped to zero, and onGameTick
    // does the refresh.
    const int remaining = CommUtil::toInt(refresh) - now();
    setFrame(m_sprite[i], kWaitingPicture);
    show(m_buff[i], false);
    show(m_taskText[i], false);
    show(m_right[i], false);
    show(m_trashbtn[i], false);
    show(m_jiasuLayer[i], true);
    if (m_pointText[i] != nullptr) {
      m_pointText[i]->setString(std::to_string(speedUpCost(remaining)).c_str());
    }
    if (m_numText[i] != nullptr) {
      m_numText[i]->setString(CommUtil::getClockTimeString(std::max(0, remaining)).c_str());
    }
  } else {
    if (m_numText[i] != nullptr) m_numText[i]->setString(progress.c_str());
    show(m_trashbtn[i], true);
    show(m_right[i], false);
    show(m_jiasuLayer[i], false);
    show(m_buff[i], true);
    show(m_taskText[i], true);
  }
}

// Marks the task locally before sending, so the progress bar counts it and a redraw sees it as
// done rather than reached and does not send again. The reward is credited from the reply.
void TKMerchantsUI::completeRow(int i) {
  setField(taskAt(i), "iscomplete", "1");
  sendTaskCompletion(i, true);
}

// "completeDailyMissionByNode" for task i. A refusal makes the task open
// again and takes back what `credit` gave; the answer's figures replace the
// board's.
void TKMerchantsUI::sendTaskCompletion(int i, bool creditOnReply) {
  CCDictionary* task = taskAt(i);
  if (task == nullptr || session() == nullptr) return;
  TKNetCommand* cmd = dailyMission("completeDailyMissionByNode");
  // The data id here is 11 plus the session's merchant index, while the speed-up and give-up
  // commands send the round's own "index" field.
  cmd->add("dataid", 11 + session()->merchantIndex);
  cmd->add("index", i);
  cmd->add("missionid", field(task, "missionid"));
  cmd->add("award", award(task));
  const int rewardId = CommUtil::toInt(field(task, "rewardid"));
  const int count = CommUtil::toInt(field(task, "rewardCount"));
  // The undo keeps the board and the task alive until the answer arrives, because both lambdas use
  // them.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(task);
  undo->onRefused = [this, task, creditOnReply, rewardId, count](TKNetResult*) {
    setField(task, "iscomplete", "0");
    // With creditOnReply false, the completion view has already given the reward and kTaskExp, so
    // a refusal subtracts both.
    if (!creditOnReply) {
      // The completion view credited at once.
      creditTaskReward(rewardId, -count);
      if (player() != nullptr) player()->updatePlayerData("exp", -kTaskExp);
    }
    onTaskInformation();
    onProgressTimer();
    updateSunNumLb();
  };
  undo->onReply = [this, creditOnReply, count](TKNetResult* reply) {
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    // If the reply carries "suns", takeFigures sets that absolute count, so adding the reward as
    // well would count it twice.
    if (creditOnReply && (data == nullptr || data->objectForKey("suns") == nullptr)) {
      setSuns(sunCount() + count);
    }
    takeFigures(reply);
    onProgressTimer();
    updateSunNumLb();
  };
  undo->attachTo(cmd);
  cmd->doSend();
}

// Unwraps the reply's data; a null reply is passed on as null data and changes nothing.
void TKMerchantsUI::takeFigures(TKNetResult* reply) {
  takeFigures(reply != nullptr ? reply->getResultData() : nullptr);
}

// Sets suns to the server's count, then moves each player figure by the difference between the
// server's value and the held one. For example, coin held 120 and reply "150" gives +30. Missing
// or negative values are skipped. The difference is computed in long long and clamped before it is
// applied.
void TKMerchantsUI::takeFigures(CCDictionary* data) {
  if (data == nullptr) return;
  // A figure below zero is no count: the screen keeps its own.
  if (auto* suns = dynamic_cast<CCString*>(data->objectForKey("suns"))) {
    if (suns->intValue() >= 0) setSuns(suns->intValue());
  }
  TKPlayer* me = player();
  if (me == nullptr) return;
  struct Figure {
    const char* key;
    int held;
  } figures[] = {{"points", me->points},
                 {"coin", me->coin},
                 {"exp", me->exp},
                 {"visitEnerge", me->visitEnergy}};
  for (const Figure& f : figures) {
    auto* value = dynamic_cast<CCString*>(data->objectForKey(f.key));
    if (value == nullptr || value->intValue() < 0) continue;
    const long long delta = static_cast<long long>(value->intValue()) - f.held;
    if (delta != 0) me->updatePlayerData(f.key, CommUtil::clampToInt(delta));
  }
}

// Runs the buff countdown on every tick, then updates each waiting row's price and clock.
void TKMerchantsUI::onGameTick() {
  buffCountdown();
  const int count = taskCount();
  for (int i = 0; i < count; ++i) {
    CCDictionary* task = taskAt(i);
    const std::string refresh = field(task, "refreshtime");
    // A refreshtime of "0" or an empty one means the row is not waiting.
    if (refresh == "0" || refresh.empty()) continue;
    const int remaining = CommUtil::toInt(refresh) - now();
    if (m_pointText[i] != nullptr) {
      m_pointText[i]->setString(std::to_string(speedUpCost(remaining)).c_str());
    }
    if (m_numText[i] != nullptr) {
      m_numText[i]->setString(CommUtil::getClockTimeString(std::max(0, remaining)).c_str());
    }
    // When the wait ends, the field is cleared and the session rebuilds the task list. The loop
    // stops because the indexes it holds may no longer match the new list.
    if (remaining < 1) {
      setField(task, "refreshtime", "0");
      session()->onMerchantsRefreshTaks();
      onTaskInformation();
      return;  // the task list was rebuilt
    }
  }
}

// The row comes from the button's tag. The price follows the remaining wait at click time and is
// checked against the player's points before anything changes.
void TKMerchantsUI::onEnergyClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  const int i = button != nullptr ? button->getTag() : -1;
  CCDictionary* task = taskAt(i);
  CCDictionary* round = roundAt(session() != nullptr ? session()->merchantIndex : -1);
  TKPlayer* me = player();
  if (task == nullptr || round == nullptr || me == nullptr) return;
  const int remaining = CommUtil::toInt(field(task, "refreshtime")) - now();
  const int cost = speedUpCost(remaining);
  if (me->points < cost) {
    say(raw("moneyNotEnough"), ccc3(0, 0, 0), 32.0f);
    return;
  }
  // The button stays disabled and m_speedUpRow names the row until the answer comes; both the
  // refusal and the reply re-enable the button and reset the row to -1.
  enable(m_energybtn[i], false);
  // The price is applied before sending; a refusal calls the same method with the negated price to
  // reverse it.
  me->updateCashAndCoin(cost, 0);
  m_speedUpRow = i;
  TKNetCommand* cmd = dailyMission("NowMissionSpeedUp");
  cmd->add("dataid", CommUtil::toInt(field(round, "index")));
  cmd->add("index", i);
  cmd->add("missionid", field(task, "missionid"));
  cmd->add("award", award(task));
  cmd->add("cost", std::to_string(cost));
  // Sends the remaining seconds, not the absolute refresh time stored in the task.
  cmd->add("refreshtime", std::to_string(remaining));
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onRefused = [this, i, cost](TKNetResult*) {
    if (player() != nullptr) player()->updateCashAndCoin(-cost, 0);
    enable(m_energybtn[i], true);
    m_speedUpRow = -1;
  };
  // A successful reply reloads the merchant data from the answer, takes its figures and redraws
  // every row.
  undo->onReply = [this, i](TKNetResult* reply) {
    enable(m_energybtn[i], true);
    m_speedUpRow = -1;
    if (reply != nullptr && reply->getResultData() != nullptr) {
      session()->onloadDataMerchants(reply->getResultData());
    }
    takeFigures(reply);
    onTaskInformation();
  };
  undo->attachTo(cmd);
  cmd->doSend();
}

// Giving up changes nothing locally apart from disabling the button; the rows change only when the
// reply reloads the merchant data.
void TKMerchantsUI::onTrashClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  const int i = button != nullptr ? button->getTag() : -1;
  CCDictionary* task = taskAt(i);
  CCDictionary* round = roundAt(session() != nullptr ? session()->merchantIndex : -1);
  if (task == nullptr || round == nullptr) return;
  enable(m_trashbtn[i], false);
  m_giveUpRow = i;
  TKNetCommand* cmd = dailyMission("delNowMission");
  cmd->add("dataid", CommUtil::toInt(field(round, "index")));
  cmd->add("index", i);
  cmd->add("missionid", field(task, "missionid"));
  cmd->add("award", award(task));
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onRefused = [this, i](TKNetResult*) {
    enable(m_trashbtn[i], true);
    m_giveUpRow = -1;
  };
  undo->onReply = [this, i](TKNetResult* reply) {
    enable(m_trashbtn[i], true);
    m_giveUpRow = -1;
    if (reply != nullptr && reply->getResultData() != nullptr) {
      session()->onloadDataMerchants(reply->getResultData());
    }
    onTaskInformation();
    onProgressTimer();
  };
  undo->attachTo(cmd);
  cmd->doSend();
}

// ---------------------------------------------------------------------------
// Round progress and reward.

void TKMerchantsUI::boxesPulse(CCNode* node, float high, float low) {
  if (node == nullptr) return;
  node->stopAllActions();
  node->runAction(CCRepeatForever::create(CCSequence::create(
      CCScaleTo::create(0.5f, high), CCScaleTo::create(0.5f, low), nullptr)));
}

// Counts 3 for each round whose finishtimes is non-zero and 1 for each completed task among the
// first three, capped at 9. For example, one finished round and two completed tasks give 5, so the
// bar shows about 55.6%.
void TKMerchantsUI::onProgressTimer() {
  TKGameSession* s = session();
  if (s == nullptr || s->merchantList == nullptr) return;
  int n = 0;
  for (unsigned int r = 0; r < s->merchantList->count(); ++r) {
    if (CommUtil::toInt(field(roundAt(static_cast<int>(r)), "finishtimes")) != 0) n += 3;
  }
  for (int i = 0; i < taskCount(); ++i) {
    if (field(taskAt(i), "iscomplete") == "1") ++n;
  }
  n = std::min(n, 9);
  CCNode* holder = member("progressLayer");
  if (holder != nullptr) {
    auto* bar = dynamic_cast<CCProgressTimer*>(holder->getChildByTag(kBarTag));
    auto* source = dynamic_cast<CCSprite*>(member("jiasutiaoSpr"));
    // The bar is built once from jiasutiaoSpr's frame and that sprite is then hidden. The midpoint
    // (0,0) with change rate (0,1) makes the bar fill upward.
    if (bar == nullptr && source != nullptr) {
      CCSprite* picture = CCSprite::createWithSpriteFrame(source->displayFrame());
      bar = CCProgressTimer::create(picture);
      bar->setType(kCCProgressTimerTypeBar);
      bar->setMidpoint(CCPoint(0, 0));
      bar->setBarChangeRate(CCPoint(0, 1));
      bar->setTag(kBarTag);
      bar->setPosition(CCPoint(29, 138));
      bar->setScale(1.0f);
      holder->addChild(bar);
      source->setVisible(false);
    }
    if (bar != nullptr) bar->setPercentage(n / 9.0f * 100.0f);
  }
  CCDictionary* current = roundAt(s->merchantIndex);
  auto unclaimed = [](int position) {
    return CommUtil::toInt(field(roundAt(position), "finishtimes")) == 0;
  };
  // The reward box appears only while the current round is unclaimed and the count is exactly 3, 6
  // or 9 with round 0, 1 or 2 respectively still unclaimed. For example, a count of 3 with round
  // 0's finishtimes "0" shows it.
  if (current != nullptr && CommUtil::toInt(field(current, "finishtimes")) == 0 &&
      ((n == 3 && unclaimed(0)) || (n == 6 && unclaimed(1)) || (n == 9 && unclaimed(2)))) {
    CCNode* box = member("receiveBtn");
    show(box, true);
    boxesPulse(box, 0.7f, 0.6f);
  }
}

// Opens the reward layer and enables the collect button. The round's reward is read from its
// refreshtime field as "id:count".
void TKMerchantsUI::onReceiveClick(CCObject*, unsigned int) {
  CCNode* box = member("receiveBtn");
  if (box != nullptr) {
    box->stopAllActions();
    box->setVisible(false);
  }
  show(member("rewardLayer"), true);
  enable(dynamic_cast<CCControlButton*>(member("lastRewardbtn")), true);
  if (CCNode* rays = member("rainbowSp")) {
    rays->stopAllActions();
    rays->runAction(CCRepeatForever::create(CCSequence::create(
        CCRotateTo::create(2.0f, 180.0f), CCRotateTo::create(2.0f, 360.0f), nullptr)));
  }
  CCDictionary* round = roundAt(session() != nullptr ? session()->merchantIndex : -1);
  std::vector<std::string> reward;
  CommUtil::splitStr(field(round, "refreshtime"), ":", reward);
  // With fewer than two parts the layer stays open but shows no reward picture or count.
  if (reward.size() < 2) return;
  if (auto* picture = dynamic_cast<CCSprite*>(member("rewardSp"))) {
    setFrame(picture, reward[0] + ".png");
    picture->setScale(1.0f);
  }
  if (auto* count = dynamic_cast<CCLabelTTF*>(member("receivePointLb"))) {
    count->setFontSize(20);
    count->setString((raw("x") + reward[1]).c_str());
  }
}

// A non-null round proves the session exists, so the later use of s needs no separate check.
void TKMerchantsUI::onLastClick(CCObject*, unsigned int) {
  TKGameSession* s = session();
  TKPlayer* me = player();
  CCDictionary* round = roundAt(s != nullptr ? s->merchantIndex : -1);
  if (round == nullptr || me == nullptr) return;
  if (CCNode* rays = member("rainbowSp")) rays->stopAllActions();
  enable(dynamic_cast<CCControlButton*>(member("lastRewardbtn")), false);
  show(member("rewardLayer"), false);
  std::vector<std::string> reward;
  CommUtil::splitStr(field(round, "refreshtime"), ":", reward);
  const int id = reward.size() >= 2 ? CommUtil::toInt(reward[0]) : 0;
  const int count = reward.size() >= 2 ? CommUtil::toInt(reward[1]) : 0;
  // Credit at once; each step is taken back when the server refuses.
  std::function<void(int)> credit = [](int) {};
  std::string kind = "point";
  if (id == kCoinItem) {
    credit = [](int c) { if (player() != nullptr) player()->updateCashAndCoin(0, -c); };
    kind = "coin";
  } else if (id == kVisitEnergyItem) {
    credit = [](int c) { if (player() != nullptr) player()->updatePlayerData("visitEnerge", c); };
    kind = "visitEnerge";
  } else if (id == kCashItem) {
    // A round reward of kCashItem is credited to the kVoucherItem package item.
    credit = [](int c) {
      if (session() != nullptr) session()->updatePackageItemCountById(kVoucherItem, c);
    };
  }
  credit(count);
  // The flight's callback, harvestBack, removes the flown node when it ends.
  if (UIUtil::getContainerByTag(kFlightContainer) != nullptr) {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    UIUtil::playRewardAni(CCPoint(window.width / 1.7f, window.height / 1.8f), 1, 0.5f,
                          (std::to_string(id) + ".png").c_str(), 0.5f, 1, kind, count, id,
                          CCCallFuncND::create(this, callfuncND_selector(TKMerchantsUI::harvestBack),
                                               nullptr),
                          kFlightContainer);
  }
  const int position = s->merchantIndex;
  TKNetCommand* cmd = dailyMission("completeDailyMissionThree");
  cmd->add("dataid", 11 + position);
  // The award sent is the round's raw "id:count" text.
  cmd->add("award", field(round, "refreshtime"));
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(round);
  // A refusal reverses the credit, marks the round unclaimed again, rebuilds the tasks and returns
  // to the task view.
  undo->onRefused = [this, round, credit, count](TKNetResult*) {
    credit(-count);
    setField(round, "finishtimes", "0");
    session()->onMerchantsRefreshTaks();
    onTaskInformation();
    onProgressTimer();
    onshowTaskPopup();
  };
  undo->onReply = [](TKNetResult* reply) { takeFigures(reply); };
  undo->attachTo(cmd);
  cmd->doSend();

  // The round is marked claimed locally so the session's refresh and the redraw treat it as
  // finished.
  setField(round, "finishtimes", "1");
  s->onMerchantsRefreshTaks();
  onTaskInformation();
  onProgressTimer();
  // After three finished rounds the tips stop and the title says no more chances.
  if (finishedCount() > 2) {
    m_tipsActive = false;
    showTitle("noChanceToGain");
    show(member("receiveBtn"), false);
    show(member("rewardLayer"), false);
  }
}

void TKMerchantsUI::harvestBack(CCNode* node, void*) {
  if (node != nullptr) node->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------------------
// Views and tips.

void TKMerchantsUI::showTitle(const char* key) {
  fitTitle(dynamic_cast<CCLabelTTF*>(member("titleText")), raw(key), 28);
}

// Resets the type so the next onActive opens the task view. It swaps the task view for the
// completion layer.
void TKMerchantsUI::oncompletePopup() {
  m_type = 0;
  if (CCNode* exp = member("experienceSpr")) exp->setScale(1.0f);
  enable(dynamic_cast<CCControlButton*>(member("buffBtn")), false);
  for (const char* name : {"closeBtn", "taskLayer", "fristLayer", "buffExchangeLayer"}) {
    show(member(name), false);
  }
  show(member("compleLayer"), true);
  if (auto* title = dynamic_cast<CCLabelTTF*>(member("label1"))) {
    UIUtil::fitLabelText(title, raw("task_complete"), false);
  }
  if (auto* ok = dynamic_cast<CCControlButton*>(member("okbtn"))) {
    ok->setTitleForState(CCString::create(raw("get_reward")), CCControlStateNormal);
  }
  // Only the first completed task whose missionid equals m_missionId is credited. When no task
  // matches, only the layout changes.
  for (int i = 0; i < taskCount(); ++i) {
    CCDictionary* task = taskAt(i);
    if (field(task, "iscomplete") != "1" ||
        CommUtil::toInt(field(task, "missionid")) != m_missionId) {
      continue;
    }
    if (auto* exp = dynamic_cast<CCLabelTTF*>(member("experienceLb"))) exp->setString("x10");
    if (auto* suns = dynamic_cast<CCLabelTTF*>(member("soonLb"))) {
      suns->setString((raw("x") + field(task, "rewardCount")).c_str());
    }
    // Credit happens at once, which is why the completion is sent with creditOnReply false.
    creditTaskReward(CommUtil::toInt(field(task, "rewardid")),
                     CommUtil::toInt(field(task, "rewardCount")));
    updateSunNumLb();
    if (player() != nullptr) player()->updatePlayerData("exp", kTaskExp);
    sendTaskCompletion(i, false);
    break;
  }
}

// Returns from the completion view with the same layout steps as onActive, without reloading the
// buff record or the sun warning.
void TKMerchantsUI::onOkClick(CCObject*, unsigned int) {
  m_tipsActive = false;
  show(member("buffBtn"), true);
  show(member("taskLayer"), true);
  show(member("receiveBtn"), false);
  show(member("rewardLayer"), false);
  show(member("buffExchangeLayer"), false);
  enable(dynamic_cast<CCControlButton*>(member("lastRewardbtn")), false);
  TKGameController::shared()->addGameTickQueue(kOwnTick, this);
  setButtonBackground(dynamic_cast<CCControlButton*>(member("buffBtn")), kTaskButton);
  onTaskInformation();
  updateSunNumLb();
  onProgressTimer();
  onshowTaskPopup();
}

// With fewer than three finished rounds, it shuffles the four tip keys into m_tipOrder by
// rejection: each place draws until the value is unused. For example, after 2, 0, 3, place 3 draws
// until it gets 1. It then shows the first tip.
void TKMerchantsUI::onshowTaskPopup() {
  boxesPulse(member("buffBtn"), 1.1f, 1.0f);
  boxesPulse(member("buffAllNum"), 1.2f, 1.0f);
  for (CCLabelTTF* text : m_taskText) {
    if (text != nullptr) text->setFontSize(25);
  }
  enable(dynamic_cast<CCControlButton*>(member("buffBtn")), true);
  for (const char* name : {"closeBtn", "taskLayer", "fristLayer"}) show(member(name), true);
  show(member("compleLayer"), false);
  show(member("buffExchangeLayer"), false);
  if (finishedCount() < 3) {
    for (int place = 0; place < 4; ++place) {
      bool repeated = true;
      while (repeated) {
        m_tipOrder[place] = rand() % 4;
        repeated = std::find(m_tipOrder, m_tipOrder + place, m_tipOrder[place]) !=
                   m_tipOrder + place;
      }
    }
    m_tipPosition = 0;
    setTitleTip();
    m_tipsActive = true;
  } else {
    showTitle("noChanceToGain");
    show(member("receiveBtn"), false);
    show(member("rewardLayer"), false);
  }
}

// A position outside 0 to 3 wraps to 0, so repeated clicks cycle through the four tips.
void TKMerchantsUI::setTitleTip() {
  if (m_tipPosition > 3 || m_tipPosition < 0) m_tipPosition = 0;
  showTitle(m_tipKeys[m_tipOrder[m_tipPosition]].c_str());
}

// Clicks do nothing while tips are off, as in the completion view or after three finished rounds.
void TKMerchantsUI::onManTipClick(CCObject*, unsigned int) {
  if (!m_tipsActive) return;
  ++m_tipPosition;
  setTitleTip();
}

// The displayed count is capped at 100; the held count itself is not.
void TKMerchantsUI::updateSunNumLb() {
  if (auto* label = dynamic_cast<CCLabelTTF*>(member("buffAllNum"))) {
    label->setString(std::to_string(std::min(sunCount(), 100)).c_str());
  }
}

// ---------------------------------------------------------------------------
// Exchange.

void TKMerchantsUI::initItemConfig() {
  m_exchangeList->removeAllObjects();
  TKGameSession* s = session();
  CCDictionary* config = s != nullptr ? s->merchantItemConfig : nullptr;
  if (config == nullptr) return;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(config, element) {
    if (static_cast<int>(m_exchangeList->count()) >= kExchangeSlots) break;
    auto* price = dynamic_cast<CCString*>(element->getObject());
    m_exchangeList->addObject(CCString::create(std::string(element->getStrKey()) + ":" +
                                               (price != nullptr ? price->getCString() : "0")));
  }
}

// Returns the text before the first colon, the whole entry when there is no colon, and an empty
// string out of range.
std::string TKMerchantsUI::entryKey(int k) {
  if (k < 0 || k >= static_cast<int>(m_exchangeList->count())) return "";
  const std::string entry = static_cast<CCString*>(m_exchangeList->objectAtIndex(k))->getCString();
  return entry.substr(0, entry.find(':'));
}

// An entry without a colon, or an index out of range, prices at 0.
int TKMerchantsUI::entryPrice(int k) {
  if (k < 0 || k >= static_cast<int>(m_exchangeList->count())) return 0;
  const std::string entry = static_cast<CCString*>(m_exchangeList->objectAtIndex(k))->getCString();
  const size_t colon = entry.find(':');
  return colon == std::string::npos ? 0 : CommUtil::toInt(entry.substr(colon + 1));
}

// The price label, picture and buy button of slot k are children tagged k under their own layers.
CCLabelTTF* TKMerchantsUI::getbuyBuffNum(int k) {
  CCNode* layer = member("buyBuffNumLayer");
  return k >= 0 && k < kExchangeSlots && layer != nullptr
             ? dynamic_cast<CCLabelTTF*>(layer->getChildByTag(k))
             : nullptr;
}

CCSprite* TKMerchantsUI::getwupinSpr(int k) {
  CCNode* layer = member("wupinSprLayer");
  return k >= 0 && k < kExchangeSlots && layer != nullptr
             ? dynamic_cast<CCSprite*>(layer->getChildByTag(k))
             : nullptr;
}

CCControlButton* TKMerchantsUI::getbuyBtn(int k) {
  CCNode* layer = member("buyBtnLayer");
  return k >= 0 && k < kExchangeSlots && layer != nullptr
             ? dynamic_cast<CCControlButton*>(layer->getChildByTag(k))
             : nullptr;
}

// Enables the slots from `from` up to, but not including, `to` wherever the held suns cover the
// price. For example, 30 suns enable a price of 25 and disable a price of 40.
void TKMerchantsUI::updateBuyBtn(int from, int to) {
  const int suns = sunCount();
  for (int k = from; k < to; ++k) enable(getbuyBtn(k), suns >= entryPrice(k));
}

// While a buff runs, no other buff can be bought.
void TKMerchantsUI::setPre3BtnDisable() {
  for (int k = 0; k < 3; ++k) enable(getbuyBtn(k), false);
}

// An expired buff (remaining below zero) is cleared and the buff slots are priced again. A running
// buff registers kBuffTick and locks the buff slots. With no buff, the slots are simply priced.
void TKMerchantsUI::updateBuffBuyBtn() {
  if (buffRecord() == nullptr) return;
  m_buffRemaining = m_buffExpiry - now();
  if (m_buffRemaining < 0) {
    m_buffIndex = -1;
    m_buffActive = false;
    updateBuyBtn(0, 3);
  } else if (m_buffIndex != -1) {
    TKGameController::shared()->addGameTickQueue(kBuffTick, this);
    m_buffActive = true;
    setPre3BtnDisable();
  } else {
    m_buffActive = false;
    updateBuyBtn(0, 3);
  }
}

// The panel toggles on the parity of m_toggleCount: an odd count before the increment means the
// exchange is showing and the click returns to the tasks. The buff tick is dropped on every click;
// opening re-adds it through updateBuffBuyBtn when a buff still runs.
void TKMerchantsUI::onbuffClick(CCObject*, unsigned int) {
  TKGameController::shared()->removeGameTickQueue(kBuffTick);
  const bool exchangeShown = m_toggleCount % 2 == 1;
  ++m_toggleCount;
  auto* toggle = dynamic_cast<CCControlButton*>(member("buffBtn"));
  if (exchangeShown) {
    show(member("taskLayer"), true);
    show(member("buffExchangeLayer"), false);
    setButtonBackground(toggle, kTaskButton);
    if (toggle != nullptr) toggle->setScale(1.0f);
    return;
  }
  if (TKGlobalActivityController::shared()->isOrderCarDoubleReward()) {
    say(raw("EventNpc_Text4"), ccc3(255, 255, 255), 40.0f);
  }
  for (const char* name : {"buffBtn", "buffAllNum"}) {
    if (CCNode* node = member(name)) {
      node->stopAllActions();
      node->setScale(1.0f);
    }
  }
  show(member("taskLayer"), false);
  show(member("buffExchangeLayer"), true);
  setButtonBackground(toggle, kReturnButton);
  if (toggle != nullptr) toggle->setScale(0.95f);
  if (session() == nullptr || session()->merchantItemConfig == nullptr) return;
  if (m_exchangeList->count() == 0) initItemConfig();
  const int entries = static_cast<int>(m_exchangeList->count());
  for (int k = 0; k < kExchangeSlots; ++k) {
    const bool used = k < entries;
    show(getbuyBtn(k), used);
    show(getwupinSpr(k), used);
    show(getbuyBuffNum(k), used);
    if (!used) continue;
    if (CCLabelTTF* price = getbuyBuffNum(k)) price->setString(std::to_string(entryPrice(k)).c_str());
    // Only the item slots from 3 upward take their picture from the entry's key; the buff slots
    // keep the pictures the ccbi gave them.
    if (k >= 3) setFrame(getwupinSpr(k), entryKey(k) + ".png");
  }
  m_buffActive = false;
  m_buffRemaining = 0;
  if (CCDictionary* record = buffRecord()) {
    m_buffExpiry = CommUtil::toInt(field(record, "buffexpiretime"));
    m_buffIndex = CommUtil::toInt(field(record, "buffid")) - 1;
    updateBuyBtn(3, entries);
    updateBuffBuyBtn();
  }
}

// Slot k comes from the sender's tag. Slots 0 to 2 buy buff k+1 and are refused during the
// double-reward event; other slots buy the entry's item.
void TKMerchantsUI::onbuyBuffClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCNode*>(sender);
  const int k = button != nullptr ? button->getTag() : -1;
  TKGameSession* s = session();
  if (s == nullptr || k < 0 || k >= static_cast<int>(m_exchangeList->count())) return;
  if (k <= 2 && TKGlobalActivityController::shared()->isOrderCarDoubleReward()) {
    say(raw("EventNpc_Text4"), ccc3(255, 255, 255), 40.0f);
    return;
  }
  const int price = entryPrice(k);
  // Takes at most the held suns, and remembers the amount taken so a refusal returns exactly that.
  // For example, price 30 with 20 held takes 20, and a refusal gives back 20.
  const int taken = std::min(price, sunCount());
  s->updatePackageItemCountById(kSunItem, -taken);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  TKNetCommand* cmd = nullptr;
  if (k <= 2) {
    cmd = dailyMission("exchangeBuff");
    cmd->add("buffid", k + 1);
    // What the buy changes, to put back on a refusal.
    const int oldId = s->merchantBuffId, oldExpiry = s->merchantBuffExpireTime;
    const bool oldActive = m_buffActive;
    const int oldIndex = m_buffIndex, oldBoardExpiry = m_buffExpiry;
    CCDictionary* record = buffRecord();
    const std::string oldRecordId = field(record, "buffid");
    const std::string oldRecordExpiry = field(record, "buffexpiretime");
    if (record != nullptr) undo->keep(record);
    undo->onRefused = [this, taken, oldId, oldExpiry, oldActive, oldIndex, oldBoardExpiry, record,
                       oldRecordId, oldRecordExpiry](TKNetResult*) {
      TKGameSession* game = session();
      game->updatePackageItemCountById(kSunItem, taken);
      game->merchantBuffId = oldId;
      game->merchantBuffExpireTime = oldExpiry;
      if (record != nullptr) {
        setField(record, "buffid", oldRecordId);
        setField(record, "buffexpiretime", oldRecordExpiry);
      }
      m_buffActive = oldActive;
      m_buffIndex = oldIndex;
      m_buffExpiry = oldBoardExpiry;
      if (!m_buffActive) TKGameController::shared()->removeGameTickQueue(kBuffTick);
      updateBuyBtn(3, static_cast<int>(m_exchangeList->count()));
      updateBuffBuyBtn();
      updateSunNumLb();
    };
    // The new buff is applied at once for kBuffSeconds to the session, the board and the buff
    // record; the refusal above restores all three from the snapshot.
    s->merchantBuffId = k + 1;
    m_buffActive = true;
    m_buffIndex = k;
    m_buffExpiry = now() + kBuffSeconds;
    m_buffRemaining = kBuffSeconds;
    s->merchantBuffExpireTime = m_buffExpiry;
    if (record != nullptr) {
      setField(record, "buffexpiretime", std::to_string(m_buffExpiry));
      setField(record, "buffid", std::to_string(k + 1));
    }
  } else {
    const std::string key = entryKey(k);
    cmd = dailyMission("exchangeItem");
    cmd->add("itemid", key);
    undo->onRefused = [this, taken](TKNetResult*) {
      session()->updatePackageItemCountById(kSunItem, taken);
      updateBuyBtn(3, static_cast<int>(m_exchangeList->count()));
      updateBuffBuyBtn();
      updateSunNumLb();
    };
    playAni(CommUtil::toInt(key));
  }
  // Item slots store a decoration only after the reply, so a refusal needs no decoration undo.
  undo->onReply = [this, k](TKNetResult* reply) {
    takeFigures(reply);
    if (k > 2) {
      // A decoration is stored once the server has granted it.
      const int id = CommUtil::toInt(entryKey(k));
      auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
      if (row != nullptr && row->type == "decoration" && player() != nullptr) {
        player()->recoverDecoration(id, 1);
        ShopUI::shared()->refreshItemData();
      }
    }
    updateBuyBtn(3, static_cast<int>(m_exchangeList->count()));
    updateSunNumLb();
  };
  undo->attachTo(cmd);
  cmd->doSend();
  // Buttons and the sun label are refreshed right after sending, with the local effect already
  // applied.
  updateBuyBtn(3, static_cast<int>(m_exchangeList->count()));
  updateBuffBuyBtn();
  updateSunNumLb();
}

// Scrolls the shop to the bought item and shows it as a popup; it does nothing when there is no
// shop.
void TKMerchantsUI::playAni(int itemId) {
  ShopUI* shop = ShopUI::shared();
  if (shop == nullptr) return;
  shop->scrollToSpecial(5, itemId, true);
  TKPopupManager::shared()->showPopup(shop, true, nullptr, nullptr, true);
}

// The remaining time is recomputed after the end check, so a buff that reaches zero shows a zero
// clock for one tick and ends on the next. Ending clears the session's buff id and prices the
// slots again.
void TKMerchantsUI::buffCountdown() {
  if (!m_buffActive) return;
  if (m_buffRemaining < 1) {
    m_buffActive = false;
    m_buffIndex = -1;
    if (session() != nullptr) session()->merchantBuffId = 0;
    updateBuyBtn(3, static_cast<int>(m_exchangeList->count()));
    updateBuffBuyBtn();
    return;
  }
  m_buffRemaining = m_buffExpiry - now();
  if (CCLabelTTF* label = getbuyBuffNum(m_buffIndex)) {
    UIUtil::fitLabelText(label, CommUtil::getClockTimeString(std::max(0, m_buffRemaining)), false);
  }
}

}  // namespace TillKeep
