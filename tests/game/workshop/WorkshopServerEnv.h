#pragma once
// Map-object tests against the local game server: a fresh server with the
// test salt for each case, the game pointed at it, the configuration and
// the network stack made anew; login() loads the seed farm into the model.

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
#include "game/iso/IsoTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/GLTestEnv.h"

namespace isotest {

class ServerReplies : public engine2d::CCObject {
 public:
  void onSuccess(engine2d::CCObject* result) {
    auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
    last = r != nullptr ? r->getResultData() : nullptr;
    CC_SAFE_RETAIN(last);
    ++answers;
  }
  void onFail(engine2d::CCObject*) { ++answers; }
  ~ServerReplies() override { CC_SAFE_RELEASE(last); }
  engine2d::CCDictionary* last = nullptr;
  int answers = 0;
};

class WorkshopServerTest : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());  // the harvest effect's skeleton
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKDatabaseDefault::purgeShared();
    TillKeep::TKDBLocalXMLParser::purgeShared();
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "ios";
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.control = true;
    options.seed = seedFile();
    serverOptions(options);
    ASSERT_TRUE(server.start(options));
    server.useAsGameServer();
    TillKeep::TKStaticData::shared();
    TillKeep::TKNetController::shared();
    engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
  }
  void TearDown() override {
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKHttpClient::destroyInstance();
    TillKeep::TKSigningKey::setKeyFilePath("");
    TillKeep::TKStaticData::purgeShared();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    IsoTest::TearDown();
  }

  /// The farm a new player starts with; "" for the server's own.
  virtual std::string seedFile() { return ""; }
  /// A test's own start of the server (a seed farm of its own, ...).
  virtual void serverOptions(gamekit::FarmServer::Options& /*options*/) {}

  // Logs in (a new farm the first time) and loads the farm into the model.
  bool login() {
    // A fresh start of the game: the next reply sets the server clock.
    gamekit::resetGameController();
    TillKeep::TKGameObjectManager::shared()->reset();
    TillKeep::TKNetDefault::setStringValueForKey("uid", "dev:workshop-player");
    TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
    ServerReplies* replies = new ServerReplies();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", "workshop-device");
    attach(command, replies);
    command->doSend();
    const bool answered = gamekit::pumpUntil([&] { return replies->answers > 0; });
    engine2d::CCDictionary* data = replies->last;
    auto* login = data != nullptr
                      ? dynamic_cast<engine2d::CCDictionary*>(data->objectForKey("login"))
                      : nullptr;
    auto* loadgame = data != nullptr
                         ? dynamic_cast<engine2d::CCDictionary*>(data->objectForKey("loadgame"))
                         : nullptr;
    const bool ok = answered && login != nullptr && loadgame != nullptr;
    if (ok) {
      TillKeep::TKNetDefault::setStringValueForKey("gameuid",
                                                   login->valueForKey("gameuid")->getCString());
      TillKeep::TKNetDefault::setIntValueForKey("authcode",
                                                login->valueForKey("authcode")->intValue());
      player()->setData(login);
      session()->setLoginData(login);
      // The well's settings before the buildings, as the game reads them.
      if (auto* well = dynamic_cast<engine2d::CCDictionary*>(
              loadgame->objectForKey("wishingWellCfg"))) {
        TillKeep::TKGameController::shared()->setWishWellDic(well);
      }
      player()->initBuildings(loadgame);
      session()->setLoadGameData(loadgame);
    }
    replies->release();
    return ok;
  }
  static void attach(TillKeep::TKNetCommand* command, ServerReplies* replies) {
    command->setSuccessCallback(engine2d::CCCallFuncO::create(
        replies, callfuncO_selector(ServerReplies::onSuccess), nullptr));
    command->setFailCallback(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(ServerReplies::onFail), nullptr));
  }
  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKWorkshop* workshopModel(int dataId) {
    engine2d::CCArray* list = player()->entityList;
    for (unsigned int i = 0; i < list->count(); ++i) {
      auto* model = dynamic_cast<TillKeep::TKWorkshop*>(list->objectAtIndex(i));
      if (model != nullptr && model->dataId == dataId) return model;
    }
    return nullptr;
  }
  int commandsSeen(const std::string& name) {
    int n = 0;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands) n += seen == name ? 1 : 0;
    return n;
  }

  gamekit::FarmServer server;
};

}  // namespace isotest
