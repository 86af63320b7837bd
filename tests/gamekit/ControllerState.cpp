#include "gamekit/ControllerState.h"

#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/GameSceneKit.h"

namespace gamekit {

void resetGameController() {
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  controller->setNeighbor(nullptr);
  controller->setWishWellDic(nullptr);
  controller->setPetMessage(0, nullptr);
  controller->setPetMessageArr(nullptr);
  controller->setthiefmessage(nullptr);
  controller->setIsFirstLoading(true);
  controller->setIsInForeGround(true);
  controller->setRunInBkTimeStamp(0);
  controller->setFirstReply(true);
  controller->setLoadingWorld(false);
  // A relogin a test started is not answered in the next one.
  controller->forgetRelogin();
  // A friend list a test's login loaded is not the next test's.
  controller->clearFriendFlags();
  // The game scene's stage and viewport once a test made the scene (which
  // needs a GL context); none before.
  controller->setIsoStage(gameSceneMade() ? isoStage() : nullptr);
  controller->setMapViewport(gameSceneMade() ? viewport() : nullptr);
  resetFeatureManagers();
}

namespace {
std::vector<std::string>& statLogStore() {
  static std::vector<std::string> logs;
  return logs;
}
void recordStatLog(const char* message) { statLogStore().push_back(message); }
}  // namespace

const std::vector<std::string>& statLogs() {
  TillKeep::TKGameController::setStatLogListener(recordStatLog);
  return statLogStore();
}

void clearStatLogs() {
  TillKeep::TKGameController::setStatLogListener(recordStatLog);
  statLogStore().clear();
}

namespace {
// A clear of the world that a reload of the own farm ("loadWorld") made is
// not a relogin.
bool clearedForReload(const std::vector<std::string>& calls, size_t i) {
  size_t before = i;
  if (before > 0 && calls[before - 1] == "loadScreen shown") --before;
  return before > 0 && calls[before - 1].rfind("TKGameController::loadWorld(", 0) == 0;
}
}  // namespace

std::vector<bool> reloginCalls() {
  std::vector<bool> out;
  const std::vector<std::string>& calls = featureCalls().calls();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == "TKGameController::_clearCurData" && !clearedForReload(calls, i)) {
      out.push_back(i > 0 && calls[i - 1] == "loadScreen shown");
    }
  }
  return out;
}

int reloginCount() { return static_cast<int>(reloginCalls().size()); }

}  // namespace gamekit
