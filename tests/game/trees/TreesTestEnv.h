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
#include "gamekit/ShopProbe.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimalHouse.h"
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
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/GLTestEnv.h"

namespace treestest {

/// Holds `tool` (kind, item row, source view) as the dragged tap-menu tool,
/// with a drag cursor node, for the lifetime of the object.
class HeldTool {
 public:
  /// Holds the tool as the tap menu does: its cursor drawn on the cursor
  /// layer (tag 2601 of container 2600).
  HeldTool(int kind, TillKeep::TKIsoEntity* source, TillKeep::TKItemDefault* item = nullptr) {
    tool = TillKeep::GameTool::create();
    tool->kind = kind;
    tool->target = source;
    tool->item = item;
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    cursor = engine2d::CCNode::create();
    cursor->retain();  // handed over to the controller
    TillKeep::UIUtil::addChildToLayer(2600, cursor, 2601, 0);
    TillKeep::CursorController::shared()->setMinCursor(cursor);
  }
  /// The cursor layer emptied under the held tool (a drag whose end never
  /// came): the tool stays held, its cursor is no longer drawn.
  void undraw() { cursor->removeFromParentAndCleanup(true); }
  ~HeldTool() { TillKeep::CursorController::shared()->removeCursor(); }
  HeldTool(const HeldTool&) = delete;
  HeldTool& operator=(const HeldTool&) = delete;
  TillKeep::GameTool* tool = nullptr;
  engine2d::CCNode* cursor = nullptr;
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
/// The farm's zoo-animal house as the last load gave it, or null.
inline TillKeep::TKNewAnimalHouse* farmAnimalHouse() {
  engine2d::CCArray* list = player() != nullptr ? player()->entityList : nullptr;
  TillKeep::TKNewAnimalHouse* house = nullptr;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    if (auto* h = dynamic_cast<TillKeep::TKNewAnimalHouse*>(list->objectAtIndex(i))) house = h;
  }
  return house;
}

/// The loot layer (where the flights to the HUD fly) entered for the
/// object's life: the scene does not run here, and a flight on a layer not
/// running never lands.
class EnteredLootLayer {
 public:
  EnteredLootLayer() {
    m_loot = TillKeep::UIUtil::getContainerByTag(kLootLayer);
    if (m_loot != nullptr && !m_loot->isRunning()) {
      m_loot->retain();  // the scene may be made anew meanwhile
      m_loot->onEnter();
    } else {
      m_loot = nullptr;
    }
  }
  ~EnteredLootLayer() {
    if (m_loot == nullptr) return;
    m_loot->removeAllChildrenWithCleanup(true);
    if (m_loot->isRunning()) m_loot->onExit();
    m_loot->release();
  }
  EnteredLootLayer(const EnteredLootLayer&) = delete;
  EnteredLootLayer& operator=(const EnteredLootLayer&) = delete;

 private:
  static constexpr int kLootLayer = 2500;
  engine2d::CCNode* m_loot = nullptr;
};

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
class ServerTest : public TreesTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    readGameConfiguration();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    stopServer();
    TreesTest::TearDown();
  }

  /// Logs in as `uid` (a new farm the first time) and loads the farm.
  bool login(const std::string& uid = "dev:tree-player") {
    gamekit::resetPopupManager();  // a refusal's message of the farm shown before
    static int serial = 0;
    if (!ServerFarmEnv::login(uid, uid + "-device", ++serial)) return false;
    player()->setData(loginData());
    session()->setLoadGameData(loadGameData());
    session()->setLoginData(loginData());
    player()->initBuildings(loadGameData());
    session()->setLoadGameData(loadGameData());
    // The requests the load sends (the charm ranking's own records) are
    // answered before a case sends its own.
    gamekit::pumpUntil([] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
    gamekit::pumpFrames(2);
    return true;
  }

  int gameuid() { return player() != nullptr ? player()->gameuid : 0; }

  /// The model of the map object with that data id, or null.
  template <class T>
  T* entity(int dataId) {
    return gamekit::farmModel<T>(dataId);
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
};

}  // namespace treestest
