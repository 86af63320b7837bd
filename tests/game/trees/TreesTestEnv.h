#pragma once
// Set-up of the tree, pasture and event-tree tests: the game's configuration
// and resources, the stage with everything in view, a fixed device clock,
// and (for the server cases) the local game server with a logged-in player
// whose farm the test fills through the server's control requests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "gamekit/doubles/ShopUI.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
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
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/PopupKit.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/GLTestEnv.h"

namespace treestest {

/// Holds `tool` (kind, item row, source view) as the dragged tap-menu tool,
/// with a drag cursor node, for the lifetime of the object.
class HeldTool {
 public:
  HeldTool(int kind, TillKeep::TKIsoEntity* source, TillKeep::TKItemDefault* item = nullptr) {
    tool = TillKeep::GameTool::create();
    tool->kind = kind;
    tool->target = source;
    tool->item = item;
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    engine2d::CCNode* cursor = engine2d::CCNode::create();
    cursor->retain();  // handed over to the controller
    TillKeep::CursorController::shared()->setMinCursor(cursor);
  }
  ~HeldTool() { TillKeep::CursorController::shared()->removeCursor(); }
  HeldTool(const HeldTool&) = delete;
  HeldTool& operator=(const HeldTool&) = delete;
  TillKeep::GameTool* tool = nullptr;
};

/// The touch point of the stage (world space) for the drag and tap tests.
inline void touchAt(const engine2d::CCPoint& world) {
  gamekit::isoStage()->setLastTouchPos(world);
}

inline TillKeep::TKPlayer* player() {
  return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
}
inline TillKeep::TKGameSession* session() {
  return TillKeep::TKGameObjectManager::shared()->getSession();
}

class TreesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamekit::useGameResources();
    gamekit::isoStage();
    gamekit::resetGameController();
    gamekit::resetIsoStage();
    gamekit::setIsoStageViewPorts(engine2d::CCRect(-100000, -100000, 200000, 200000),
                                  engine2d::CCRect(-100000, -100000, 200000, 200000));
    gamekit::resetGui();
    gamekit::resetPopupManager();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    // A shop a pasture opened, or a refusal's error message, is closed: the
    // next case expects none.
    gamekit::resetPopupManager();
    gamekit::resetShopUI();
    TillKeep::CursorController::shared()->removeCursor();
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetIsoStage();
  }
};

/// A player logged in on the local game server, its farm loaded into the
/// model.
class ServerTest : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    TillKeep::TKDatabaseDefault::purgeShared();
    TillKeep::TKDBLocalXMLParser::purgeShared();
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "ios";
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
    gamekit::FarmServer::Options options;
    options.control = true;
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
    TreesTest::TearDown();
  }

  class Replies : public engine2d::CCObject {
   public:
    void onSuccess(engine2d::CCObject* result) {
      auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
      last = r != nullptr ? r->getResultData() : nullptr;
      CC_SAFE_RETAIN(last);
      ++answers;
    }
    void onFail(engine2d::CCObject*) { ++answers; }
    ~Replies() override { CC_SAFE_RELEASE(last); }
    engine2d::CCDictionary* last = nullptr;
    int answers = 0;
  };

  /// Logs in as `uid` (a new farm the first time) and loads the farm.
  bool login(const std::string& uid = "dev:tree-player") {
    gamekit::resetPopupManager();  // a refusal's message of the farm shown before
    gamekit::resetGameController();
    TillKeep::TKGameObjectManager::shared()->reset();
    TillKeep::TKNetDefault::setStringValueForKey("uid", uid);
    TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
    Replies* replies = new Replies();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", uid + "-device");
    // Two logins in one second are two requests, not a replay of the first.
    static int serial = 0;
    command->add("loginSerial", ++serial);
    command->setSuccessCallback(engine2d::CCCallFuncO::create(
        replies, callfuncO_selector(Replies::onSuccess), nullptr));
    command->setFailCallback(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(Replies::onFail), nullptr));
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
      session()->setLoadGameData(loadgame);
      session()->setLoginData(login);
      player()->initBuildings(loadgame);
      session()->setLoadGameData(loadgame);
    }
    replies->release();
    return ok;
  }

  int gameuid() { return player() != nullptr ? player()->gameuid : 0; }

  /// The model of the map object with that data id, or null.
  template <class T>
  T* entity(int dataId) {
    engine2d::CCArray* list = player()->entityList;
    for (unsigned int i = 0; i < list->count(); ++i) {
      auto* model = dynamic_cast<T*>(list->objectAtIndex(i));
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

  /// The parameter names after the standard ones of the last `name` command
  /// the server read, in the order they were sent.
  std::vector<std::string> paramsOf(const std::string& name) {
    std::string body;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands)
        if (seen == name) body = request.body;
    std::vector<std::string> keys;
    const std::size_t at = body.find("\"" + name + "\"");
    if (at == std::string::npos) return keys;
    std::size_t p = body.find("\"params\":[{", at);
    if (p == std::string::npos) return keys;
    p += 11;
    // One object: "key":value pairs in the order they were added.
    while (p < body.size() && body[p] == '"') {
      const std::size_t close = body.find('"', p + 1);
      keys.push_back(body.substr(p + 1, close - p - 1));
      p = close + 2;  // past '"' and ':'
      if (body[p] == '"') {
        p = body.find('"', p + 1) + 1;
      } else {
        while (p < body.size() && body[p] != ',' && body[p] != '}') ++p;
      }
      if (p >= body.size() || body[p] == '}') break;
      ++p;  // ','
    }
    static const char* const kStandard[] = {"GameVersion", "local", "p_points", "p_coin"};
    std::vector<std::string> own;
    for (const std::string& key : keys) {
      bool standard = false;
      for (const char* s : kStandard) standard = standard || key == s;
      if (!standard) own.push_back(key);
    }
    return own;
  }

  gamekit::FarmServer server;
};

}  // namespace treestest
