// The client and the local game server agree: random command trees signed
// here verify there (and a changed byte is refused), and a login against the
// server's seed farm yields the login and load-game data as dictionaries.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "NetTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommandBatch.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCObject;
using engine2d::CCString;
using TillKeep::TKNetCommand;
using TillKeep::TKNetDefault;

namespace {

// Encodes one code point as 1 to 4 UTF-8 bytes, using the length band the value falls in. For
// example, U+00E9 gives 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Random trees of the kinds add() takes, with the awkward cases mixed in.
class TreeMaker {
 public:
  // With a fixed seed every run builds the same trees, so a failing body can be reproduced.
  explicit TreeMaker(unsigned seed) : rng_(seed) {}

  // Draws uniformly from 0 to n-1 inclusive.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string text() {
    static const char* const kSpecial[] = {"",     "true",   "false",    "0",    "\"q\"",
                                           "a\\b", "\n\t\r", "\x01\x1f", "null", "A",
                                           "a",    "10",     "2"};
    // One draw in four returns one of the 13 awkward strings. The other draws build 0 to 7
    // characters, each chosen from printable ASCII (0x20 to 0x7E) or from a 2-, 3- or 4-byte UTF-8
    // range.
    if (pick(4) == 0) return kSpecial[pick(13)];
    std::string s;
    int n = pick(8);
    for (int i = 0; i < n; ++i) {
      switch (pick(4)) {
        case 0:
          s += static_cast<char>(0x20 + pick(95));
          break;
        case 1:
          // 0xA0 + 0x6FF = 0x79F, which stays below 0x800, so every character here takes two
          // bytes.
          s += utf8(0xA0 + pick(0x700));  // Latin, Greek, Cyrillic
          break;
        case 2:
          s += utf8(0x4E00 + pick(0x5000));  // CJK
          break;
        default:
          s += utf8(0x1F300 + pick(0x200));  // beyond the BMP
          break;
      }
    }
    return s;
  }

  int number() {
    static const int kEdges[] = {0, -1, 1, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 10, 9};
    // Half the draws take one of the nine edge values. The other half take a raw 32-bit generator
    // output, which the cast to int can make negative.
    return pick(2) ? kEdges[pick(9)] : static_cast<int>(rng_());
  }

  CCObject* value(int depth) {
    // Past depth 3 only strings and integers are produced, which ends the recursion. Dictionaries
    // get up to 4 entries with random keys and arrays get up to 11 items.
    int kind = depth > 3 ? pick(2) : pick(4);
    if (kind == 0) return CCString::create(text());
    if (kind == 1) return CCInteger::create(number());
    if (kind == 2) {
      CCDictionary* d = CCDictionary::create();
      int n = pick(5);
      for (int i = 0; i < n; ++i) d->setObject(value(depth + 1), text());
      return d;
    }
    CCArray* a = CCArray::create();
    int n = pick(12);
    for (int i = 0; i < n; ++i) a->addObject(value(depth + 1));
    return a;
  }

  TKNetCommand* command() {
    TKNetCommand* c = TKNetCommand::create();
    // The "cmd/" prefix is what the tampering step later searches for.
    c->setCommand("cmd/" + text());
    int n = pick(6);
    for (int i = 0; i < n; ++i) {
      // One key in three is "dup", so a command often receives the same key more than once.
      std::string key = pick(3) == 0 ? "dup" : text();  // duplicates included
      switch (pick(4)) {
        case 0:
          c->add(key, text());
          break;
        case 1:
          c->add(key, number());
          break;
        case 2:
          c->add(key, pick(2) == 0);
          break;
        default:
          c->add(key, value(0));
          break;
      }
    }
    return c;
  }

 private:
  std::mt19937 rng_;
};

// Runs the server script's verify mode on the key and bodies files and returns its output, one
// entry per line with newlines removed. If popen fails the vector is empty, and the caller's size
// check then fails.
std::vector<std::string> runVerify(const std::string& keyFile, const std::string& bodiesFile) {
  std::string cmd = "python3 '" + std::string(FARM_SOURCE_DIR) +
                    "/server/farmserver.py' verify --key '" + keyFile + "' '" + bodiesFile + "'";
  std::vector<std::string> lines;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  pclose(pipe);
  return lines;
}

class AgreementTest : public nettest::NetTest {};

TEST_F(AgreementTest, RandomCommandTreesSignedHereVerifyOnTheServer) {
  TreeMaker maker(20261212);
  TKNetDefault::setStringValueForKey("gameuid", "100001");
  // A random uid, which may be empty or non-ASCII, goes into every envelope together with INT_MAX
  // as authcode.
  TKNetDefault::setStringValueForKey("uid", maker.text());
  TKNetDefault::setIntValueForKey("authcode", INT_MAX);
  std::string dir = gamekit::makeTempDir();
  std::ofstream out(dir + "bodies.txt", std::ios::binary);
  const int kTrees = 1000;
  std::vector<std::string> names;
  for (int i = 0; i < kTrees; ++i) {
    TKNetCommand* command;
    // Every tenth tree (i = 9, 19, …) is a batch of at least one command. The loop bound calls
    // pick again on each pass.
    if (i % 10 == 9) {
      TillKeep::TKNetCommandBatch* batch = TillKeep::TKNetCommandBatch::create();
      for (int j = 0; j < 1 + maker.pick(12); ++j) batch->addCommand(maker.command());
      command = batch;
    } else {
      command = maker.command();
    }
    // The bodies file holds one body per line, so a body must be non-empty and free of newlines
    // for line i to match verdict i.
    const std::string& body = command->getCmdMessage();
    ASSERT_FALSE(body.empty());
    ASSERT_EQ(body.find('\n'), std::string::npos);
    out << body << "\n";
  }
  // The same bodies with one byte changed: in the command's name (always
  // signed) or in the auth key.
  std::mt19937 rng(7);
  std::ifstream in(dir + "bodies.txt", std::ios::binary);
  std::vector<std::string> bodies;
  for (std::string line; std::getline(in, line);) bodies.push_back(line);
  // The loop changes a copy, so bodies[i] still holds the original for the failure message.
  for (std::string body : bodies) {
    std::size_t at;
    if (rng() % 2) {
      // 11 is the length of "authkey":" including its quotes. The changed byte is one of the first
      // 32 characters of the key; it becomes 'B' if it was 'A' and 'A' otherwise, so it always
      // differs from the original.
      at = body.find("\"authkey\":\"") + 11 + rng() % 32;
      body[at] = body[at] == 'A' ? 'B' : 'A';
    } else {
      // "commandName":" is 15 characters, so offset 16 is the 'm' of "cmd/", and "cmd/" becomes
      // "cnd/".
      at = body.find("\"commandName\":\"cmd/") + 16;  // the 'm' of "cmd/"
      body[at] = 'n';
    }
    out << body << "\n";
  }
  out.close();
  std::vector<std::string> verdicts = runVerify(keyDir_ + "signing.key", dir + "bodies.txt");
  // The first kTrees verdicts belong to the untouched bodies and must be "ok". The next kTrees
  // belong to the changed bodies and must start with "refused".
  ASSERT_EQ(verdicts.size(), static_cast<size_t>(2 * kTrees));
  for (int i = 0; i < kTrees; ++i) {
    ASSERT_EQ(verdicts[i], "ok") << "body " << i << ": " << bodies[i];
    ASSERT_EQ(verdicts[kTrees + i].rfind("refused", 0), 0u) << "changed body " << i;
  }
}

// TearDown purges the shared controller and the HTTP client singleton so that no queued command or
// connection reaches the next test.
class EndToEndTest : public nettest::NetTest {
 protected:
  void TearDown() override {
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKHttpClient::destroyInstance();
    nettest::NetTest::TearDown();
  }
  gamekit::FarmServer server_;
};

// Returns nullptr when d is null, the key is missing, or the entry is not a dictionary, so calls
// can be chained as in the package lookup below.
CCDictionary* dictAt(CCDictionary* d, const char* key) {
  return d ? dynamic_cast<CCDictionary*>(d->objectForKey(key)) : nullptr;
}

TEST_F(EndToEndTest, LoginAgainstTheSeedFarmGivesLoginAndLoadGameData) {
  ASSERT_TRUE(server_.start());
  server_.useAsGameServer();
  TKNetDefault::setStringValueForKey("uid", "dev:e2e-player");
  TKNetDefault::setIntValueForKey("authcode", 0);
  // A wrong clock, within the hour the server allows between an envelope's
  // time and its own.
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(1800);

  nettest::ResultSink* login = nettest::ResultSink::create();
  TKNetCommand* loginNew = TKNetCommand::create();
  loginNew->setCommand("LoginNew");
  loginNew->add("deviceId", "e2e-device");
  loginNew->add("os", "iOS");
  loginNew->add("snsType", 2);
  login->attach(loginNew);
  loginNew->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !login->calls.empty(); }));
  ASSERT_EQ(login->successes(), 1) << login->calls[0].message;
  CCDictionary* data = login->calls[0].result->getResultData();
  CCDictionary* loginData = dictAt(data, "login");
  CCDictionary* loadgame = dictAt(data, "loadgame");
  ASSERT_NE(loginData, nullptr);
  ASSERT_NE(loadgame, nullptr);
  EXPECT_GT(loginData->valueForKey("gameuid")->intValue(), 0);
  EXPECT_NE(loginData->valueForKey("authcode")->intValue(), 0);
  // "1" marks the first login for this uid on the seed farm.
  EXPECT_STREQ(loginData->valueForKey("isnew")->getCString(), "1");
  EXPECT_GT(loginData->valueForKey("coin")->intValue(), 0);
  // The server's clock reached the client (both run on this machine).
  EXPECT_LT(std::abs(TillKeep::TKGlobalDefine::shared()->getDeltaTime()), 60);

  // What the login flow keeps for every later request.
  TKNetDefault::setStringValueForKey("gameuid", loginData->valueForKey("gameuid")->getCString());
  TKNetDefault::setIntValueForKey("authcode", loginData->valueForKey("authcode")->intValue());

  nettest::ResultSink* load = nettest::ResultSink::create();
  TKNetCommand* loadGame = TKNetCommand::create();
  loadGame->setCommand("LoadGame");
  loadGame->add("payIcon", "");
  loadGame->add("GameVersion", "1.0");
  load->attach(loadGame);
  loadGame->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !load->calls.empty(); }));
  ASSERT_EQ(load->successes(), 1) << load->calls[0].message;
  CCDictionary* world = load->calls[0].result->getResultData();
  CCDictionary* buildings = dictAt(world, "buildings");
  ASSERT_NE(buildings, nullptr);
  int ripe = 0, empty = 0;
  // Buildings are keyed "0" to count-1, so a missing index fails the test.
  for (unsigned i = 0; i < buildings->count(); ++i) {
    CCDictionary* plot = dictAt(buildings, std::to_string(i).c_str());
    ASSERT_NE(plot, nullptr);
    // Only plots with item id 220001 are checked. A plot with plant_id 0 counts as empty, and one
    // planted more than 3600 s before the current time counts as ripe.
    if (std::string(plot->valueForKey("itemid")->getCString()) != "220001") continue;
    EXPECT_STREQ(plot->valueForKey("movingstate")->getCString(), "1");
    EXPECT_GT(plot->valueForKey("dataid")->intValue(), 0);
    if (plot->valueForKey("plant_id")->intValue() == 0) {
      ++empty;
    } else if (TillKeep::CommUtil::getCurrentTime() - plot->valueForKey("plant_time")->intValue() >
               3600) {
      ++ripe;
    }
  }
  EXPECT_GE(empty, 1);
  EXPECT_GE(ripe, 1);
  CCDictionary* items = dictAt(dictAt(world, "package"), "item");
  ASSERT_NE(items, nullptr);
  EXPECT_GT(items->count(), 0u);

  // Each command went out alone, signed, and the server recorded it.
  auto requests = server_.captured();
  // Two captured requests mean LoginNew and LoadGame were sent separately. The server sets
  // verified on each request whose signature it accepted.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].verified && requests[1].verified);
}

}  // namespace

namespace {

TEST_F(EndToEndTest, AKeyFileWithCrlfSignsLikeTheServersOwn) {
  ASSERT_TRUE(server_.start());
  server_.useAsGameServer();  // the server's key file ends in LF
  std::string crlf = gamekit::makeTempDir() + "signing.key";
  // The salt is written with a CRLF ending while the server's key file ends in LF. The login must
  // still verify, so the line ending must not change the signature.
  std::ofstream(crlf, std::ios::binary) << gamekit::FarmServer::kTestSalt << "\r\n";
  TillKeep::TKSigningKey::setKeyFilePath(crlf);
  TKNetDefault::setStringValueForKey("uid", "dev:crlf-player");
  nettest::ResultSink* login = nettest::ResultSink::create();
  TKNetCommand* loginNew = TKNetCommand::create();
  loginNew->setCommand("LoginNew");
  loginNew->add("deviceId", "crlf-device");
  login->attach(loginNew);
  loginNew->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !login->calls.empty(); }));
  EXPECT_EQ(login->successes(), 1) << login->calls[0].message;
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].verified);
}

}  // namespace

namespace {

TEST_F(EndToEndTest, InjectedFaultsAndAGameClockMovedForward) {
  gamekit::FarmServer::Options options;
  // The server starts with a fault that answers requests with status 503.
  options.faults = {"5xx:status=503"};
  options.control = true;
  ASSERT_TRUE(server_.start(options));
  server_.useAsGameServer();
  TKNetDefault::setStringValueForKey("uid", "dev:clock-player");
  // Sends one command with a fresh sink and waits until the sink has recorded a result; EXPECT
  // lets the test go on to report the failing call.
  auto sendOne = [](const char* name) {
    nettest::ResultSink* sink = nettest::ResultSink::create();
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand(name);
    command->add("deviceId", "clock-device");
    sink->attach(command);
    command->doSend();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return !sink->calls.empty(); }));
    return sink;
  };
  nettest::ResultSink* refused = sendOne("LoginNew");
  ASSERT_EQ(refused->failures(), 1);
  // The failure message carries the HTTP status code.
  EXPECT_EQ(refused->calls[0].message, "HTTP status 503");

  // A day later on the game's clock: the client follows it, and its
  // envelopes (stamped with that time) are still taken.
  ASSERT_TRUE(server_.advanceClock(86400));
  nettest::ResultSink* login = sendOne("LoginNew");
  ASSERT_EQ(login->successes(), 1) << login->calls[0].message;
  // Delta time is negative when the server's clock is ahead, so after the server's clock moves
  // forward one day it should be about -86400, within 60 s.
  EXPECT_NEAR(TillKeep::TKGlobalDefine::shared()->getDeltaTime(), -86400, 60);
  CCDictionary* loginData = dictAt(login->calls[0].result->getResultData(), "login");
  ASSERT_NE(loginData, nullptr);
  TKNetDefault::setStringValueForKey("gameuid", loginData->valueForKey("gameuid")->getCString());
  TKNetDefault::setIntValueForKey("authcode", loginData->valueForKey("authcode")->intValue());
  nettest::ResultSink* load = sendOne("LoadGame");
  EXPECT_EQ(load->successes(), 1) << load->calls[0].message;

  // Faults set while it runs.
  ASSERT_TRUE(server_.setFaults(R"([{"kind":"5xx","status":502}])"));
  nettest::ResultSink* bad = sendOne("LoadGame");
  ASSERT_EQ(bad->failures(), 1);
  EXPECT_EQ(bad->calls[0].message, "HTTP status 502");
  EXPECT_FALSE(server_.setFaults("[{\"kind\":\"boom\"}]"));
}

}  // namespace
