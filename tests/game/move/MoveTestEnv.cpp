/*
 * Each test gets a fresh game scene in a headless GL view, and the server variant adds the local
 * farm server on top of it. `start` builds the scene in a fixed order: an autorelease pool,
 * resets, the view and director, the popup manager, the scene, and then the controller's layers.
 * `TearDown` undoes this in reverse and pops the pool last. `ServerMoveTest` places its setup
 * around `MoveTest`'s, sends purchases through the game controller and checks results two ways:
 * the requests the server captured, and the server's SQLite store read through short `python3`
 * scripts.
 */
#include "MoveTestEnv.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <memory>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKInputController.h"
#include "Dev/TKDevPanelMove.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"
#include "Util/UIUtil.h"
#include "Ext/TKViewport.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/ControllerState.h"
#include "gamekit/PopupKit.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/GuiProbe.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCPoint;

namespace movetest {

// The view is autoreleased, so it lives only while a parent or caller holds it. The model starts
// with data id 0 and direction "0". It gets a catalogue row only for a nonzero `itemId`, and its
// position comes from the grid cell.
Footprint* Footprint::make(int x, int y, int w, int h, int itemId, bool linked) {
  auto* view = new Footprint();
  view->init();
  view->autorelease();
  view->w = w;
  view->h = h;
  view->linked = linked;
  TillKeep::TKEntity* model = TillKeep::TKEntity::create();
  model->isoX = x;
  model->isoY = y;
  model->itemId = itemId;
  model->direction = "0";
  model->dataId = 0;
  if (itemId != 0) model->buildingRow = TillKeep::TKModelRows::building(itemId);
  view->initData(model);
  view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
  return view;
}

// Direction "1" swaps the footprint. For example, w=2, h=1 at (10,10) gives (10,10,2,1), and
// turned it gives (10,10,1,2). With no model the rect sits at (0,0).
void Footprint::getIsoRect(TillKeep::TKRect& rect) {
  TillKeep::TKEntity* model = getModel();
  rect = TillKeep::TKRect(model != nullptr ? model->isoX : 0, model != nullptr ? model->isoY : 0,
                          model != nullptr && model->direction == "1" ? h : w,
                          model != nullptr && model->direction == "1" ? w : h);
}

void MoveTest::start(int w, int h) {
  width = w;
  height = h;
  // This pool is popped at the end of `TearDown`, so objects autoreleased during the test are
  // drained with it.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  gamekit::resetGameController();
  gamekit::resetViewCalls();
  gamekit::resetConfirmLayer();
  TillKeep::TKTileManager::shared()->disposeGrid();
  view = testkit::ensureGLView(w, h);
  ASSERT_TRUE(view->isOpenGLReady());
  // The GL view may be reused from an earlier test, so cached GL state may no longer match.
  engine2d::ccGLInvalidateStateCache();
  view->setDesignResolutionSize(static_cast<float>(w), static_cast<float>(h),
                                engine2d::kResolutionExactFit);
  director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  // After the view: the popup manager, made on first use, scales popups to
  // the window it finds then.
  gamekit::resetPopupManager();
  gamekit::gameSceneLayer();
  game = TillKeep::TKGameScene::create();
  ASSERT_NE(nullptr, game);
  stage = game->getStageLayer();
  ui = game->getUILayer();
  engine2d::CCScene* scene = engine2d::CCScene::create();
  scene->addChild(game, 0, TillKeep::TKGameScene::kRootLayerTag);
  gamekit::useGameScene(scene);
  director->runWithScene(scene);
  // One frame runs the new scene before the controller is pointed at its layers.
  pump.step();
  claimController();
  // The cells the tests use (around (5, 5)) in the middle of the window.
  game->getmapViewLayer()->scrollTo(
      TillKeep::UIUtil::moveToCenterPostion(TillKeep::TKMap::gridToOpengl(5, 5)), nullptr, false);
  pump.step();
}

// `start` calls this, and `ServerMoveTest::login` calls it again after every login, whether the
// login succeeded or not.
void MoveTest::claimController() {
  TillKeep::TKGameController::shared()->setIsoStage(stage);
  TillKeep::TKGameController::shared()->setUILayer(ui);
  TillKeep::TKGameController::shared()->setMapViewport(game->getmapViewLayer());
}

void MoveTest::TearDown() {
  TillKeep::TKInputController* input = TillKeep::TKInputController::shared();
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  if (TillKeep::TKPlayer* neighbour = controller->getNeighbor()) {
    // The world's tear-down lets the visited player go; here it is ours.
    controller->setNeighbor(nullptr);
    neighbour->release();
  }
  // Popups of this test (the server's error dialog) close with its scene.
  gamekit::resetPopupManager();
  gamekit::resetConfirmLayer();
  // `game` is null only when `start` stopped at its assertion. Only then are `stage` and `ui`
  // unset too, so they are used only inside this check.
  if (game != nullptr) {
    stage->moveStateRefresh();
    // The input controller drops its touch layers here, before `director->end()` frees them with
    // the scene.
    input->removeStandardTouchEnabledLayer(game->getmapViewLayer());
    input->removeStandardTouchEnabledLayer(stage);
    input->removeStandardTouchEnabledLayer(ui);
  }
  director->end();
  // The frame lets the director's end take effect before the network layer and grid are torn down.
  pump.step();
  // Commands a test sent without a server (never signed) go with the network
  // layer: the next test starts with an empty queue.
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  TillKeep::TKTileManager::shared()->disposeGrid();
  gamekit::resetContainers();
  gamekit::resetGameController();
  TillKeep::TKGameController::shared()->setLoadingWorld(false);
  // This matches the push in `start`.
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

// Each helper sends a single touch with id 0 in window pixels, y down, as arrays of length one.
void MoveTest::touchDown(float x, float y) {
  int id = 0;
  view->handleTouchesBegin(1, &id, &x, &y);
}
void MoveTest::touchMove(float x, float y) {
  int id = 0;
  view->handleTouchesMove(1, &id, &x, &y);
}
void MoveTest::touchUp(float x, float y) {
  int id = 0;
  view->handleTouchesEnd(1, &id, &x, &y);
}

CCPoint MoveTest::windowPointOfCell(int x, int y) {
  // A point inside the cell: its anchor point nudged until it maps back.
  CCPoint onStage = TillKeep::TKMap::gridToOpengl(x, y);
  // The nudges are tried in order and the first one that maps back to (x, y) wins. If none does,
  // the anchor point itself is kept, and the last candidate (0, 0) is that same point.
  for (const CCPoint& nudge : {CCPoint(0, 16), CCPoint(0, -16), CCPoint(16, 0), CCPoint(-16, 0),
                               CCPoint(0, 0)}) {
    const TillKeep::GridPoint back = TillKeep::TKMap::openGlToGrid(onStage + nudge);
    if (back.x == x && back.y == y) {
      onStage = onStage + nudge;
      break;
    }
  }
  CCPoint world = stage->getBgLayer()->convertToWorldSpace(onStage);
  // World y is flipped to the window's y-down pixels. For example, world y 300 in a 768-high
  // window becomes 468.
  return CCPoint(world.x, static_cast<float>(height) - world.y);
}

void MoveTest::place(TillKeep::TKIsoEntity* entity) {
  stage->getBuildingLayer()->addChild(entity);
  // Tiles are claimed after the view is on the layer.
  entity->initTiles();
}

// -- with the server ---------------------------------------------------------

namespace {

// The shell command's standard output is collected in 512-byte chunks, and trailing newlines and
// carriage returns are trimmed. If `popen` fails the result is "", and the command's exit status
// is ignored.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

void ServerMoveTest::SetUp() {
  // The game's resources come first: a texture controller made here reads
  // the frame index of the sheets from them (a stale index finds no picture
  // of the farm's objects in the sheets).
  gamekit::useGameResources();
  // This builds the 1024x768 scene with `start`.
  MoveTest::SetUp();
  // The views the scene's world build placed point at rows of the
  // configuration read below again.
  if (stage != nullptr) {
    stage->getBuildingLayer()->removeAllChildrenWithCleanup(true);
    stage->getFloorLayer()->removeAllChildrenWithCleanup(true);
  }
  gamekit::resetIsoStage();
  readGameConfiguration();
  TillKeep::TKGameObjectManager::shared()->reset();
  gamekit::resetGui();
  gamekit::FarmServer::Options options;
  options.control = true;
  // A failed start ends `SetUp` here, so gtest skips the test body.
  ASSERT_TRUE(startServer(options));
}

void ServerMoveTest::TearDown() {
  // The price flights (1.5 s each, one after another) end and let their
  // price lists go.
  gamekit::pumpFrames(240);
  // The stage leaves any move state before its layers are emptied.
  stage->moveStateRefresh();
  stage->getBuildingLayer()->removeAllChildrenWithCleanup(true);
  stage->getFloorLayer()->removeAllChildrenWithCleanup(true);
  stopServer();
  TillKeep::TKGameObjectManager::shared()->reset();
  server.stop();
  // The base tear-down runs last, after the server is stopped.
  MoveTest::TearDown();
}

// `gameuid` changes only on success. A failed login keeps the earlier id, and the helpers below
// query the server with it.
bool ServerMoveTest::login(const std::string& uid) {
  // The game's own login command: it also starts the session's friend
  // lists afresh.
  const bool ok = ServerFarmEnv::login(
      uid, [](engine2d::CCCallFuncO* success, engine2d::CCCallFuncO* fail) {
        TillKeep::TKGameController::doLoginNew(success, fail);
      });
  if (ok) {
    gameuid = loginData()->valueForKey("gameuid")->intValue();
    loadFarm();
  }
  claimController();
  return ok;
}

TillKeep::TKIsoEntity* ServerMoveTest::buy(int itemId, int x, int y) {
  TillKeep::TKIsoEntity* view = TillKeep::devPanelMakeView(itemId);
  if (view == nullptr) return nullptr;
  view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
  // The retain keeps the view alive through `doBuyIsoEntity`. After the release it lives only if
  // the stage holds it, so tests retain a view the server may refuse before it is removed.
  view->retain();
  TillKeep::TKGameController::shared()->doBuyIsoEntity(view);
  view->release();
  return view;
}

// This is true at once when no purchase is pending.
bool ServerMoveTest::answered() {
  return gamekit::pumpUntil(
      [] { return TillKeep::TKGameController::shared()->getBuyingEntityArr()->count() == 0; });
}

// Only requests the server verified are read. A body that is not JSON, or has no `data` array, is
// skipped. Each command whose name matches contributes the members of its first `params` object in
// order, leaving out the protocol's own keys. Strings are kept as they are and integers become
// decimal text, so 290001 gives "290001". Anything else is written out as compact JSON.
std::vector<ServerMoveTest::Params> ServerMoveTest::sent(const std::string& name) {
  // The protocol's own parameters come first in every command.
  static const char* const kOwn[] = {"GameVersion", "local", "p_points", "p_coin"};
  std::vector<Params> out;
  for (const gamekit::CapturedRequest& r : server.captured()) {
    // Requests the server did not verify are left out.
    if (!r.verified) continue;
    rapidjson::Document doc;
    doc.Parse(r.body.c_str(), r.body.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("data") || !doc["data"].IsArray()) {
      continue;
    }
    for (const auto& command : doc["data"].GetArray()) {
      if (!command.HasMember("commandName") || !command["commandName"].IsString() ||
          name != command["commandName"].GetString()) {
        continue;
      }
      Params params;
      const rapidjson::Value& list = command["params"][0];
      for (auto it = list.MemberBegin(); it != list.MemberEnd(); ++it) {
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        bool own = false;
        for (const char* o : kOwn) own = own || key == o;
        if (own) continue;
        std::string value;
        if (it->value.IsString()) {
          value.assign(it->value.GetString(), it->value.GetStringLength());
        } else if (it->value.IsInt64()) {
          value = std::to_string(it->value.GetInt64());
        } else {
          rapidjson::StringBuffer buffer;
          rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
          it->value.Accept(writer);
          value = buffer.GetString();
        }
        params.emplace_back(key, value);
      }
      out.push_back(params);
    }
  }
  return out;
}

// The entry is read from the player's `loadgame` JSON, from the building whose `dataid` equals the
// text of `dataid`. If no building matches, the result is "". Arguments go to the script as
// `argv`, so `key` must be a single shell word.
std::string ServerMoveTest::serverEntry(int dataid, const std::string& key) {
  return run("python3 -c \"import json,sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
             "g=json.loads(db.execute('SELECT loadgame FROM players WHERE gameuid=?',"
             "(int(sys.argv[2]),)).fetchone()[0]); "
             "print(next((b.get(sys.argv[4],'') for b in g['buildings'] "
             "if b['dataid']==sys.argv[3]),''))\" '" +
             server.dataDir() + "farmserver.sqlite3' " + std::to_string(gameuid) + " " +
             std::to_string(dataid) + " " + key);
}

// The rows are printed as one Python list of tuples holding the command, status, error code and
// params.
std::string ServerMoveTest::commandLog() {
  return run("python3 -c \"import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
             "print(db.execute('SELECT command, status, error_code, params FROM command_log')"
             ".fetchall())\" '" + server.dataDir() + "farmserver.sqlite3'");
}

// The value is stored as a string on every building whose `dataid` matches, and the JSON is
// written back and committed. Like `key`, `value` must be a single shell word.
void ServerMoveTest::setServerEntry(int dataid, const std::string& key, const std::string& value) {
  run("python3 -c \"import json,sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
      "g=json.loads(db.execute('SELECT loadgame FROM players WHERE gameuid=?',"
      "(int(sys.argv[2]),)).fetchone()[0]); "
      "[b.__setitem__(sys.argv[4], sys.argv[5]) for b in g['buildings'] if b['dataid']==sys.argv[3]]; "
      "db.execute('UPDATE players SET loadgame=? WHERE gameuid=?', (json.dumps(g), int(sys.argv[2]))); "
      "db.commit()\" '" +
      server.dataDir() + "farmserver.sqlite3' " + std::to_string(gameuid) + " " +
      std::to_string(dataid) + " " + key + " " + value);
}

// This reads the player's `login` JSON, giving "" for a key it does not hold.
std::string ServerMoveTest::serverLogin(const std::string& key) {
  return run("python3 -c \"import json,sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
             "l=json.loads(db.execute('SELECT login FROM players WHERE gameuid=?',"
             "(int(sys.argv[2]),)).fetchone()[0]); print(l.get(sys.argv[3],''))\" '" +
             server.dataDir() + "farmserver.sqlite3' " + std::to_string(gameuid) + " " + key);
}

// The value is written back as a string and committed. Both `key` and `value` go unquoted to the
// shell.
void ServerMoveTest::setServerLogin(const std::string& key, const std::string& value) {
  run("python3 -c \"import json,sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
      "l=json.loads(db.execute('SELECT login FROM players WHERE gameuid=?',"
      "(int(sys.argv[2]),)).fetchone()[0]); l[sys.argv[3]]=sys.argv[4]; "
      "db.execute('UPDATE players SET login=? WHERE gameuid=?', (json.dumps(l), int(sys.argv[2]))); "
      "db.commit()\" '" +
      server.dataDir() + "farmserver.sqlite3' " + std::to_string(gameuid) + " " + key + " " +
      value);
}

}  // namespace movetest
