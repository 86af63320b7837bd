/*
 * Runs a table-driven guide script. Each row of totuMapArr names an action, the message that
 * completes it and a repeat count; stateArr keeps one "stepN" or "stepN_k" string per row to
 * record how often it has been done. start subscribes to "TUTORIALNOTIFY" and marks every row up
 * to the pending guide's marker as finished. Each onGameTick then runs the first unfinished row's
 * action through TKTAManager, and advances that row itself when it is marked "auto" or is a
 * panMap. Messages that match a trigger column advance their row in msgHandler; the three closing
 * messages clear a session flag and stop, which resets every row.
 */
#include "Controller/TKTutorialManager.h"

#include <cstdlib>
#include <utility>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Model/TKGameSession.h"
#include "Tutorial/TKTAManager.h"

namespace TillKeep {

using engine2d::extension::TKDevice;

// Columns: action, trigger, count, back count, forward count, related steps,
// "auto". The pest guide runs rows 1-3, the train guide rows 5-12, the
// train-station guide rows 14-22; rows 0, 4 and 13 are their start markers.
const char* const totuMapArr[kGuideScriptRows][kGuideScriptColumns] = {
    {"finishPreview:All", "workshopAnimalGuide", "1", "", "", "", "auto"},
    {"justWait:null", "HamsterAppear", "1", "", "", "", ""},
    {"ShowAni:Tutorial_Click,farmlandAnimal", "closeAni:Tutorial_Click", "1", "", "", "", ""},
    {"justWait:null", "farmlandAnimalClicked", "1", "3", "0", "", ""},
    {"finishPreview:All", "trainGuide", "1", "", "", "", "auto"},
    {"waitTime:none", "", "40", "", "", "", "auto"},
    {"panMap:200007", "", "1", "", "", "", ""},
    {"waitTime:none", "", "60", "", "", "", "auto"},
    {"moveNpc:Girl,movetotrain", "moveNpc:movetotrain", "1", "", "", "", ""},
    {"showNpcTip:trainGuideFix", "closeNpcTip:trainGuideFix", "1", "", "", "", ""},
    {"setClickCancle:train,1", "", "1", "", "", "", "auto"},
    {"showArrow:train,none", "clickTrain1", "1", "", "", "", ""},
    {"moveNpc:Girl,exitScence3", "moveNpc:exitScence3finished", "1", "", "", "", ""},
    {"finishPreview:All", "trainGuide2", "1", "", "", "", "auto"},
    {"panMap:200007", "", "1", "", "", "", ""},
    {"moveNpc:Girl,movetotrainScore", "moveNpc:movetotrainScore", "1", "", "", "", ""},
    {"showNpcTip:trainGuideOrder", "closeNpcTip:trainGuideOrder", "1", "", "", "", ""},
    {"setClickCancle:train,2", "", "1", "", "", "", "auto"},
    {"showArrow:train,none", "clickTrain2", "1", "", "", "", ""},
    {"showNpcTip:trainGuideScore", "closeNpcTip:trainGuideScore", "1", "", "", "", ""},
    {"setClickCancle:train,3", "", "1", "", "", "", "auto"},
    {"showArrow:200008,none", "clickTrain3", "1", "", "", "", ""},
    {"moveNpc:Girl,exitScence4", "moveNpc:exitScence4finished", "1", "", "", "", ""},
};

namespace {

// The same name is used to subscribe in start and to unsubscribe in stop and in the destructor.
const char* const kNotifyName = "TUTORIALNOTIFY";

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Column 2 is the row's repeat count.
int rowCount(int index) { return std::atoi(totuMapArr[index][2]); }

// A state split at "_": its name part and its parts count.
struct StepState {
  std::string name;
  std::string count;
  size_t parts = 1;
};

// Example: "step5" gives name "step5" and parts 1. "step5_3" gives count "3" and parts 2. "a_b_c"
// gives count "b" and parts 3.
StepState splitState(const std::string& state) {
  StepState out;
  const size_t first = state.find('_');
  out.name = state.substr(0, first);
  if (first == std::string::npos) return out;
  const size_t second = state.find('_', first + 1);
  out.count = state.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                   : second - first - 1);
  out.parts = 2;
  // Each further underscore adds one part.
  for (size_t at = second; at != std::string::npos; at = state.find('_', at + 1)) ++out.parts;
  return out;
}

TKTutorialManager::CallObserver& callObserver() {
  // A function-local static, so the hook exists before its first use. While it is empty, traceCall
  // does nothing.
  static TKTutorialManager::CallObserver observer;
  return observer;
}

void traceCall(const char* call) {
  if (callObserver()) callObserver()(call);
}

}  // namespace

void TKTutorialManager::setCallObserver(CallObserver observer) {
  callObserver() = std::move(observer);
}

TKTutorialManager* TKTutorialManager::shared() {
  static TKTutorialManager* s_instance = new TKTutorialManager();
  return s_instance;
}

// The constructor only fills stateArr; observing starts in start.
TKTutorialManager::TKTutorialManager() { initStateArr(); }

TKTutorialManager::~TKTutorialManager() {
  engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kNotifyName);
}

void TKTutorialManager::initStateArr() {
  stateArr.clear();
  for (int i = 0; i < kGuideScriptRows; ++i) stateArr.push_back("step" + std::to_string(i));
}

void TKTutorialManager::start() {
  traceCall("start");
  // A start while a guide runs observes once, not twice.
  engine2d::CCNotificationCenter* center = engine2d::CCNotificationCenter::sharedNotificationCenter();
  center->removeObserver(this, kNotifyName);
  center->addObserver(this, callfuncO_selector(TKTutorialManager::receiveMsg), kNotifyName,
                      nullptr);
  // curStep starts at 0; updateStateArr may move it to the pending guide's marker.
  curStep = 0;
  paused = false;
  stepCount = kGuideScriptRows;
  updateStateArr();
}

void TKTutorialManager::stop() {
  traceCall("stop");
  engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kNotifyName);
  // Both paused and curStep -1 make ticks and messages do nothing until the next start.
  paused = true;
  curStep = -1;
  // Every row goes back to an unfinished "stepN".
  initStateArr();
  TKTAManager::stop();
}

void TKTutorialManager::onGameTick() {
  traceCall("onGameTick");
  if (!paused) stateCheckHandler();
}

void TKTutorialManager::updateStateArr() {
  TKGameSession* s = session();
  if (s == nullptr) return;
  std::string marker;
  // The flags are checked in order, so guide 1 wins over guide 2 and guide 2 over guide 3.
  if (s->userGuidePending1 != 0) {
    marker = "workshopAnimalGuide";
  } else if (s->userGuidePending2 != 0) {
    marker = "trainGuide";
  } else if (s->userGuidePending3 != 0) {
    marker = "trainGuide2";
  } else {
    // With no pending flag no row is finished and curStep stays 0, so the next tick begins at row
    // 0.
    return;
  }
  // Example: "trainGuide" is row 4's trigger, so rows 0 to 4 are finished and curStep becomes 4;
  // the next tick runs row 5. A name that is not found gives -1, which finishes nothing and sets
  // curStep to -1.
  const int m = getToturialIndexByName(marker);
  for (int i = 0; i <= m; ++i) finishStep(i);
  curStep = m;
}

int TKTutorialManager::getToturialIndexByName(std::string name) {
  for (int i = 0; i < kGuideScriptRows; ++i) {
    if (name == totuMapArr[i][1]) return i;
  }
  return -1;
}

void TKTutorialManager::finishStep(int index) {
  if (index < 0 || index >= kGuideScriptRows) return;
  std::string& state = stateArr[index];
  // A row that already has a count is left alone. Otherwise it gets its full count, so row 5
  // becomes "step5_40".
  if (state.find('_') != std::string::npos) return;
  state += std::string("_") + totuMapArr[index][2];
}

void TKTutorialManager::finishRelateSteps1(int index, std::string related) {
  const int back = std::atoi(related.c_str());
  if (back < 1) return;
  // Example: index 10 and related "3" finish rows 7, 8 and 9.
  for (int i = index - back; i < index; ++i) finishStep(i);
}

void TKTutorialManager::reportStep(int index) {
  TKGameSession* s = session();
  // Only for new players, and only for indexes above the last one sent, so each step is reported
  // at most once and in rising order.
  if (s == nullptr || s->isNew == 0 || index <= lastStatStep) return;
  TKDevice::onUMEvent("tutorial", "step" + std::to_string(index));
  lastStatStep = index;
}

void TKTutorialManager::doStep(int index) {
  const StepState state = splitState(stateArr[index]);
  const int k = state.parts == 2 ? std::atoi(state.count.c_str()) : 0;
  // Example: row 5 has count 40, so each tick adds one until it reads "step5_40"; the count never
  // goes past the row's limit.
  if (k < rowCount(index)) stateArr[index] = state.name + "_" + std::to_string(k + 1);
  reportStep(index);
}

void TKTutorialManager::msgHandler(int index) {
  if (paused || index < 0 || index >= kGuideScriptRows) return;
  const StepState state = splitState(stateArr[index]);
  // k1 is the count after this message. Example: "clickTrain1" on an untouched row 11 gives k1 =
  // 1.
  const int k1 = state.parts == 2 ? std::atoi(state.count.c_str()) + 1 : 1;
  const int n = rowCount(index);
  // Below the row's count, the count is stored and the row's action runs again.
  if (k1 < n) {
    stateArr[index] = state.name + "_" + std::to_string(k1);
    doNextAction(totuMapArr[index][0]);
    return;
  }
  // Reaching the count marks the row done. With count 1, row 11 becomes "step11_1".
  if (k1 == n) {
    stateArr[index] = state.name + "_" + std::to_string(n);
    const char* const* row = totuMapArr[index];
    // All three related columns must be non-empty and there must be an earlier row.
    if (row[3][0] != '\0' && row[4][0] != '\0' && row[5][0] != '\0' && index > 0) {
      const StepState previous = splitState(stateArr[index - 1]);
      const int done = previous.parts >= 2 ? std::atoi(previous.count.c_str()) : 0;
      // Related rows are finished only while the row before is still unfinished.
      if (done < rowCount(index - 1)) finishRelateSteps1(index, row[5]);
    }
    curStep = index;
    TKGameSession* s = session();
    // The milestone is logged only when isNew is exactly 1.
    if (s != nullptr && s->isNew == 1) {
      TKGameController::shared()->statLogInfo("%s,%s,%s", "Milestone,Guide", state.name.c_str(),
                                              row[0]);
    }
    return;
  }
  // A row already past its count only moves curStep.
  curStep = index;
}

void TKTutorialManager::receiveMsg(engine2d::CCObject* object) {
  if (paused) return;
  auto* text = dynamic_cast<engine2d::CCString*>(object);
  if (text == nullptr) return;
  const std::string message = text->getCString();
  TKGameSession* s = session();
  // The guides' ending messages clear their flag and reset all progress.
  if (message == "farmlandAnimalClicked") {
    if (s != nullptr) s->userGuidePending1 = 0;
    stop();
    return;
  }
  if (message == "moveNpc:exitScence3finished") {
    if (s != nullptr) s->userGuidePending2 = 0;
    stop();
    return;
  }
  if (message == "moveNpc:exitScence4finished") {
    if (s != nullptr) s->userGuidePending3 = 0;
    stop();
    return;
  }
  const int index = getToturialIndexByName(message);
  // Messages that match no trigger are ignored.
  if (index == -1) return;
  reportStep(index);
  msgHandler(index);
}

void TKTutorialManager::doNextAction(std::string action) {
  TKTAManager::shared()->performAction(action);
}

void TKTutorialManager::stateCheckHandler() {
  // After stop, or when the marker was not found, ticks do nothing.
  if (curStep == -1) return;
  for (int i = 0; i < kGuideScriptRows; ++i) {
    const StepState state = splitState(stateArr[i]);
    const int k = state.parts >= 2 ? std::atoi(state.count.c_str()) : 0;
    // Finished rows are skipped, so each tick acts only on the first unfinished row.
    if (k >= rowCount(i)) continue;
    waitStep = i;
    const std::string action = totuMapArr[i][0];
    doNextAction(action);
    // The action may have ended the guide (a removal reported at once).
    if (paused || curStep == -1) return;
    const std::string name = action.substr(0, action.find(':'));
    // Other rows do not advance here: their action runs again on every tick until receiveMsg gets
    // their trigger. Example: row 6, a panMap with count 1, is done after one tick.
    if (std::string(totuMapArr[i][6]) == "auto" || name == "panMap") doStep(i);
    return;
  }
}

}  // namespace TillKeep
