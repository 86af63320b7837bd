#include "NetTestEnv.h"

#include <fstream>

#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ControllerState.h"

using engine2d::CCObject;

namespace nettest {

ResultSink* ResultSink::create() {
  ResultSink* sink = new ResultSink();
  sink->results = new engine2d::CCArray();
  sink->results->init();
  sink->autorelease();
  return sink;
}

ResultSink::~ResultSink() { CC_SAFE_RELEASE(results); }

namespace {
ResultSink::Call callOf(bool success, CCObject* object, engine2d::CCArray* keep) {
  TillKeep::TKNetResult* result = dynamic_cast<TillKeep::TKNetResult*>(object);
  ResultSink::Call call{success, -999, "", nullptr, result};
  if (result) {
    keep->addObject(result);
    call.code = result->getErrorCode();
    call.message = result->getMessage();
    call.data = dynamic_cast<engine2d::CCDictionary*>(result->getData());
  }
  return call;
}
}  // namespace

void ResultSink::onSuccess(CCObject* result) { calls.push_back(callOf(true, result, results)); }
void ResultSink::onFail(CCObject* result) { calls.push_back(callOf(false, result, results)); }

void ResultSink::attach(TillKeep::TKNetCommand* command) {
  command->setSuccessCallback(
      engine2d::CCCallFuncO::create(this, callfuncO_selector(ResultSink::onSuccess), nullptr));
  command->setFailCallback(
      engine2d::CCCallFuncO::create(this, callfuncO_selector(ResultSink::onFail), nullptr));
}

int ResultSink::successes() const {
  int n = 0;
  for (const Call& c : calls) n += c.success ? 1 : 0;
  return n;
}

int ResultSink::failures() const { return static_cast<int>(calls.size()) - successes(); }

void NetTest::SetUp() {
  TillKeep::TKNetCommand::forgetRecentKeys();
  gamekit::useGameResources();
  gamekit::useTestClient("ios");
  TillKeep::TKGlobalData::shared()->maxBatchCommands = 5;
  gamekit::resetGameController();
  gamekit::resetConfirmLayer();
  gamekit::resetPopupManager();
  useTestKey();
}

void NetTest::TearDown() {
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  TillKeep::TKSigningKey::setKeyFilePath("");
  gamekit::resetConfirmLayer();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

void NetTest::useTestKey() {
  keyDir_ = gamekit::makeTempDir();
  std::ofstream(keyDir_ + "signing.key") << "TESTSALT0123456789ab\n";
  TillKeep::TKSigningKey::setKeyFilePath(keyDir_ + "signing.key");
}

std::string bodyOf(TillKeep::TKNetCommand* command) { return command->getCmdMessage(); }

}  // namespace nettest
