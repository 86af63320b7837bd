/*
 * Shared set-up for the game controller tests, plus helpers that read back what the local farm
 * server received. SetUp pushes an autorelease pool, fills the global device data with fixed
 * values and resets the controller, popup, confirm and GUI singletons; TearDown empties the
 * language texts, drops the network singletons and key paths, stops the server and pops the pool
 * last. startServer restarts the server and writes a statistics salt file that the server and the
 * controller both read. forEachCommand walks every command of every verified request body and is
 * shared by the query helpers; commandsRun instead counts rows in the server's SQLite command log
 * through a python3 subprocess. NotificationCounter observes one notification from creation until
 * it is destroyed.
 */
#include "ControllerTestEnv.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/Channel.h"
#include "gamekit/PopupKit.h"
#include "network/HttpClient.h"

namespace controllertest {

namespace {
// Salt written to the statistics key file that startServer hands to both the server and the
// controller.
const char* const kStatsSalt = "STATSALT0123";
}

void GameControllerTest::SetUp() {
  // The pool pushed here is the one popped at the very end of TearDown, so objects autoreleased
  // during a test are drained after the singletons are reset.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  // A farm the last case showed leaves the stage before its rows go.
  gamekit::purgeConfiguration();
  // Fixed device values, so each request the controller builds carries the same fields from test
  // to test.
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  global->versionName = "1.0";
  global->locale = "en_US";
  global->channelId = "dev";
  global->osVersion = "Linux6";
  global->manufacturer = "Maker, Inc";
  global->model = "Model,X";
  global->deviceUid = "dev:device-1";
  global->deviceName = "desk";
  global->screenWidth = "1024";
  global->screenHeight = "768";
  global->networkStatus = "wifi";
  global->maxBatchCommands = 5;
  global->openStats = false;
  TillKeep::TKNetDefault::clear();
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
  TillKeep::TKGameObjectManager::shared()->reset();
  gamekit::resetGameController();
  gamekit::resetConfirmLayer();
  gamekit::resetPopupManager();
  gamekit::resetGui();
  gamekit::useRecordingChannel();
}

void GameControllerTest::TearDown() {
  // The loading scene reads the language file: keys stand for themselves
  // again for the next test.
  const std::string noTexts = gamekit::makeTempDir() + "text_none.xml";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is read on the next line.
  std::ofstream(noTexts) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<localization><texts/></localization>\n";
  TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(noTexts);
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  engine2d::extension::CCHttpClient::destroyInstance();
  // Empty key paths, so a later test does not read key files from this server's data directory.
  TillKeep::TKSigningKey::setKeyFilePath("");
  TillKeep::TKGameController::setStatKeyFilePath("");
  server_.stop();
  gamekit::resetChannelPlatform();
  gamekit::resetGameController();
  gamekit::resetConfirmLayer();
  // Popped last, matching the push in SetUp, after everything that might still autorelease objects
  // has been reset.
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

void GameControllerTest::startServer(const gamekit::FarmServer::Options& options,
                                     const std::string& extraSettings) {
  // A new server listens on a new port: the network layer picks its gateway
  // again.
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  // A failed ASSERT returns only from startServer; the calling test carries on unless it checks
  // for a fatal failure.
  ASSERT_TRUE(server_.start(options));
  // Plist key/string pairs that point the three statistics addresses at this server; the hovelink
  // address keeps its trailing slash, unlike the other two.
  std::string stats = "<key>log_stat_url</key><string>" + server_.url("/stats/log") +
                      "</string>\n<key>action_stat_url</key><string>" +
                      server_.url("/stats/action") +
                      "</string>\n<key>hovelink_stat_url</key><string>" +
                      server_.url("/stats/hovelink/") + "</string>\n";
  server_.useAsGameServer(stats + extraSettings);
  // The temporary stream closes at the end of the statement, so the salt is on disk before the
  // controller is given its path.
  std::ofstream(server_.dataDir() + "stats.key") << kStatsSalt << "\n";
  TillKeep::TKGameController::setStatKeyFilePath(server_.dataDir() + "stats.key");
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  global->logStatUrl = server_.url("/stats/log");
  global->actionStatUrl = server_.url("/stats/action");
}

namespace {

// The request objects of every verified gateway request.
std::vector<std::string> bodies(const gamekit::FarmServer& server) {
  // Requests the server did not verify are left out, so the helpers below see only accepted
  // envelopes.
  std::vector<std::string> out;
  for (const gamekit::CapturedRequest& r : server.captured()) {
    if (r.verified) out.push_back(r.body);
  }
  return out;
}

// Calls f on each command of each body, in order, and returns true as soon as f does; a body that
// does not parse, is not an object or has no "data" array is skipped.
template <class F>
bool forEachCommand(const gamekit::FarmServer& server, F f) {
  for (const std::string& body : bodies(server)) {
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("data") ||
        !doc["data"].IsArray()) {
      continue;
    }
    for (const auto& command : doc["data"].GetArray()) {
      if (f(command)) return true;
    }
  }
  return false;
}

// Strings are returned as they are and integers in decimal; any other value gives "". For example
// 42 gives "42", while 1.5, true and null give "".
std::string text(const rapidjson::Value& v) {
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  if (v.IsInt64()) return std::to_string(v.GetInt64());
  return "";
}

}  // namespace

std::vector<std::string> commandsSent(const gamekit::FarmServer& server) {
  std::vector<std::string> names;
  // The callback returns false so that every command of every body is visited.
  forEachCommand(server, [&](const rapidjson::Value& command) {
    names.push_back(text(command["commandName"]));
    return false;
  });
  return names;
}

std::vector<std::string> paramNames(const gamekit::FarmServer& server, const std::string& name) {
  std::vector<std::string> out;
  forEachCommand(server, [&](const rapidjson::Value& command) {
    if (text(command["commandName"]) != name) return false;
    // Only the first element of "params" is read as the parameter object.
    const rapidjson::Value& params = command["params"][0];
    for (auto it = params.MemberBegin(); it != params.MemberEnd(); ++it) {
      out.emplace_back(it->name.GetString(), it->name.GetStringLength());
    }
    // Returning true stops at the first matching command, so later commands with that name are not
    // read.
    return true;
  });
  return out;
}

std::vector<std::vector<std::string>> allParamNames(const gamekit::FarmServer& server,
                                                    const std::string& name) {
  std::vector<std::vector<std::string>> out;
  forEachCommand(server, [&](const rapidjson::Value& command) {
    if (text(command["commandName"]) != name) return false;
    std::vector<std::string> names;
    const rapidjson::Value& params = command["params"][0];
    for (auto it = params.MemberBegin(); it != params.MemberEnd(); ++it) {
      names.emplace_back(it->name.GetString(), it->name.GetStringLength());
    }
    out.push_back(names);
    // Returning false keeps the walk going, adding one name list per matching command.
    return false;
  });
  return out;
}

int commandsRun(const gamekit::FarmServer& server, const std::string& command) {
  // The database path and the command name are passed as script arguments in single quotes; only
  // rows with status 1 are counted.
  std::string script =
      "python3 -c \"import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
      "print(db.execute('SELECT COUNT(*) FROM command_log WHERE command=? AND "
      "status=1', (sys.argv[2],)).fetchone()[0])\" '" +
      server.dataDir() + "farmserver.sqlite3' '" + command + "'";
  FILE* pipe = popen(script.c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[64] = {0};
  int n = -1;
  // The count is the first line the script prints (for example "3\n" gives 3); with no output, or
  // when popen fails, the result is -1.
  if (std::fgets(line, sizeof line, pipe) != nullptr) n = std::atoi(line);
  pclose(pipe);
  return n;
}

// Hands the server an empty JSON list, replacing any it was running with.
void clearFaults(gamekit::FarmServer& server) { EXPECT_TRUE(server.setFaults("[]")); }

std::string paramValue(const gamekit::FarmServer& server, const std::string& name,
                       const std::string& param) {
  std::string out;
  forEachCommand(server, [&](const rapidjson::Value& command) {
    if (text(command["commandName"]) != name) return false;
    const rapidjson::Value& params = command["params"][0];
    for (auto it = params.MemberBegin(); it != params.MemberEnd(); ++it) {
      // Values go through text, so a numeric parameter comes back as its decimal digits; a name
      // that does not match leaves out unchanged.
      if (param == it->name.GetString()) out = text(it->value);
    }
    // Only the first command with that name is read.
    return true;
  });
  return out;
}

// A missing log file yields an empty list, because the first getline fails; blank lines are
// dropped.
std::vector<std::string> statsLines(const gamekit::FarmServer& server) {
  std::vector<std::string> lines;
  std::ifstream in(server.dataDir() + "stats.log");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

NotificationCounter* NotificationCounter::create(const char* name) {
  // Autoreleased, so the caller does not release it; the test's pool is its owner.
  auto* counter = new NotificationCounter();
  counter->autorelease();
  counter->name = name;
  // A null sender filter means postings from any object are counted.
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      counter, callfuncO_selector(NotificationCounter::onPost), name, nullptr);
  return counter;
}

NotificationCounter::~NotificationCounter() {
  // Removes every registration of this object, so postings after it is destroyed do not reach it.
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(
      this);
}

void NotificationCounter::onPost(engine2d::CCObject* object) {
  ++count;
  last = object;
  // The "post:<name>" entry lets a test check where the posting falls among the other calls in the
  // feature log.
  gamekit::featureCalls().add("post:" + name);
}

}  // namespace controllertest
