#pragma once
// Map-object tests against the local game server: a fresh server with the
// test salt for each case, the game pointed at it, the configuration and
// the network stack made anew; login() loads the seed farm into the model.
// The server side comes from gamekit/ServerFarmEnv.h.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "game/iso/IsoServerEnv.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/GLTestEnv.h"

namespace isotest {

using ServerReplies = gamekit::CommandReplies;

class WorkshopServerTest : public isotest::IsoServerTest {
 protected:
  // Logs in (a new farm the first time) and loads the farm into the model,
  // the well's settings before the buildings, as the game reads them.
  bool login() {
    if (!gamekit::ServerFarmEnv::login("dev:workshop-player", "workshop-device")) return false;
    if (auto* well = dynamic_cast<engine2d::CCDictionary*>(
            loadGameData()->objectForKey("wishingWellCfg"))) {
      TillKeep::TKGameController::shared()->setWishWellDic(well);
    }
    loadFarm();
    return true;
  }
  static void attach(TillKeep::TKNetCommand* command, ServerReplies* replies) {
    replies->attachTo(command);
  }
  TillKeep::TKWorkshop* workshopModel(int dataId) {
    return gamekit::farmModel<TillKeep::TKWorkshop>(dataId);
  }
};

}  // namespace isotest
