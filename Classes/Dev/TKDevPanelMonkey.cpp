// Developer panel actions for the monkey thief: the local game server lets a
// monkey come to the farm (its control request, which the local play script
// allows) and the farm is loaded again; the monkey is then driven off,
// caught or collected as its tap menu's tools and a tap would.

#include <string>

#include "Controller/CursorController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMonkeyManager.h"
#include "Dev/TKDevPanel.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoMonkey.h"
#include "View/Widget/TKMonkeyNode.h"
#include "engine2d.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

using engine2d::CCObject;
using engine2d::extension::CCHttpClient;
using engine2d::extension::CCHttpRequest;
using engine2d::extension::CCHttpResponse;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

const char* const kGroup = "Monkey";

// Loads the farm again once the server has let the monkey come.
class MonkeyAnswer : public CCObject {
 public:
  void onAnswer(CCHttpClient* /*client*/, CCHttpResponse* response) {
    if (response != nullptr && response->getResponseCode() == 200) {
      CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MReloadGame");
    } else {
      engine2d::CCLog("developer panel: no monkey came (a built workshop and the local server?)");
    }
  }
};

MonkeyAnswer* answer() {
  static MonkeyAnswer* shared = new MonkeyAnswer();
  return shared;
}

// The game server's control address: its gateway's origin.
std::string controlUrl() {
  const char* gateway = TKStaticData::shared()->stringFromKey("gateway");
  std::string url = gateway != nullptr ? gateway : "";
  const std::size_t scheme = url.find("://");
  const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (path != std::string::npos) url = url.substr(0, path);
  return url + "/control/monkey";
}

void bringMonkey() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me == nullptr || me->gameuid == 0) return;
  const std::string body = "{\"gameuid\":" + std::to_string(me->gameuid) + "}";
  auto* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpPost);
  request->setUrl(controlUrl().c_str());
  request->setHeaders({"Content-Type: application/json"});
  request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  request->setResponseCallback(answer(), httpresponse_selector(MonkeyAnswer::onAnswer));
  CCHttpClient::getInstance()->send(request);
  request->release();
}

// The monkey board's tool of `kind` dropped over the monkey.
void useTool(int kind) {
  TKIsoMonkey* monkey = TKMonkeyManager::shared()->getMonkey();
  if (monkey == nullptr) return;
  GameTool* tool = GameTool::create();
  tool->kind = kind;
  tool->target = monkey;
  CursorController::shared()->setCurrentTool(tool);
  monkey->onFingerOver();
  CursorController::shared()->setCurrentTool(nullptr);
}

}  // namespace

void addDevPanelMonkeyEntries() {
  TKDevPanel::addEntry(kGroup, "Let a monkey come to a workshop", [] { bringMonkey(); });
  TKDevPanel::addEntry(kGroup, "Drive the monkey off (2 energy)",
                       [] { useTool(TKIsoMonkey::kHandTool); });
  TKDevPanel::addEntry(kGroup, "Catch the monkey with a net",
                       [] { useTool(TKIsoMonkey::kNetTool); });
  TKDevPanel::addEntry(kGroup, "Collect the caged monkey's reward", [] {
    TKIsoMonkey* monkey = TKMonkeyManager::shared()->getMonkey();
    if (monkey != nullptr && monkey->getState() == TKMonkeyNode::INCAGE) monkey->onClick();
  });
}

}  // namespace TillKeep
