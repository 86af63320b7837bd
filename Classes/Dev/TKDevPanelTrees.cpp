// Developer panel actions for fruit trees, pastures and mushroom trees. Until
// the shop can buy them, an action puts the object on the farm of the local
// game server (its control request, which the local play script allows) and
// reloads the farm; adding a cow goes through the pasture's own drop, as a
// cow bought in the shop would.

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanel.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKPastureAnimal.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

using engine2d::CCArray;
using engine2d::CCObject;
using engine2d::extension::CCHttpClient;
using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::CCHttpRequest;
using engine2d::extension::CCHttpResponse;

namespace TillKeep {

namespace {

// Reloads the farm once the server has placed the object.
class PlaceAnswer : public CCObject {
 public:
  void onAnswer(CCHttpClient* /*client*/, CCHttpResponse* response) {
    if (response != nullptr && response->getResponseCode() == 200) {
      CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MReloadGame");
    } else {
      engine2d::CCLog("developer panel: the game server placed nothing (is it the local one?)");
    }
  }
};

PlaceAnswer* answer() {
  static PlaceAnswer* shared = [] {
    auto* made = new PlaceAnswer();
    return made;
  }();
  return shared;
}

// The game server's control address: its gateway's origin.
std::string controlUrl() {
  const char* gateway = TKStaticData::shared()->stringFromKey("gateway");
  std::string url = gateway != nullptr ? gateway : "";
  const std::size_t scheme = url.find("://");
  const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (path != std::string::npos) url = url.substr(0, path);
  return url + "/control/place";
}

int nextSpot() {
  static int n = 0;
  return n++;
}

void place(const std::string& list, const std::string& fields) {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me == nullptr || me->gameuid == 0) return;
  const int k = nextSpot();
  const std::string body = "{\"gameuid\":" + std::to_string(me->gameuid) + ",\"list\":\"" +
                           list + "\",\"entry\":{\"iso_x\":\"" + std::to_string(30 + 5 * (k % 6)) +
                           "\",\"iso_y\":\"" + std::to_string(44 + 5 * (k / 6)) + "\"," + fields +
                           "}}";
  auto* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpPost);
  request->setUrl(controlUrl().c_str());
  request->setHeaders({"Content-Type: application/json"});
  request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  request->setResponseCallback(answer(), httpresponse_selector(PlaceAnswer::onAnswer));
  CCHttpClient::getInstance()->send(request);
  request->release();
}

TKIsoPasture* firstPasture() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  engine2d::CCNode* layer = stage != nullptr ? stage->getBuildingLayer() : nullptr;
  CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (auto* pasture = dynamic_cast<TKIsoPasture*>(children->objectAtIndex(i))) return pasture;
  }
  return nullptr;
}

}  // namespace

void addDevPanelTreesEntries() {
  TKDevPanel::addEntry("Trees", "Plant a ripe apple tree", [] {
    place("buildings", "\"itemid\":\"270001\",\"plant_time\":\"now-4000\",\"harvest_cnt\":\"5\"");
  });
  TKDevPanel::addEntry("Trees", "Plant a withered apple tree", [] {
    place("buildings", "\"itemid\":\"270001\",\"plant_time\":\"now-100\",\"harvest_cnt\":\"9\"");
  });
  TKDevPanel::addEntry("Trees", "Plant a tree a friend revived", [] {
    place("buildings",
          "\"itemid\":\"270002\",\"plant_time\":\"now-100\",\"harvest_cnt\":\"9\","
          "\"helped_state\":\"2\",\"helped_uid\":\"1\"");
  });
  TKDevPanel::addEntry("Pastures", "Build a cow pasture with two cows", [] {
    place("pasture", "\"itemid\":\"250001\",\"feed_info\":\"10002:0,10002:0\"");
  });
  TKDevPanel::addEntry("Pastures", "Add a cow to the first pasture", [] {
    TKIsoPasture* pasture = firstPasture();
    if (pasture == nullptr) return;
    // The animal the shop hands to the pasture it is dropped on.
    const int kind = pasture->getAnimalItemId();
    TKPastureAnimal* model = TKPastureAnimal::create();
    model->setanimalItem(kind);
    TKIsoPastureAnimal* cow = TKIsoPastureAnimal::create();
    cow->initData(0, kind, 0, model);
    cow->setAnchorPoint(engine2d::CCPoint(0, 0));
    pasture->doToolUpAction(cow);
  });
  TKDevPanel::addEntry("Event trees", "Grow a mushroom tree", [] {
    place("activityGarbages", "\"dataid\":\"501\",\"helped_state\":\"0\"");
  });
  TKDevPanel::addEntry("Event trees", "Grow a mushroom tree a friend cut", [] {
    place("activityGarbages",
          "\"dataid\":\"502\",\"helped_state\":\"2\",\"helped_gameuid\":\"1\"");
  });
}

}  // namespace TillKeep
