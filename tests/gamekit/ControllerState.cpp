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

std::vector<bool> reloginCalls() {
  std::vector<bool> out;
  const std::vector<std::string>& calls = featureCalls().calls();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i] == "TKGameController::_clearCurData") {
      out.push_back(i > 0 && calls[i - 1] == "loadScreen::shared");
    }
  }
  return out;
}

int reloginCount() {
  int n = 0;
  for (const std::string& call : featureCalls().calls()) {
    if (call == "TKGameController::_clearCurData") ++n;
  }
  return n;
}

}  // namespace gamekit
