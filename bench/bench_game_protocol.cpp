// Server command protocol: batching on loopback, envelope building and the
// reply reader, each against a baseline measured in the same run.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <string>
#include <thread>

#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetCommandBatch.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKNetCommand;
using TillKeep::TKNetCommandBatch;

namespace {

// The key file is written only once, and its directory is cached. The path is still set on every
// call, so it is restored even if something else changed it in between.
void useKey() {
  static std::string dir = [] {
    std::string d = gamekit::makeTempDir();
    std::ofstream(d + "signing.key") << "TESTSALT0123456789ab\n";
    return d;
  }();
  TillKeep::TKSigningKey::setKeyFilePath(dir + "signing.key");
}

// Runs once. The version, locale and channel set here are the values the baseline envelope writes
// as literals.
void setUpGame() {
  static bool done = [] {
    gamekit::useGameResources();
    TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "ios";
    useKey();
    return true;
  }();
  (void)done;
}

// Parameter names param_0 to param_19 are shared by the game envelope and its baseline, so both
// hold the same keys.
std::string param(int i) { return "param_" + std::to_string(i); }

// -- envelope: 5 commands x 20 parameters --------------------------------------

void BM_EnvelopeOfBatch(benchmark::State& state) {
  setUpGame();
  for (auto _ : state) {
    TKNetCommandBatch* batch = TKNetCommandBatch::create();
    for (int c = 0; c < 5; ++c) {
      TKNetCommand* command = TKNetCommand::create();
      command->setCommand("building/FarmlandHarvest");
      for (int p = 0; p < 20; ++p) {
        // Odd parameters are integers and even ones are strings. For example, p=3 gives param_3:
        // 100003, and p=4 gives param_4: "value of parameter 4".
        if (p % 2) {
          command->add(param(p), 100000 + p);
        } else {
          command->add(param(p), "value of parameter " + std::to_string(p));
        }
      }
      batch->addCommand(command);
    }
    // Only the size is kept; passing it to DoNotOptimize stops the built message from being
    // discarded unused.
    benchmark::DoNotOptimize(batch->getCmdMessage().size());
    // Popping each iteration frees the autoreleased batch and commands inside the timed region, as
    // the game pays for them.
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_EnvelopeOfBatch);

// Baseline: the same tree built and written with RapidJSON alone.
void BM_EnvelopeBaselineWriterAlone(benchmark::State& state) {
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    rapidjson::Value data(rapidjson::kArrayType);
    for (int c = 0; c < 5; ++c) {
      rapidjson::Value params(rapidjson::kObjectType);
      // Each command carries these four fixed parameters ahead of its twenty own ones, matching
      // what the game adds.
      params.AddMember("GameVersion", "1.0", a);
      params.AddMember("local", "en_US", a);
      params.AddMember("p_points", 0, a);
      params.AddMember("p_coin", 0, a);
      for (int p = 0; p < 20; ++p) {
        std::string key = param(p);
        // The key is copied into the document's allocator, because the std::string holding it dies
        // at the end of this loop pass.
        rapidjson::Value k(key.c_str(), a);
        if (p % 2) {
          params.AddMember(k, 100000 + p, a);
        } else {
          std::string v = "value of parameter " + std::to_string(p);
          params.AddMember(k, rapidjson::Value(v.c_str(), a), a);
        }
      }
      rapidjson::Value list(rapidjson::kArrayType);
      // PushBack moves params into the list, so params is not used after this.
      list.PushBack(params, a);
      rapidjson::Value entry(rapidjson::kObjectType);
      entry.AddMember("commandName", "building/FarmlandHarvest", a);
      entry.AddMember("enqueueTime", 1700000000, a);
      entry.AddMember("params", list, a);
      data.PushBack(entry, a);
    }
    doc.AddMember("data", data, a);
    // Five header strings are filled with "x" and then followed by time and authcode, so the
    // header shape matches the game envelope.
    for (const char* k : {"gameuid", "uid", "ChannelId", "GameVersion", "local"}) {
      rapidjson::Value name(k, a);
      doc.AddMember(name, "x", a);
    }
    doc.AddMember("time", 1700000000, a);
    doc.AddMember("authcode", 77, a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetSize());
  }
}
BENCHMARK(BM_EnvelopeBaselineWriterAlone);

// -- reply reader on a 1 MB load-game reply ------------------------------------

const std::string& loadGameReply() {
  // Building records are appended until the text reaches at least 1 MiB, so it ends one record
  // past that size plus the closing tail. The iso_x and iso_y values put buildings on a 60-wide
  // grid; for example, i=125 gives x 5 and y 2.
  static std::string text = [] {
    std::string s = "{\"response\":[{\"status\":1,\"data\":{\"buildings\":[";
    int i = 0;
    while (s.size() < 1024 * 1024) {
      if (i) s += ",";
      s += "{\"gameuid\":\"100001\",\"dataid\":\"" + std::to_string(i) + "\",\"iso_x\":\"" +
           std::to_string(i % 60) + "\",\"iso_y\":\"" + std::to_string(i / 60) +
           "\",\"itemid\":\"220001\",\"place_time\":\"1700000000\",\"state\":\"1\","
           "\"direction\":\"0\",\"plant_id\":\"100003\",\"plant_time\":1699990000,"
           "\"harvest_time\":0,\"harvest_cnt\":\"0\",\"helped_uid\":\"\",\"harvest_state\":"
           "\"0,0,0\",\"work_info\":\"230012:1700000000,230013:1700000100\",\"movingstate\":\"1\","
           "\"level\":\"1\",\"lv\":\"1\",\"reserve1\":\"\",\"reserve2\":\"\"}";
      ++i;
    }
    s += "],\"package\":{\"item\":[{\"id\":\"100003\",\"count\":\"10\"}]}}}],"
         "\"metadata\":{\"server_time\":1700000000}}";
    return s;
  }();
  return text;
}

// The conversion alone: freeing the containers is left out of the timing.
void BM_ReplyReaderOn1MB(benchmark::State& state) {
  // Fetched before the loop, so building the text is never timed.
  const std::string& text = loadGameReply();
  for (auto _ : state) {
    // The caller owns one reference to the returned dictionary, and each iteration drops it.
    engine2d::CCDictionary* dict = TillKeep::TKJsonReply::parseRetained(text.data(), text.size());
    benchmark::DoNotOptimize(dict);
    state.PauseTiming();
    dict->release();
    state.ResumeTiming();
  }
  // All three reader benchmarks use the same text, so their byte rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReplyReaderOn1MB)->Unit(benchmark::kMillisecond);

// The conversion and the release of every container it made.
void BM_ReplyReaderOn1MBWithRelease(benchmark::State& state) {
  const std::string& text = loadGameReply();
  for (auto _ : state) {
    engine2d::CCDictionary* dict = TillKeep::TKJsonReply::parseRetained(text.data(), text.size());
    benchmark::DoNotOptimize(dict);
    dict->release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReplyReaderOn1MBWithRelease)->Unit(benchmark::kMillisecond);

void BM_ReplyBaselineRapidJsonParseAlone(benchmark::State& state) {
  const std::string& text = loadGameReply();
  for (auto _ : state) {
    rapidjson::Document doc;
    // Builds only the DOM, with no engine containers, so the gap to the reader is the conversion
    // cost.
    doc.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(doc.IsObject());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReplyBaselineRapidJsonParseAlone)->Unit(benchmark::kMillisecond);

// -- 100 commands on loopback: one burst (batched) against one at a time ------

class Counter : public engine2d::CCObject {
 public:
  // Counts success callbacks so that the pump can tell when every command has been answered.
  int done = 0;
  void on(engine2d::CCObject*) { ++done; }
};

struct Loopback {
  gamekit::FarmServer server;
  bool ok = false;
  // Starts the local server, logs in, and stores the returned gameuid and authcode so later
  // commands are sent as this player. ok stays false if the server fails to start or the reply has
  // no login dictionary.
  Loopback() {
    setUpGame();
    ok = server.start();
    if (!ok) return;
    server.useAsGameServer();
    TillKeep::TKNetDefault::setStringValueForKey("uid", "bench:player");
    // The authcode starts at 0 before login and is replaced by the one the server returns.
    TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
    Counter* counter = new Counter();
    TKNetCommand* login = TKNetCommand::create();
    login->setCommand("LoginNew");
    login->add("deviceId", "bench");
    engine2d::CCDictionary* data = nullptr;
    // Writes the result data through out and retains it, so it survives pool drains until the
    // release below.
    struct Keep : engine2d::CCObject {
      engine2d::CCDictionary** out;
      void on(engine2d::CCObject* r) {
        auto* result = dynamic_cast<TillKeep::TKNetResult*>(r);
        *out = result ? result->getResultData() : nullptr;
        if (*out) (*out)->retain();
      }
    };
    Keep* keep = new Keep();
    keep->out = &data;
    login->setSuccessCallback(
        engine2d::CCCallFuncO::create(keep, callfuncO_selector(Keep::on), nullptr));
    login->doSend();
    // Waits up to 60 seconds for the login callback to fill data.
    pump([&] { return data != nullptr; });
    auto* user =
        data ? dynamic_cast<engine2d::CCDictionary*>(data->objectForKey("login")) : nullptr;
    ok = user != nullptr;
    if (ok) {
      TillKeep::TKNetDefault::setStringValueForKey("gameuid",
                                                   user->valueForKey("gameuid")->getCString());
      TillKeep::TKNetDefault::setIntValueForKey("authcode",
                                                user->valueForKey("authcode")->intValue());
    }
    // CC_SAFE_RELEASE tolerates null, which is what data holds if login never answered.
    CC_SAFE_RELEASE(data);
    keep->release();
    counter->release();
  }
  // Steps the scheduler in fixed 1/60 s ticks on the calling thread and yields between ticks. It
  // returns when done holds or after 60 seconds of wall time, so callers must check their own
  // condition afterwards.
  static void pump(const std::function<bool()>& done) {
    engine2d::CCScheduler* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < end) {
      scheduler->update(1.0f / 60.0f);
      std::this_thread::yield();
    }
  }
};

Loopback& loopback() {
  // Constructed on the first call only, so every benchmark shares one login.
  static Loopback l;  // stops its server when the program ends
  return l;
}

void runHundred(benchmark::State& state, bool burst) {
  Loopback& l = loopback();
  if (!l.ok) {
    state.SkipWithError("local game server not available");
    return;
  }
  // With a limit of 5 commands per batch, the 100 commands need at least 20 batches; with a limit
  // of 1, each command goes alone.
  TillKeep::TKGlobalData::shared()->maxBatchCommands = burst ? 5 : 1;
  Counter* counter = new Counter();
  int round = 0;
  for (auto _ : state) {
    // Reset every iteration, so the pump conditions count only this round's replies.
    counter->done = 0;
    for (int i = 0; i < 100; ++i) {
      TKNetCommand* command = TKNetCommand::create();
      command->setCommand("EnergyCmd");
      command->add("action", "refresh");
      // For example, round 2 and i=7 give n=2007; i stays below 1000, so values never repeat
      // across rounds.
      command->add("n", round * 1000 + i);  // every body differs: no replays
      command->setSuccessCallback(
          engine2d::CCCallFuncO::create(counter, callfuncO_selector(Counter::on), nullptr));
      command->doSend();
      // Waits for each reply before sending the next command.
      if (!burst) Loopback::pump([&] { return counter->done == i + 1; });
    }
    // In the one-at-a-time case this already holds, so only the burst case waits here.
    Loopback::pump([&] { return counter->done == 100; });
    // Reached only if the 60-second pump ran out with replies still missing.
    if (counter->done != 100) state.SkipWithError("commands unanswered");
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    ++round;
  }
  counter->release();
}

void BM_HundredCommandsBurstBatched(benchmark::State& state) { runHundred(state, true); }
void BM_HundredCommandsEachAloneBaseline(benchmark::State& state) { runHundred(state, false); }
// Real time is used because the server runs outside this thread. Each iteration costs 100 round
// trips, so the count is fixed at 5.
BENCHMARK(BM_HundredCommandsBurstBatched)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_HundredCommandsEachAloneBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
