// The signed request body: member order, flattening, the auth key, the add()
// conversions, and a body that never changes between sends.

#include <gtest/gtest.h>

#include <fstream>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "NetTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKNetCommandBatch.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/GameEnv.h"
#include "testkit/LogSink.h"
#if __has_include("Model/TKPlayer.h")
#include "Controller/TKGameObjectManager.h"
#include "Model/TKPlayer.h"
#endif

using engine2d::CCArray;
using engine2d::CCBool;
using engine2d::CCDictionary;
using engine2d::CCDouble;
using engine2d::CCInteger;
using engine2d::CCString;
using TillKeep::TKNetCommand;
using TillKeep::TKNetCommandBatch;
using TillKeep::TKNetDefault;

namespace {

// A salt of twenty letters and digits, the only shape the key reader accepts; the key-file cases
// pad, cut or extend it to build the files that must be refused.
constexpr const char* kSalt = "TESTSALT0123456789ab";

// Returns member names in stored order with duplicates kept, because the tests check order and a
// lookup by name cannot show it; rapidjson asserts if v is not an object.
std::vector<std::string> memberNames(const rapidjson::Value& v) {
  std::vector<std::string> names;
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) names.push_back(it->name.GetString());
  return names;
}

// Runs the signing flattener over parsed text, so table cases can be written as JSON; a parse
// error fails the test and reports the text.
std::string flatten(const std::string& json) {
  rapidjson::Document doc;
  doc.Parse(json.c_str());
  EXPECT_FALSE(doc.HasParseError()) << json;
  return TKNetCommand::getKVString(doc);
}

class EnvelopeTest : public nettest::NetTest {
 protected:
  // Stores the session values the envelope copies into every body; tests that skip this see the
  // pre-login values, an empty gameuid and authcode 0.
  void loginValues() {
    TKNetDefault::setStringValueForKey("gameuid", "123");
    TKNetDefault::setStringValueForKey("uid", "abc");
    TKNetDefault::setIntValueForKey("authcode", 77);
  }
};

// Pins one whole body byte for byte, so any change to member order, value formatting or the salt
// shows up here, the authkey included.
TEST_F(EnvelopeTest, GoldenLoadGameBody) {
#if __has_include("Model/TKPlayer.h")
  // The player's balances become p_points and p_coin in every command's params.
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  player->points = 5;
  player->coin = 100;
  loginValues();
  gamekit::ScopedDeviceTime clock(500);
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(-1);  // server clock one second ahead
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("LoadGame");
  command->doSend();
  // time is the device time minus the delta, 500 - (-1) = 501, while enqueueTime keeps the device
  // time of 500.
  EXPECT_EQ(command->getCmdMessage(),
            "{\"data\":[{\"commandName\":\"LoadGame\",\"enqueueTime\":500,\"params\":[{"
            "\"GameVersion\":\"1.0\",\"local\":\"en_US\",\"p_points\":5,\"p_coin\":100}]}],"
            "\"gameuid\":\"123\",\"uid\":\"abc\",\"ChannelId\":\"ios\",\"GameVersion\":\"1.0\","
            "\"local\":\"en_US\",\"time\":501,\"authcode\":77,"
            "\"authkey\":\"92EBE4E426261330ECA6D961FCCCDC97\"}");
#else
  GTEST_SKIP() << "needs the player model for the balances";
#endif
}

TEST_F(EnvelopeTest, BodyHasTheEnvelopeShapeAndASignatureOverTheFlattenedRequest) {
  loginValues();
  gamekit::ScopedDeviceTime clock(1000);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FarmlandPlant");
  command->add("itemid", "100003");
  command->add("dataid", 12);
  const std::string body = command->getCmdMessage();
  rapidjson::Document doc;
  doc.Parse(body.c_str());
  ASSERT_TRUE(doc.IsObject()) << body;
  // The envelope's member order: the command list first, then the session and client values, then
  // time and authcode, with authkey last.
  EXPECT_EQ(memberNames(doc),
            (std::vector<std::string>{"data", "gameuid", "uid", "ChannelId", "GameVersion", "local",
                                      "time", "authcode", "authkey"}));
  const rapidjson::Value& entry = doc["data"][0];
  EXPECT_EQ(memberNames(entry), (std::vector<std::string>{"commandName", "enqueueTime", "params"}));
  // Params start with four members the command fills in itself, followed by the add() calls in
  // call order.
  EXPECT_EQ(
      memberNames(entry["params"][0]),
      (std::vector<std::string>{"GameVersion", "local", "p_points", "p_coin", "itemid", "dataid"}));
  // No delta is set here, so time equals the device time.
  EXPECT_EQ(doc["time"].GetInt(), 1000);
  // The signature itself is pinned by the golden body and by the server's
  // own check of the game's bodies.
}

// Each row pairs JSON with its flattened text. Keys sort bytewise, and booleans and the strings
// "true" and "false" all flatten to 1 or 0. Empty containers leave only their key, and array
// elements use their index as key. For example, {"p":[{"k":"v"}]} gives "p", then "0", then "kv",
// so "p0kv".
TEST_F(EnvelopeTest, FlatteningTable) {
  struct Case {
    const char* json;
    const char* flat;
  } cases[] = {
      {R"({"a":"x","a":"y"})", "ax"},  // first duplicate counts
      {R"({"s":"true","t":true,"f":"false","g":false})", "f0g0s1t1"},
      {R"({"e":{},"l":[]})", "el"},                // empty nested: key only
      {R"({"b":"1","C":"2","a":"3"})", "C2a3b1"},  // upper case sorts first
      {R"({"p":[{"k":"v"}]})", "p0kv"},            // params array: "0" + object
      {R"({"n":-12,"z":0})", "n-12z0"},
      {R"([["x"],{"y":"z"}])", "00x1yz"},
      {R"("scalar")", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(flatten(c.json), c.flat) << c.json;
  // Builds eleven strings, "v0" to "v10", so one of the indices has two digits.
  std::string eleven = "[";
  for (int i = 0; i <= 10; ++i)
    eleven += std::string(i ? "," : "") + "\"v" + std::to_string(i) + "\"";
  // Indices sort as text, so element 10 comes between 1 and 2: 0v0, 1v1, 10v10, 2v2 and so on.
  EXPECT_EQ(flatten(eleven + "]"), "0v01v110v102v23v34v45v56v67v78v89v9");
}

TEST_F(EnvelopeTest, DuplicateParametersAreSentButOnlyTheFirstIsSigned) {
  TKNetCommand* a = TKNetCommand::create();
  a->setCommand("X");
  a->add("k", "first");
  a->add("k", "second");
  TKNetCommand* b = TKNetCommand::create();
  b->setCommand("X");
  b->add("k", "first");
  const std::string bodyA = a->getCmdMessage();
  TKNetCommand::forgetRecentKeys();  // b alone would sign like a
  EXPECT_NE(bodyA.find("\"k\":\"first\",\"k\":\"second\""), std::string::npos) << bodyA;
  rapidjson::Document docA, docB;
  docA.Parse(bodyA.c_str());
  // b's body is built only after the clear, so it gets the same time as a; equal authkeys then
  // show that the second "k" is left out of the signature, although the body still carries it.
  docB.Parse(b->getCmdMessage().c_str());
  EXPECT_EQ(std::string(docA["authkey"].GetString()), docB["authkey"].GetString());
}

TEST_F(EnvelopeTest, AddConvertsEngineValuesByType) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("X");
  command->add("t", true);
  command->add("f", false);
  // The CCDouble is made by hand and handed to the autorelease pool; the same object is reused in
  // the dictionary below.
  CCDouble* number = new CCDouble(1.5);
  number->autorelease();
  command->add("d", number);
  command->add("b", CCBool::create(true));
  command->add("null", static_cast<engine2d::CCObject*>(nullptr));
  command->add("s", CCString::create("str"));
  command->add("i", CCInteger::create(-7));
  CCDictionary* dict = CCDictionary::create();
  dict->setObject(CCString::create("1"), "z");
  dict->setObject(CCString::create("2"), "a");
  dict->setObject(number, "skipped");
  CCArray* array = CCArray::create();
  array->addObject(CCInteger::create(1));
  array->addObject(CCString::create("two"));
  array->addObject(dict);
  command->add("dict", dict);
  command->add("arr", array);
  const std::string body = command->getCmdMessage();
  rapidjson::Document doc;
  doc.Parse(body.c_str());
  const rapidjson::Value& params = doc["data"][0]["params"][0];
  // The double, the CCBool and the null pointer give no member at all, while plain C++ bools
  // become ints.
  EXPECT_EQ(memberNames(params),
            (std::vector<std::string>{"GameVersion", "local", "p_points", "p_coin", "t", "f", "s",
                                      "i", "dict", "arr"}));
  EXPECT_TRUE(params["t"].IsInt());
  EXPECT_EQ(params["t"].GetInt(), 1);
  EXPECT_EQ(params["f"].GetInt(), 0);
  EXPECT_EQ(params["i"].GetInt(), -7);
  // A dictionary keeps its insertion order, z before a, and drops its double entry just as the top
  // level does.
  EXPECT_EQ(memberNames(params["dict"]), (std::vector<std::string>{"z", "a"}));
  ASSERT_TRUE(params["arr"].IsArray());
  ASSERT_EQ(params["arr"].Size(), 3u);
  EXPECT_EQ(params["arr"][0].GetInt(), 1);
  EXPECT_STREQ(params["arr"][1].GetString(), "two");
  // The third element is the same dictionary, converted again as a nested object.
  EXPECT_TRUE(params["arr"][2].IsObject());
}

TEST_F(EnvelopeTest, SelfContainingDictionaryStopsConverting) {
  CCDictionary* dict = CCDictionary::create();
  dict->setObject(CCString::create("v"), "k");
  dict->setObject(dict, "self");  // a cycle
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("X");
  command->add("d", dict);
  // The test asks only that conversion ends and a body comes out; how the cycle is written is not
  // pinned.
  EXPECT_FALSE(command->getCmdMessage().empty());
  // Taking the entry out ends the cycle before the dictionary goes back to the pool.
  dict->removeObjectForKey("self");
}

// Signing does not wait for a login: with no session values the body still gets a full
// 32-character authkey.
TEST_F(EnvelopeTest, BeforeLoginTheBodyIsSignedWithEmptySession) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("LoginNew");
  rapidjson::Document doc;
  doc.Parse(command->getCmdMessage().c_str());
  EXPECT_STREQ(doc["gameuid"].GetString(), "");
  EXPECT_EQ(doc["authcode"].GetInt(), 0);
  EXPECT_EQ(std::string(doc["authkey"].GetString()).size(), 32u);
}

TEST_F(EnvelopeTest, BodyIsBuiltOnceAndRepeatedByteForByte) {
  gamekit::ScopedDeviceTime clock(1000);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("X");
  const std::string first = command->getCmdMessage();
  // A minute later, and with one more parameter added, the command still returns the stored text
  // unchanged.
  clock.advance(60);
  command->add("late", 1);  // too late: the body exists
  EXPECT_EQ(command->getCmdMessage(), first);
  EXPECT_EQ(first.find("late"), std::string::npos);
}

TEST_F(EnvelopeTest, TwoNewCommandsAlikeInOneSecondSignApartAndResendsStayTheSame) {
  // The server answers a body it has seen with its first reply; a second
  // harvest sent in the same second must not look like a resend of the first.
  gamekit::ScopedDeviceTime clock(2000);
  loginValues();
  std::vector<TKNetCommand*> commands;
  // Makes three identical harvest commands in the same device second.
  for (int i = 0; i < 3; ++i) {
    TKNetCommand* c = TKNetCommand::create();
    c->setCommand("building/WorkshopHarvest");
    c->add("dataid", 7);
    commands.push_back(c);
  }
  rapidjson::Document a, b, c;
  a.Parse(commands[0]->getCmdMessage().c_str());
  b.Parse(commands[1]->getCmdMessage().c_str());
  c.Parse(commands[2]->getCmdMessage().c_str());
  EXPECT_NE(std::string(a["authkey"].GetString()), b["authkey"].GetString());
  EXPECT_NE(std::string(b["authkey"].GetString()), c["authkey"].GetString());
  // Each later body that matches an earlier one has its time moved on by one second, for example
  // 2000, 2001 and 2002, and this is what makes the three authkeys differ.
  EXPECT_EQ(b["time"].GetInt(), a["time"].GetInt() + 1);
  EXPECT_EQ(c["time"].GetInt(), a["time"].GetInt() + 2);
  // Each body still signs what it carries.
  std::string salt;
  ASSERT_TRUE(TillKeep::TKSigningKey::getSalt(&salt));
  rapidjson::Document unsignedBody;
  unsignedBody.Parse(commands[1]->getCmdMessage().c_str());
  // The signature covers the body without its authkey member, so that member is removed before
  // flattening.
  unsignedBody.RemoveMember("authkey");
  // The authkey is the MD5 hex digest of the salt followed by the flattened body, written in upper
  // case.
  std::string key = TillKeep::CommUtil::getMd5Digest(salt + TKNetCommand::getKVString(unsignedBody));
  for (char& ch : key) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(key, b["authkey"].GetString());
  // A resend of one command is the same body byte for byte.
  const std::string first = commands[0]->getCmdMessage();
  // A second call returns the stored body, not one rebuilt with a new time.
  EXPECT_EQ(commands[0]->getCmdMessage(), first);
}

TEST_F(EnvelopeTest, BatchListsItsMembersInOneSignedEnvelope) {
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  for (int i = 0; i <= 10; ++i) {
    TKNetCommand* c = TKNetCommand::create();
    c->setCommand("C" + std::to_string(i));
    batch->addCommand(c);
  }
  rapidjson::Document doc;
  doc.Parse(batch->getCmdMessage().c_str());
  // All eleven commands are listed in data, in the order they were added.
  ASSERT_EQ(doc["data"].Size(), 11u);
  EXPECT_STREQ(doc["data"][10]["commandName"].GetString(), "C10");
  std::string flat = TKNetCommand::getKVString(doc["data"]);
  // Flattening sorts indices as text, so element 10 falls between 1 and 2; the search uses
  // "commandNameC1enqueue" because "commandNameC1" alone would also match inside C10.
  EXPECT_LT(flat.find("commandNameC1enqueue"), flat.find("commandNameC10"));
  EXPECT_LT(flat.find("commandNameC10"), flat.find("commandNameC2"));
  // The batch adds no wrapping command of its own to the envelope.
  EXPECT_EQ(batch->getCmdMessage().find("BatchCommand"), std::string::npos);
}

TEST_F(EnvelopeTest, WithoutAKeyFileNothingIsBuilt) {
  TillKeep::TKSigningKey::setKeyFilePath(gamekit::makeTempDir() + "missing.key");
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("X");
  // Without a salt the body is the empty string, not an unsigned body.
  EXPECT_EQ(command->getCmdMessage(), "");
  // An empty key file is no key either.
  std::string empty = gamekit::makeTempDir() + "empty.key";
  FILE* f = std::fopen(empty.c_str(), "w");
  std::fputs("  \n", f);
  std::fclose(f);
  TillKeep::TKSigningKey::setKeyFilePath(empty);
  // getSalt accepts a null pointer when only the yes or no answer is needed.
  EXPECT_FALSE(TillKeep::TKSigningKey::getSalt(nullptr));
}

// Writes in binary mode so "\r\n" reaches the file unchanged; the temporary stream closes at the
// end of its statement, so the file is complete before the path is returned.
std::string keyFileWith(const std::string& text) {
  std::string path = gamekit::makeTempDir() + "signing.key";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Spaces, tabs, CR and LF around the salt are dropped and only the first line is read; a no-break
// space, a form feed, punctuation or any length other than twenty is refused.
TEST_F(EnvelopeTest, KeyFilesAreReadWithEitherLineEndAndOnlyTwentyLettersAndDigitsCount) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"LF", std::string(kSalt) + "\n", true},
      {"CRLF", std::string(kSalt) + "\r\n", true},
      {"no line end", kSalt, true},
      {"spaces around", std::string("  ") + kSalt + "\t \r\n", true},
      {"second line ignored", std::string(kSalt) + "\r\nsomething else\n", true},
      {"no-break space", std::string(kSalt) + "\xc2\xa0\n", false},
      {"form feed", std::string(kSalt) + "\f\n", false},
      {"nineteen", std::string(kSalt).substr(0, 19) + "\n", false},
      {"twenty-one", std::string(kSalt) + "x\n", false},
      {"punctuation", std::string(kSalt).substr(0, 19) + "-\n", false},
  };
  std::string reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = keyFileWith(c.text);
    TillKeep::TKSigningKey::setKeyFilePath(path);
    TKNetCommand::forgetRecentKeys();  // each case signs the same body
    testkit::LogSink log;
    std::string salt;
    EXPECT_EQ(TillKeep::TKSigningKey::getSalt(&salt), c.ok);
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("X");
    // The clock is set before the body is first built, so every accepted case signs the same time.
    gamekit::ScopedDeviceTime clock(1000);
    if (c.ok) {
      EXPECT_EQ(salt, kSalt);
      // The same bytes, whatever the line end.
      if (reference.empty()) reference = command->getCmdMessage();
      EXPECT_EQ(command->getCmdMessage(), reference);
      // An accepted key logs nothing.
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(command->getCmdMessage(), "");
      // Each refused file logs the refusal exactly once.
      EXPECT_EQ(log.count("refused: a salt is 20 letters and digits"), 1) << path;
      EXPECT_EQ(log.count(kSalt), 0);  // never the salt itself
    }
  }
}

TEST_F(EnvelopeTest, AKeyFilePutInPlaceLaterIsRead) {
  std::string dir = gamekit::makeTempDir();
  TillKeep::TKSigningKey::setKeyFilePath(dir + "signing.key");
  testkit::LogSink log;
  EXPECT_FALSE(TillKeep::TKSigningKey::getSalt(nullptr));
  EXPECT_FALSE(TillKeep::TKSigningKey::getSalt(nullptr));
  // Two misses in a row log the warning only once.
  EXPECT_EQ(log.count("request signing key missing"), 1);
  std::ofstream(dir + "signing.key") << kSalt << "\n";
  std::string salt;
  // A miss is not remembered: the next read finds the file written after it.
  EXPECT_TRUE(TillKeep::TKSigningKey::getSalt(&salt));
  EXPECT_EQ(salt, kSalt);
}

}  // namespace
