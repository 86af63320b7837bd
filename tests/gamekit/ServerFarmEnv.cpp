/*
 * Drives the game against a local FarmServer from tests. startServer and the ScopedGameServer
 * constructor start the server, make it the game's server, and create the shared static data and
 * network controller. stopServer and the ScopedGameServer destructor purge those again. login
 * clears the send queue, the controller and the object manager, then sends a login through a
 * caller-supplied function using CommandReplies callbacks. It pumps frames until an answer arrives
 * and keeps the reply's "login" and "loadgame" dictionaries retained, which loadFarm then pushes
 * into the active player and session.
 */
#include "gamekit/ServerFarmEnv.h"

#include "Controller/TKGameObjectManager.h"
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
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using TillKeep::TKNetDefault;

namespace gamekit {

CommandReplies::~CommandReplies() { CC_SAFE_RELEASE(last); }

void CommandReplies::onSuccess(CCObject* result) {
  // A result that is not a TKNetResult still counts as an answer but leaves last null.
  auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
  CCDictionary* data = r != nullptr ? r->getResultData() : nullptr;
  // Retaining the new data before releasing the old keeps the same dictionary, delivered twice,
  // from being freed in between.
  CC_SAFE_RETAIN(data);
  CC_SAFE_RELEASE(last);
  last = data;
  ++answers;
}

// A failure counts as an answer and leaves last as it was. In login the object is fresh, so last
// stays null and the login fails.
void CommandReplies::onFail(CCObject*) { ++answers; }

CCCallFuncO* CommandReplies::successCallback() {
  return CCCallFuncO::create(this, callfuncO_selector(CommandReplies::onSuccess), nullptr);
}

CCCallFuncO* CommandReplies::failCallback() {
  return CCCallFuncO::create(this, callfuncO_selector(CommandReplies::onFail), nullptr);
}

void CommandReplies::attachTo(TillKeep::TKNetCommand* command) {
  command->setSuccessCallback(successCallback());
  command->setFailCallback(failCallback());
}

ScopedGameServer::ScopedGameServer(const FarmServer::Options& options) {
  started_ = server.start(options);
  // When the server does not start, the game is not pointed at it, yet the destructor still purges
  // the shared objects.
  if (!started_) return;
  server.useAsGameServer();
  TillKeep::TKStaticData::purgeShared();
  TillKeep::TKStaticData::shared();
  TillKeep::TKNetController::shared();
  engine2d::CCFileUtilsLinux::setResourceRoot(gameResourceDir());
}

ScopedGameServer::~ScopedGameServer() {
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  TillKeep::TKSigningKey::setKeyFilePath("");
  TillKeep::TKStaticData::purgeShared();
}

ServerFarmEnv::~ServerFarmEnv() { keep(nullptr, nullptr); }

void ServerFarmEnv::readGameConfiguration() {
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKDBLocalXMLParser::purgeShared();
  TillKeep::TKDatabaseDefault::shared();
}

bool ServerFarmEnv::startServer(const FarmServer::Options& options) {
  useTestClient("ios");
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  if (!server.start(options)) return false;
  server.useAsGameServer();
  TillKeep::TKStaticData::shared();
  TillKeep::TKNetController::shared();
  engine2d::CCFileUtilsLinux::setResourceRoot(gameResourceDir());
  return true;
}

void ServerFarmEnv::stopServer() {
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  TillKeep::TKSigningKey::setKeyFilePath("");
  TillKeep::TKStaticData::purgeShared();
}

bool ServerFarmEnv::login(const std::string& uid,
                          const std::function<void(CCCallFuncO*, CCCallFuncO*)>& send) {
  // A fresh start of the game: the next reply sets the server clock, and
  // no command of the farm loaded before (the load asks for some) waits to
  // go along with the login.
  TillKeep::TKNetController::shared()->discardSendQueue();
  resetGameController();
  TillKeep::TKGameObjectManager::shared()->reset();
  // Drops the dictionaries of any earlier login, so a failed login leaves loginData() null.
  keep(nullptr, nullptr);
  TKNetDefault::setStringValueForKey("uid", uid);
  TKNetDefault::setIntValueForKey("authcode", 0);
  // Released at the end; the reply data is read before that, while this function still holds its
  // reference.
  auto* replies = new CommandReplies();
  send(replies->successCallback(), replies->failCallback());
  // False when pumpUntil gives up without an answer; then ok is false whatever last holds.
  const bool answered = pumpUntil([&] { return replies->answers > 0; });
  CCDictionary* data = replies->last;
  auto* login =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("login")) : nullptr;
  auto* loadGame =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("loadgame")) : nullptr;
  // Both parts must be present: a reply with "login" but no "loadgame" stores nothing and returns
  // false.
  const bool ok = answered && login != nullptr && loadGame != nullptr;
  if (ok) {
    TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
    TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
    keep(login, loadGame);
  }
  replies->release();
  return ok;
}

bool ServerFarmEnv::login(const std::string& uid, const std::string& deviceId, int serial) {
  return login(uid, [&](CCCallFuncO* success, CCCallFuncO* fail) {
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", deviceId);
    if (serial > 0) command->add("loginSerial", serial);
    command->setSuccessCallback(success);
    command->setFailCallback(fail);
    command->doSend();
  });
}

void ServerFarmEnv::loadFarm() {
  // Without a kept login (never logged in, or the last login failed) nothing is loaded.
  if (login_ == nullptr || loadGame_ == nullptr) return;
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  player->setData(login_);
  session->setLoginData(login_);
  player->initBuildings(loadGame_);
  session->setLoadGameData(loadGame_);
}

bool ServerFarmEnv::loginAndLoad(const std::string& uid, const std::string& deviceId) {
  if (!login(uid, deviceId)) return false;
  loadFarm();
  return true;
}

int ServerFarmEnv::commandsSeen(const std::string& name) const {
  int n = 0;
  // Counts every command of every captured request, so a name sent twice in one request counts 2.
  for (const auto& request : server.captured())
    for (const auto& seen : request.commands) n += seen == name ? 1 : 0;
  return n;
}

std::string ServerFarmEnv::lastBodyWith(const std::string& text) const {
  std::string body;
  for (const auto& request : server.captured())
    if (request.body.find(text) != std::string::npos) body = request.body;
  return body;
}

void ServerFarmEnv::keep(CCDictionary* login, CCDictionary* loadGame) {
  // Retaining the new pair before releasing the old keeps keep(login_, loadGame_) from freeing
  // what it keeps; keep(nullptr, nullptr) just releases both.
  CC_SAFE_RETAIN(login);
  CC_SAFE_RETAIN(loadGame);
  CC_SAFE_RELEASE(login_);
  CC_SAFE_RELEASE(loadGame_);
  login_ = login;
  loadGame_ = loadGame;
}

}  // namespace gamekit
