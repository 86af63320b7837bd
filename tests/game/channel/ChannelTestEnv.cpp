/*
 * Provides the channel tests' fixture and helpers. SetUp installs the member ScriptedBridge as the
 * store bridge, selects the game resources and dev test client, resets controller, popup, confirm
 * and object state, and creates a NoteRecorder. TearDown first cuts off pending network replies
 * and the bridge, then runs two frames, then checks that the local store is idle before releasing
 * the rest. useServer starts the local server and rebuilds the network singletons. loginPlayer and
 * storeToken send commands through those singletons and pump frames until a sink records the
 * reply. commandsSeen, waitForCommands and lastParams read what the server captured.
 */
#include "ChannelTestEnv.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ostream>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/TKLocalStore.h"
#include "Support/Channel/TKPaySheet.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/NotifyUtil.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/ControllerState.h"
#include "gamekit/PopupKit.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using TillKeep::NotifyUtil;

namespace channeltest {

std::vector<std::string> ScriptedBridge::codes() const {
  std::vector<std::string> out;
  // Codes in the order the requests were made, for comparison with a whole expected sequence.
  for (const auto& r : requests) out.push_back(r.code);
  return out;
}

std::ostream& operator<<(std::ostream& out, const ScriptedBridge::Request& r) {
  // gtest uses this to print both sides when an expectation on requests fails.
  return out << "{" << r.code << ", " << r.a << ", " << r.b << ", " << r.c << "}";
}

NoteRecorder::NoteRecorder() {
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(NoteRecorder::onLogin),
                                    "channelLoginSucc", nullptr);
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(NoteRecorder::onSwitch),
                                    "switchAccountSucc", nullptr);
}

// Removing every registration stops later notifications from reaching a deleted recorder.
NoteRecorder::~NoteRecorder() { NotifyUtil::shared()->removeAllObservers(this); }

void NoteRecorder::onLogin(CCObject* text) {
  auto* s = dynamic_cast<CCString*>(text);
  // A payload that is not a CCString is still recorded, as "<not a text>", so a wrong payload
  // shows up instead of vanishing.
  notes.emplace_back("channelLoginSucc", s ? s->getCString() : "<not a text>");
}

void NoteRecorder::onSwitch(CCObject* text) {
  auto* s = dynamic_cast<CCString*>(text);
  notes.emplace_back("switchAccountSucc", s ? s->getCString() : "<not a text>");
}

void ChannelTest::SetUp() {
  // Pushed first and popped last in TearDown, so everything autoreleased during the test drains
  // with this pool.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  gamekit::useTestClient("dev");
  TillKeep::TKGlobalData::shared()->maxBatchCommands = 5;
  gamekit::resetGameController();
  gamekit::resetConfirmLayer();
  gamekit::resetPopupManager();
  TillKeep::TKGameObjectManager::shared()->reset();
  // bridge_ is a fixture member, so TearDown uninstalls it before the fixture is destroyed.
  TillKeep::TKStoreBridge::install(&bridge_);
  TillKeep::TKLocalStore::shared()->setSheet(nullptr);
  // new leaves the recorder with a count of one. The release in TearDown deletes it, and its
  // destructor drops the observers.
  notes_ = new NoteRecorder();
}

void ChannelTest::TearDown() {
  // Dropping the scoped channel first undoes the channel choice before the rest is torn down.
  channel_.reset();
  // A payment sheet still up cancels its purchase.
  gamekit::resetPopupManager();
  // Replies still on their way go nowhere first: an order reply landing
  // after the store was swapped would start a purchase in the local store
  // that outlives this test (and refuses the next test's purchase).
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  TillKeep::TKStoreBridge::install(nullptr);
  // Answers the local store still holds for the next frame go nowhere.
  gamekit::pumpFrames(2);
  // Checked only after the network layer and bridge are gone and two frames have run, so nothing
  // can still start a purchase.
  EXPECT_FALSE(TillKeep::TKLocalStore::shared()->isBusy())
      << "the test left a purchase in the local store";
  notes_->release();
  TillKeep::TKSigningKey::setKeyFilePath("");
  TillKeep::SNSPlatform::purgeShared();
  gamekit::resetConfirmLayer();
  TillKeep::TKGameObjectManager::shared()->reset();
  // The server stops only after the network layer that pointed at it was purged.
  server_.reset();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

TillKeep::SNSIChannel* ChannelTest::useChannel(const std::string& value) {
  // Resetting before building the new one lets the earlier ScopedChannel's destructor finish
  // first, so two scoped channels never overlap.
  channel_.reset();
  channel_ = std::make_unique<gamekit::ScopedChannel>(value);
  // Whatever adapter the platform now holds, which is null when the value has none.
  return TillKeep::SNSPlatform::shared()->getChannel();
}

void ChannelTest::useServer() { useServer(gamekit::FarmServer::Options()); }

void ChannelTest::useServer(const gamekit::FarmServer::Options& options) {
  if (server_) {
    // The network layer made for the earlier server keeps its gateway.
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKHttpClient::destroyInstance();
  }
  server_ = std::make_unique<gamekit::FarmServer>();
  // An ASSERT inside a helper returns only from this function. Callers keep running unless they
  // check for the fatal failure.
  ASSERT_TRUE(server_->start(options));
  server_->useAsGameServer("<key>quellan_login_url</key><string>" + server_->url("") +
                           "</string>\n<key>store_game_id</key><string>4017</string>\n");
  // Called for their side effect alone, so both singletons exist after the game server was set;
  // the results are unused.
  TillKeep::TKStaticData::shared();
  TillKeep::TKNetController::shared();
}

void ChannelTest::loginPlayer(const std::string& uid) {
  struct Sink : CCObject {
    void onReply(CCObject* result) {
      auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
      data = r ? r->getResultData() : nullptr;
      // Retained because the reply data may be autoreleased before the pump returns. The release
      // below balances it.
      if (data) data->retain();
      // Set on failure as well, so the pump stops either way; the null check below then reports
      // the failure.
      done = true;
    }
    CCDictionary* data = nullptr;
    bool done = false;
  };
  // A count of one from new, balanced by the release at the end.
  Sink* sink = new Sink();
  TillKeep::TKNetDefault::setStringValueForKey("uid", uid);
  TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
  TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
  command->setCommand("LoginNew");
  command->add("deviceId", "channel-device");
  command->setSuccessCallback(
      engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::onReply), nullptr));
  command->setFailCallback(
      engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::onReply), nullptr));
  command->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sink->done; }));
  ASSERT_NE(sink->data, nullptr);
  auto* login = dynamic_cast<CCDictionary*>(sink->data->objectForKey("login"));
  ASSERT_NE(login, nullptr);
  // Stored so that later commands carry the logged-in player's gameuid and authcode.
  TillKeep::TKNetDefault::setStringValueForKey("gameuid",
                                               login->valueForKey("gameuid")->getCString());
  TillKeep::TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
  player()->setData(login);
  sink->data->release();
  sink->release();
}

std::string ChannelTest::storeToken(const std::string& deviceId) {
  struct Sink : CCObject {
    void onReply(CCObject* result) {
      auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
      CCDictionary* data = r ? r->getResultData() : nullptr;
      auto* text = data ? dynamic_cast<CCString*>(data->objectForKey("token")) : nullptr;
      // Any failure or missing field yields "".
      token = text ? text->getCString() : "";
      done = true;
    }
    std::string token;
    bool done = false;
  };
  Sink* sink = new Sink();
  TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
  command->setCommand("StoreLoginCmd");
  command->add("deviceId", deviceId);
  command->setSuccessCallback(
      engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::onReply), nullptr));
  command->setFailCallback(
      engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::onReply), nullptr));
  command->doSend();
  // EXPECT, not ASSERT, so a timeout still returns the token, which is then "".
  EXPECT_TRUE(gamekit::pumpUntil([&] { return sink->done; }));
  std::string token = sink->token;
  sink->release();
  return token;
}

void ChannelTest::deliverObject(CCObject* message) {
  // Only the bridge's own postings count; this one is posted by the test as
  // a stranger would.
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "SNSPlatform_nativeCallCpp", message);
}

std::vector<std::string> ChannelTest::commandsSeen() const {
  std::vector<std::string> names;
  // Without a server there is nothing captured, so the list is empty.
  if (!server_) return names;
  for (const auto& request : server_->captured()) {
    // Flattened in capture order, so batched requests list their commands one after another.
    for (const auto& name : request.commands) names.push_back(name);
  }
  return names;
}

bool ChannelTest::waitForCommands(const std::string& name, std::size_t count) {
  // Each poll rebuilds the list from the captures and is satisfied at count or more.
  return gamekit::pumpUntil([&] {
    std::size_t n = 0;
    for (const auto& seen : commandsSeen()) n += seen == name ? 1 : 0;
    return n >= count;
  });
}

std::string ChannelTest::lastParams(const std::string& name) const {
  std::string found;
  for (const auto& request : server_->captured()) {
    rapidjson::Document doc;
    doc.Parse(request.body.c_str(), request.body.size());
    // Bodies that are not JSON objects with "data" are skipped.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("data")) continue;
    for (const auto& entry : doc["data"].GetArray()) {
      if (!entry.HasMember("commandName") || name != entry["commandName"].GetString()) continue;
      rapidjson::StringBuffer out;
      rapidjson::Writer<rapidjson::StringBuffer> writer(out);
      // rapidjson's Writer emits compact text with members in document order, which lets tests
      // search it for exact substrings.
      entry["params"].Accept(writer);
      // Overwritten on every match, so the last captured command wins; "" when none matched.
      found = out.GetString();
    }
  }
  return found;
}

TillKeep::TKPlayer* ChannelTest::player() {
  return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
}

TillKeep::TKPaySheet* paySheet() {
  // Null when the dialog on screen is of another type or there is none.
  return dynamic_cast<TillKeep::TKPaySheet*>(gamekit::currentPopup());
}

bool waitForPaySheet() {
  return gamekit::pumpUntil([] { return paySheet() != nullptr; });
}

std::string paySheetText() { return paySheet() != nullptr ? paySheet()->getInfo() : "<no sheet>"; }

bool pressPay() {
  if (paySheet() == nullptr) return false;
  // Calls the button handler directly with a null sender and tag 0.
  paySheet()->onOkClick(nullptr, 0);
  return true;
}

bool pressCancel() {
  if (paySheet() == nullptr) return false;
  paySheet()->onCancelClick(nullptr, 0);
  return true;
}

std::string md5(const std::string& text) { return TillKeep::CommUtil::getMd5Digest(text); }

}  // namespace channeltest
