#pragma once
// The decoration tests against the local game server: the deco seed farm
// (level 20, tools, the materials of a land patch and a storage step, both
// barns), logged in and loaded into the model, and helpers over it.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <utility>
#include <vector>

#include "Controller/CursorController.h"
#include "DecoTestEnv.h"
#include "Util/Conf/TKStaticData.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/GLTestEnv.h"

namespace decotest {

class DecoServer : public DecoTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    // The settings list of a test without a server is read again below.
    TillKeep::TKStaticData::purgeShared();
    readGameConfiguration();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.seed = gamekit::gameTestDataDir() + "/deco/" + seedFile;
    options.faults = faults;
    options.control = control;
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    TillKeep::CursorController::shared()->removeCursor();
    stopServer();
    DecoTest::TearDown();
  }

  // Logs in (a new farm the first time) and loads the farm into the model.
  bool login() { return loginAndLoad("dev:deco-player", "deco-device"); }
  TillKeep::TKGarbages* garbage(int dataId) {
    engine2d::CCArray* list = me()->garbageList;
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      auto* g = dynamic_cast<TillKeep::TKGarbages*>(list->objectAtIndex(i));
      if (g != nullptr && g->dataId == dataId) return g;
    }
    return nullptr;
  }
  int count(int itemId) { return session()->getItemCountInPackageById(itemId); }
  /// Sets the package count of `itemId` on the screen.
  void setCount(int itemId, int n) { session()->updatePackageItemCountById(itemId, n - count(itemId)); }

  /// The parameters (name and value as text, objects and arrays as compact
  /// JSON, in order, after the protocol's own) of every command of that name
  /// the server read.
  using Params = std::vector<std::pair<std::string, std::string>>;
  std::vector<Params> sent(const std::string& name) {
    static const char* const kOwn[] = {"GameVersion", "local", "p_points", "p_coin"};
    std::vector<Params> out;
    for (const gamekit::CapturedRequest& r : server.captured()) {
      if (!r.verified) continue;
      rapidjson::Document doc;
      doc.Parse(r.body.c_str(), r.body.size());
      if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("data") ||
          !doc["data"].IsArray()) {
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
          if (own && !withPurse) continue;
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
  /// The value of `key` in one command's parameters ("" when absent).
  static std::string param(const Params& params, const std::string& key) {
    for (const auto& p : params) {
      if (p.first == key) return p.second;
    }
    return "";
  }

  /// sent() keeps the protocol's purse parameters ("p_points", "p_coin").
  bool withPurse = false;
  std::vector<std::string> faults;
  std::string seedFile = "deco_farm.json";
  bool control = false;
};

}  // namespace decotest
