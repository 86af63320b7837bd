/*
 * Runs the table-driven beginner tutorial whose rows live in totuMapArr_new. Column 0 is the
 * action, 1 the trigger message and 2 the count needed; 3 and 4 are counts of earlier and later
 * rows to finish with a row, and 5 and 6 hold related and auto-advance settings. stateArr keeps
 * one text per row: "stepN" while untouched, or "stepN_k" after k counts, and a row is done when k
 * reaches column 2. Each game tick picks the first unfinished row as waitStep and performs its
 * action, while "NEW_TUTORIALNOTIFY" messages advance rows through msgHandler. start() restores
 * progress from the session, stop() resets everything, and new players' progress is reported as
 * analytics events.
 */
#include "Controller/TKNewTutorialManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "NewTutorial/TKTANewManager.h"
#include "NewTutorial/TKTutorialClickFilter.h"
#include "Tutorial/TKNewTutorialScript.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

using engine2d::extension::TKDevice;

namespace {

const char* const kNotifyName = "NEW_TUTORIALNOTIFY";

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Without a session this returns 0, so every new-player analytics call is skipped.
int isNew() {
  TKGameSession* s = session();
  return s == nullptr ? 0 : s->isNew;
}

const char* column(int row, int col) { return totuMapArr_new[row][col]; }

// Column 2 is parsed with atoi; non-numeric text gives 0, which makes the row count as finished.
int rowCount(int row) { return std::atoi(column(row, 2)); }

// The leading decimal number of a text, 0 when none; clamped to int.
int leadingNumber(const std::string& text) {
  // strtoll reads digits up to the first other character: "2,1" gives 2, while "" and "x" give 0.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// "step12_3" -> ("step12", "3", 2 parts); "step12" -> ("step12", "", 1).
struct State {
  std::string name;
  std::string count;
  int parts = 1;
};

State splitState(const std::string& state) {
  State s;
  const size_t underscore = state.find('_');
  if (underscore == std::string::npos) {
    s.name = state;
    return s;
  }
  s.name = state.substr(0, underscore);
  // A third part only sets parts to 3; the count is always the text between the first and second
  // underscores.
  const size_t more = state.find('_', underscore + 1);
  s.count = state.substr(underscore + 1,
                         more == std::string::npos ? std::string::npos : more - underscore - 1);
  s.parts = more == std::string::npos ? 2 : 3;
  return s;
}

int countOf(const std::string& state) {
  const State s = splitState(state);
  // A bare name counts as 0.
  return s.parts >= 2 ? std::atoi(s.count.c_str()) : 0;
}

// The text before the first colon, or the whole text when there is none.
std::string actionName(const std::string& action) { return action.substr(0, action.find(':')); }

TKIsoEntity* firstEntityOf(int itemId) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  engine2d::CCArray* list = stage->getEntitiesByItemId(itemId);
  if (list == nullptr || list->count() == 0) return nullptr;
  // Returns the first stage entity with that item id, or null when the stage or its list is
  // missing or empty.
  return dynamic_cast<TKIsoEntity*>(list->objectAtIndex(0));
}

TKNewTutorialManager::CallObserver& callObserver() {
  // Function-local, so setCallObserver works before any instance exists; traceCall passes entry
  // names to it whenever it is set.
  static TKNewTutorialManager::CallObserver observer;
  return observer;
}

void traceCall(const char* call) {
  if (callObserver()) callObserver()(call);
}

}  // namespace

void TKNewTutorialManager::setCallObserver(CallObserver observer) {
  callObserver() = std::move(observer);
}

TKNewTutorialManager* TKNewTutorialManager::shared() {
  static TKNewTutorialManager* s_instance = new TKNewTutorialManager();
  return s_instance;
}

TKNewTutorialManager::TKNewTutorialManager() { initStateArr(); }

TKNewTutorialManager::~TKNewTutorialManager() {
  engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kNotifyName);
}

void TKNewTutorialManager::initStateArr() {
  stateArr.clear();
  // Resets every row to its untouched name, "step0" upward, one per table row.
  for (int i = 0; i < kNewTutorialRows; ++i) stateArr.push_back("step" + std::to_string(i));
}

void TKNewTutorialManager::start() {
  traceCall("start");
  // Observing starts before updateStateArr, which may itself call stop() and remove the observer
  // again.
  engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TKNewTutorialManager::receiveMsg), kNotifyName, nullptr);
  // Setting curStep to 0 and paused to false lets onGameTick run the state check.
  curStep = 0;
  paused = false;
  updateStateArr();
  TKTutorialClickFilter::shared()->enable();
}

void TKNewTutorialManager::stop() {
  traceCall("stop");
  engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kNotifyName);
  paused = true;
  // A curStep of −1 also blocks stateCheckHandler if paused is cleared later without start().
  curStep = -1;
  initStateArr();
  TKTutorialClickFilter::shared()->disable();
  TKTANewManager::stop();
  loggedSteps.clear();
  loggedMsgs.clear();
}

void TKNewTutorialManager::onGameTick() {
  traceCall("onGameTick");
  if (!paused) stateCheckHandler();
}

bool TKNewTutorialManager::isCurStep(std::string trigger) {
  return getToturialIndexByName(trigger) == waitStep;
}

// Each of these returns the first stage entity with its item id, or null.
TKIsoEntity* TKNewTutorialManager::getNewbieNpc() { return firstEntityOf(2); }
TKIsoEntity* TKNewTutorialManager::getBushNpc() { return firstEntityOf(3); }
TKIsoEntity* TKNewTutorialManager::getPeddler() { return firstEntityOf(4); }

int TKNewTutorialManager::getToturialIndexByName(std::string name) {
  // An empty text names no row (the rows without a trigger are not its).
  if (name.empty()) return -1;
  // Linear scan that returns the first row whose trigger column matches.
  for (int i = 0; i < kNewTutorialRows; ++i) {
    if (name == column(i, 1)) return i;
  }
  return -1;
}

void TKNewTutorialManager::stateCheckHandler() {
  if (curStep == -1 || stateArr.empty()) return;
  for (int row = 0; row < kNewTutorialRows; ++row) {
    // Rows already at their count are skipped, so the first row with fewer counts is the one
    // waited on and rows run in table order.
    if (countOf(stateArr[row]) >= rowCount(row)) continue;
    waitStep = row;
    const std::string autoColumn = column(row, 6);
    const size_t comma = autoColumn.find(',');
    // Only a column with exactly one comma finishes neighbouring rows: for example, "2,1" finishes
    // the two rows before and the one row after.
    if (comma != std::string::npos && autoColumn.find(',', comma + 1) == std::string::npos) {
      finishRelateSteps1(row, autoColumn.substr(0, comma));
      finishRelateSteps2(row, autoColumn.substr(comma + 1));
    }
    const std::string action = column(row, 0);
    doNextAction(action);
    // The action may have posted a message that stopped the machine (the
    // character's exit ends the tutorial at once).
    if (paused || curStep == -1) return;
    const std::string name = actionName(action);
    // These rows need no message: they advance one count right after their action runs.
    if (autoColumn == "auto" || name == "clickBtn" || name == "panMap" || name == "settingFin") {
      doStep(row);
    }
    if (action == "truckAction:addTruck" && TKNpcManager::shared()->hasTruck()) doStep(row);
    // Only one row is handled per tick.
    return;
  }
}

void TKNewTutorialManager::doStep(int index) {
  const State s = splitState(stateArr[index]);
  // A three-part state counts as 0 here.
  const int k = s.parts == 2 ? std::atoi(s.count.c_str()) : 0;
  // Example: "step4_1" with a count of 3 becomes "step4_2"; a row already at its count stays as it
  // is.
  if (k < rowCount(index)) stateArr[index] = s.name + "_" + std::to_string(k + 1);
  // lastStatStep only rises, so this event fires only for indices above every step reported so
  // far.
  if (isNew() != 0 && index > lastStatStep) {
    TKDevice::onUMEvent("tutorial", "step" + std::to_string(index));
    lastStatStep = index;
  }
}

void TKNewTutorialManager::receiveMsg(engine2d::CCObject* object) {
  if (paused) return;
  auto* text = dynamic_cast<engine2d::CCString*>(object);
  if (text == nullptr) return;
  const std::string message = text->getCString();
  // Some messages are handled and return here. Others, such as closing the intro tips, do their
  // extra work and then fall through to the trigger lookup.
  if (message == "npcClicked") {
    replayAni();
    return;
  }
  if (message == "closeIntroTip:introTip_goFriendHome") {
    TKStaticData::shared()->setVisitBush("visitBush");
  }
  if (message == "npcExit") {
    finishTutorial();
    return;
  }
  if (message == "closeIntroTip:tutorial_donkeyGuideTip") {
    // Without a peddler on the farm there is nothing to open.
    if (TKIsoEntity* peddler = getPeddler()) TKPeddlersManager::shared()->onClick(peddler);
  }
  if (message == "donkeyUiClosed") {
    if (TKGameSession* s = session()) s->isDonkeyGuide = 0;
    stop();
    return;
  }
  if (message == "clickWindMill") {
    if (TKGameSession* s = session()) s->isWindMillGuide = 0;
    stop();
    return;
  }
  const int index = getToturialIndexByName(message);
  // Milestones are logged for any message, even one that names no row.
  if (isNew() != 0) logMilestones(message);
  if (index == -1) return;
  const std::string stepName = "step" + std::to_string(index);
  if (isNew() != 0 && index > lastStatStep) {
    TKDevice::onUMEvent("tutorial2", stepName);
    lastStatStep = index;
  }
  // tutorial3 is sent once per step name, tracked in loggedSteps, even for an index that is not
  // above lastStatStep.
  if (isNew() != 0 &&
      std::find(loggedSteps.begin(), loggedSteps.end(), stepName) == loggedSteps.end()) {
    loggedSteps.push_back(stepName);
    TKDevice::onUMEvent("tutorial3", stepName);
    lastStatStep = index;
  }
  msgHandler(index);
}

void TKNewTutorialManager::msgHandler(int index) {
  if (paused) return;
  const State s = splitState(stateArr[index]);
  // The count after this message; a bare or three-part state starts at 1.
  const int k1 = s.parts == 2 ? std::atoi(s.count.c_str()) + 1 : 1;
  const int n = rowCount(index);
  // Example with a count of 3: "step7_1" becomes "step7_2" and the row's action is performed
  // again; the next message sets "step7_3", which completes the row.
  if (k1 < n) {
    stateArr[index] = s.name + "_" + std::to_string(k1);
    doNextAction(column(index, 0));
    return;
  }
  if (k1 == n) {
    stateArr[index] = s.name + "_" + std::to_string(n);
    const std::string back = column(index, 3);
    // When the previous row is still unfinished and columns 3, 4 and 5 are all filled, the part of
    // column 5 before its comma gives the number of earlier rows to finish.
    if (!back.empty() && column(index, 4)[0] != '\0' && column(index, 5)[0] != '\0' &&
        index > 0 && countOf(stateArr[index - 1]) < rowCount(index - 1)) {
      const std::string relate = column(index, 5);
      finishRelateSteps1(index, relate.substr(0, relate.find(',')));
    }
    curStep = index;
    if (isNew() == 1) {
      TKGameController::shared()->statLogInfo("%s,%s,%s,%s", "Milestone", "Guide",
                                               s.name.c_str(), column(index, 1));
    }
    return;
  }
  // A row already past its count only moves curStep.
  curStep = index;
}

void TKNewTutorialManager::finishRelateSteps1(int index, std::string text) {
  const int v = leadingNumber(text);
  // Example: index 5 with "2" finishes rows 3 and 4; a value below 1, or non-numeric text,
  // finishes none.
  if (v < 1) return;
  for (int i = std::max(0, index - v); i < index; ++i) finishStep(i);
}

void TKNewTutorialManager::finishRelateSteps2(int index, std::string text) {
  const int v = leadingNumber(text);
  // Finishes rows index+1 through index+v, stopping at the table end; zero or a negative value
  // finishes none.
  for (int i = index + 1; i <= index + v && i < kNewTutorialRows; ++i) finishStep(i);
}

void TKNewTutorialManager::finishStep(int index) {
  if (index < 0 || index >= static_cast<int>(stateArr.size())) return;
  // A row with any recorded count keeps it; only untouched rows jump straight to their full count.
  if (stateArr[index].find('_') != std::string::npos) return;
  stateArr[index] = stateArr[index] + "_" + column(index, 2);
}

void TKNewTutorialManager::replayAni() {
  // Only a waitStep that lies inside the table is used.
  if (waitStep < 0 || waitStep >= kNewTutorialRows) return;
  const std::string action = column(waitStep, 0);
  // Replays only when the waited row is one of these waiting actions.
  if (action.find("showArrow") == std::string::npos &&
      action.find("justWait:null") == std::string::npos &&
      action.find("setTwink:ShopUI") == std::string::npos) {
    return;
  }
  const int back = leadingNumber(column(waitStep, 3));
  // Searches back from waitStep over the number of rows given in column 3; for example, waitStep
  // 10 with "3" checks rows 10 down to 7. The first animated-dialog row found goes back to its
  // bare name, so the next tick shows that dialog again.
  for (int j = waitStep; j >= std::max(0, waitStep - back); --j) {
    if (std::string(column(j, 0)).find("showAniDlg") == std::string::npos) continue;
    TKPopupManager::shared()->closeAll();
    stateArr[j] = splitState(stateArr[j]).name;
    return;
  }
}

void TKNewTutorialManager::doNextAction(std::string action) {
  TKTANewManager::shared()->performAction(action);
}

void TKNewTutorialManager::updateStateArr() {
  TKGameSession* s = session();
  if (s == nullptr) return;
  const std::string visitBush = TKStaticData::shared()->getVisitBush();
  const char* marker = nullptr;
  // The guide flags and bush-visit markers take precedence over the saved progress: every row up
  // to the marker's row is finished, and curStep is set to that row.
  if (s->isWindMillGuide != 0) {
    marker = "windMillGuide";
  } else if (s->isDonkeyGuide != 0) {
    marker = "donkeyGuide";
  } else if (TKGameController::shared()->isVisitFriendHome() && visitBush == "InBushHome") {
    marker = "InBushHome";
  } else if (!TKGameController::shared()->isVisitFriendHome() && visitBush == "InOwnHome") {
    marker = "InOwnHome";
  }
  if (marker != nullptr) {
    const int m = getToturialIndexByName(marker);
    for (int i = 0; i <= m; ++i) finishStep(i);
    curStep = m;
    return;
  }
  const std::string progress = s->guideInfo1;
  if (progress.empty()) return;
  size_t start = 0;
  // Parses comma-separated "trigger:count" entries; the <= bound lets the last entry, which has no
  // trailing comma, be read too.
  while (start <= progress.size()) {
    size_t comma = progress.find(',', start);
    if (comma == std::string::npos) comma = progress.size();
    const std::string entry = progress.substr(start, comma - start);
    start = comma + 1;
    // An empty entry or one without its count is skipped; the rest of the
    // progress still restores.
    const size_t colon = entry.find(':');
    if (entry.empty() || colon == std::string::npos) continue;
    const std::string trigger = entry.substr(0, colon);
    const std::string countText = entry.substr(colon + 1);
    // This entry ends the tutorial only when visitBush is "Finished".
    if (trigger == "SecondOrderFinished" && visitBush == "Finished") {
      s->useGuide1 = 0;
      stop();
      return;
    }
    const int i = getToturialIndexByName(trigger);
    if (i == -1) continue;
    const int c = leadingNumber(countText);
    const int n = rowCount(i);
    if (stateArr[i].find('_') == std::string::npos) {
      // Example with a count of 3: "Buy:1" gives "stepI_1", "Buy:7" gives "stepI_3", and a
      // negative count gives "_0"; a row that already holds a count keeps it.
      stateArr[i] += "_" + (c < n ? std::to_string(std::max(c, 0)) : std::string(column(i, 2)));
    }
    // The raw count text is forwarded here, not the clamped value.
    if (trigger == "Speed10002") TKTAConfig::shared()->setAction("Speed10002," + countText);
    if (c >= n) {
      finishRelateSteps1(i, column(i, 3));
      finishRelateSteps2(i, column(i, 4));
    }
  }
}

void TKNewTutorialManager::finishTutorial() {
  if (TKGameSession* s = session()) s->useGuide1 = 0;
  // stop() runs first, so no message reacts while the tutorial is marked finished, reported, the
  // initial order is requested and the NPC list is rebuilt.
  stop();
  TKStaticData::shared()->setVisitBush("Finished");
  TKDevice::mobileAppTrackAction("guideFinished");
  TKDevice::kochavaTrackAction("guideFinished");
  if (TKNetCommand* command = TKNetCommand::create()) {
    command->setCommand("order/OrderAddNew");
    command->add("isInit", 2);
    command->add("ordertype", 2);
    command->add("itemindex", 10);
    command->doSend();
  }
  if (TKGameSession* s = session()) s->initNpcList();
  TKNpcManager::shared()->addNpc(true, true);
}

int TKNewTutorialManager::getUMlogIndex(std::string message) {
  auto logged = [this](const char* text) {
    return std::find(loggedMsgs.begin(), loggedMsgs.end(), text) != loggedMsgs.end();
  };
  // Some messages map to different milestones depending on which later ones were already logged;
  // for example, "clickAniaml" gives 3 until "ZooCare" has been logged, then 6. When every entry
  // in a branch's list has been logged, the message falls through to the umLogArr lookup.
  if (message == "clickAniaml") return logged("ZooCare") ? 6 : 3;
  if (message == "clickFarmland") return logged("FarmlandHarvest320001") ? 16 : 12;
  if (message == "clickShopBtn") {
    if (!logged("Buy220007")) return 21;
    if (!logged("Buy10002")) return 25;
    if (!logged("Buy230013")) return 36;
    if (!logged("Buy230012")) return 46;
  } else if (message == "clickPasture") {
    if (!logged("Buy10002")) return 24;
    if (!logged("Feed10002")) return 28;
    if (!logged("Harvest10002")) return 32;
  } else if (message == "clickTruck") {
    if (!logged("clickTruck")) return 51;
    if (!logged("SecondOrderFinished")) return 56;
  } else if (message == "OrderTruckGetReward") {
    if (!logged("OrderTruckGetReward")) return 54;
    if (!logged("levelLayerClose5")) return 59;
  }
  // Otherwise the result is the message's 1-based position in umLogArr, or −1 when it is not
  // there.
  for (int i = 0; i < kTutorialMilestones; ++i) {
    if (message == umLogArr[i]) return i + 1;
  }
  return -1;
}

void TKNewTutorialManager::logMilestones(const std::string& message) {
  const int n = getUMlogIndex(message);
  if (n == -1) return;
  // The message is recorded before anything is sent, so later getUMlogIndex calls already see it.
  loggedMsgs.push_back(message);
  auto send = [](int milestone) {
    TKDevice::onUMEvent("Level11", "Level11_" + std::to_string(milestone));
  };
  send(n);
  if (message == "closeAniDlg:TutorialWorkshopAdd") send(n - 1);
  // Some messages also send the milestones just before their own; for example, "InBushHome" at n
  // sends n, n−1 and n−2.
  if (message == "InBushHome") {
    send(n - 1);
    send(n - 2);
  }
  if (message == "GoHome") send(n - 1);
}

}  // namespace TillKeep
