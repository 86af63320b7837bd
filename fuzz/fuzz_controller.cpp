// The game controller reads untrusted server replies: any reply text, turned
// into dictionaries by the reply converter, is handed to the login, load-game
// and newspaper readers, to the user-data and energy answers, to the
// relogin's answer and to the "LoadWorld" answer of going home; its "pet"
// text (or the whole input) is read as an animal house's message text. Each
// must end cleanly, without a crash, an overrun or a leak, whatever the reply
// holds.
//
// Nothing leaves the process: the settings list seen here has no gateway, so
// no statistics address is allowed, and the push token is empty.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKNotificationScheduler.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "View/Dlg/Hud/Gui.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKPopupManager.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;
using engine2d::CCDictionary;

namespace {

CCDictionary* part(CCDictionary* reply, const char* key) {
  auto* dict = dynamic_cast<CCDictionary*>(reply->objectForKey(key));
  return dict != nullptr ? dict : reply;
}

// A command result whose item data is `data`.
TKNetResult* resultOf(CCDictionary* data) {
  CCDictionary* item = CCDictionary::create();
  item->setObject(data, "data");
  return TKNetResult::create(0, item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine2d::CCLogSetEchoToStderr(false);
    // The settings list and the stored settings live in a folder of this
    // run's own, in memory where there is one: the readers store settings
    // on every round, each store synced to disk, and stores left in the
    // user's data folder carried one run's state into the next.
    const std::string& dir = fuzzkit::useScratchWritablePath();
    std::ofstream(dir + "settings.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "</dict>\n</plist>\n";
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    fuzzkit::useHeadlessGL();
    fuzzkit::useLightGameScene();
    fuzzkit::keepLoadedPictures();
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(
        {dir, std::string(FARM_SOURCE_DIR) + "/Resources/"});
    TKStaticData::purgeShared();
    if (TKStaticData::shared()->stringFromKey("gateway")[0] != '\0') std::abort();
    std::freopen("/dev/null", "w", stdout);  // the statistics echo
    return true;
  }();
  (void)ready;
  engine2d::CCPoolManager::sharedPoolManager()->push();
  const std::string text(reinterpret_cast<const char*>(data), size);
  TKGameController* controller = TKGameController::shared();
  CCDictionary* reply = TKJsonReply::parse(text);
  if (reply != nullptr) {
    controller->setIsFirstLoading(true);
    CCDictionary* loadgame = part(reply, "loadgame");
    controller->parseLoginSuccessData(part(reply, "login"));
    TKGameObjectManager::shared()->getSession()->openparams.clear();
    controller->parseLoadGameSuccessData(loadgame);
    controller->parseLoadGameSuccessData(loadgame);  // a later load
    controller->parseNewspaperListData(loadgame);
    controller->readNewspaperList(resultOf(reply));
    controller->_doLoadUserDataSucc(resultOf(reply));
    controller->_updateEnergyBack(resultOf(reply));
    // Going home: the "LoadWorld" answer rebuilds the own farm and reads
    // the guide values and the merchant missions again.
    controller->doLoadWorldSuccess(resultOf(part(reply, "world")));
    // The relogin's answer, refused versions and errors included.
    // (Without "openparams": its daily-mission request would be sent.)
    controller->setIsFirstLoading(false);
    CCDictionary* relogin = part(reply, "relogin");
    if (auto* login = dynamic_cast<CCDictionary*>(relogin->objectForKey("login"))) {
      login->removeObjectForKey("openparams");
    }
    controller->onReloginNewSuccess(resultOf(relogin));
    controller->setPetMessage(1,
                              engine2d::CCString::create(reply->valueForKey("pet")->getCString()));
  }
  controller->setPetMessage(2, engine2d::CCString::create(text));
  controller->setPetMessage(0, nullptr);
  controller->setPetMessageArr(nullptr);
  controller->setWishWellDic(nullptr);
  controller->setthiefmessage(nullptr);
  TKNotificationScheduler::shared()->cancelAll();
  gamekit::resetFeatureManagers();
  // No dialog left from the last input.
  for (int i = 0; i < 16 && TillKeep::TKPopupManager::shared()->getCurrentPopup() != nullptr; ++i) {
    TillKeep::TKPopupManager::shared()->closePopup();
  }
  TillKeep::TKConfirmLayer* confirm = TillKeep::TKConfirmLayer::shared();
  confirm->setOkFunction(nullptr);
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  // A fresh player and session for the next input, made now: what this
  // input built is freed within its own run (freed at the next one's start,
  // it made libFuzzer run most inputs twice to look for a leak).
  if (reply != nullptr) {
    // The farm this input put on the stage is taken down, as the game does
    // before it shows another farm: left standing, it was freed in the next
    // round instead, and farms of different sizes made the rounds uneven.
    controller->_clearCurData();
    TKGameObjectManager::shared()->reset();
  }
  fuzzkit::settleClosedDialogs();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
