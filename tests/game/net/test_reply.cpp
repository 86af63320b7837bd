// Reply handling of commands and batches: which callback runs with what,
// the error popup, the clear-send-queue flag and the resend rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestEnv.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetCommandBatch.h"
#include "Util/Net/TKNetController.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ControllerState.h"

using engine2d::CCDictionary;
using TillKeep::TKJsonReply;
using TillKeep::TKNetCommand;
using TillKeep::TKNetCommandBatch;
using TillKeep::TKNetController;

namespace {

// Fixture for the reply tests; every command it builds reports its callbacks to a
// nettest::ResultSink, and the checks read the counts, codes and messages recorded there.
class ReplyTest : public nettest::NetTest {
 protected:
  // Creates a command with the given name and attaches the sink to it, so the test can read how
  // many times, and with what result, its success and fail callbacks ran.
  TKNetCommand* command(const char* name, nettest::ResultSink* sink) {
    TKNetCommand* c = TKNetCommand::create();
    c->setCommand(name);
    sink->attach(c);
    return c;
  }
};

// Each case is one parsed reply fed to a single plain command, with the expected number of success
// and fail callbacks and, for failures, the code and message. Cases to note: two success items
// still give one success callback; "neither" (no response, no top-level code) fails with -1 and
// "Server Error"; an empty response array runs no callback and shows no popup; a boolean status
// counts as a failure with code 0 and empty message.
TEST_F(ReplyTest, ReplyTableForAPlainCommand) {
  struct Case {
    const char* name;
    const char* reply;
    int successes;
    int failures;
    int code;
    const char* message;
  } cases[] = {
      {"success", R"({"response":[{"status":1,"data":{"x":"1"}}]})", 1, 0, 0, ""},
      {"two successes run once",
       R"({"response":[{"status":1,"data":{}},{"status":"1","data":{}}]})", 1, 0, 0, ""},
      {"failure item", R"({"response":[{"status":0,"errorCode":7,"errorMsg":"no seeds"}]})", 0, 1,
       7, "no seeds"},
      {"failure then success",
       R"({"response":[{"status":0,"errorCode":3},{"status":1,"data":{}}]})", 1, 1, 3, ""},
      {"top-level code", R"({"errorCode":"31","errorMsg":"server stopped"})", 0, 1, 31,
       "server stopped"},
      {"neither", R"({"metadata":{"server_time":5}})", 0, 1, -1, "Server Error"},
      {"empty response", R"({"response":[]})", 0, 0, 0, ""},
      {"status true is a failure", R"({"response":[{"status":true,"data":{}}]})", 0, 1, 0, ""},
  };
  // The popup manager is reset per case, so the popup check at the end sees only the dialog this
  // case's reply raised.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gamekit::resetPopupManager();
    nettest::ResultSink* sink = nettest::ResultSink::create();
    TKNetCommand* cmd = command("X", sink);
    // Any parsed reply here makes doHandleRecieve return true, even one that only fails; only a
    // null reply returns false.
    EXPECT_TRUE(cmd->doHandleRecieve(TKJsonReply::parse(c.reply)));
    EXPECT_EQ(sink->successes(), c.successes);
    EXPECT_EQ(sink->failures(), c.failures);
    // Only fail calls are checked against code and message. In "failure then success" the fail
    // call carries code 3 and an empty message, since that item has no errorMsg.
    for (const auto& call : sink->calls) {
      if (!call.success) {
        EXPECT_EQ(call.code, c.code);
        EXPECT_EQ(call.message, c.message);
      }
    }
    // A failure brings the server-error dialog up.
    EXPECT_EQ(gamekit::currentPopup(),
              c.failures > 0 ? static_cast<TillKeep::TKPopup*>(TillKeep::TKConfirmLayer::shared())
                             : nullptr);
  }
  // A null reply is refused outright on a fresh command with no callbacks attached.
  EXPECT_FALSE(TKNetCommand::create()->doHandleRecieve(nullptr));
}

// A success item's callback gets the whole item as data, with its updateAchievement and
// shopItemLimit keys, while the result's getResultData() is only the item's "data" object.
TEST_F(ReplyTest, SuccessCarriesDataAndAchievementsAndASuccessWithoutDataStillAnswers) {
  nettest::ResultSink* sink = nettest::ResultSink::create();
  TKNetCommand* cmd = command("X", sink);
  cmd->doHandleRecieve(TKJsonReply::parse(
      R"({"response":[{"status":1,"data":{"a":[1,2]},"updateAchievement":{"40031":"2"},)"
      R"("shopItemLimit":{"100003":"5"}}]})"));
  ASSERT_EQ(sink->successes(), 1);
  CCDictionary* result = sink->calls[0].data;
  ASSERT_NE(result, nullptr);
  CCDictionary* data = sink->calls[0].result->getResultData();
  ASSERT_NE(data, nullptr);
  // The JSON array under "a" comes back as a dictionary keyed by index, so key "1" gives the
  // second element, 2.
  EXPECT_STREQ(dynamic_cast<CCDictionary*>(data->objectForKey("a"))->valueForKey("1")->getCString(),
               "2");
  EXPECT_NE(result->objectForKey("updateAchievement"), nullptr);
  // The session receives the item's shop limits after the callback.
  EXPECT_NE(result->objectForKey("shopItemLimit"), nullptr);

  // A success item with no "data" still gives the callback a non-null, empty result dictionary
  // (count 0).
  nettest::ResultSink* bare = nettest::ResultSink::create();
  command("Y", bare)->doHandleRecieve(TKJsonReply::parse(R"({"response":[{"status":1}]})"));
  ASSERT_EQ(bare->successes(), 1);
  ASSERT_NE(bare->calls[0].result->getResultData(), nullptr);
  EXPECT_EQ(bare->calls[0].result->getResultData()->count(), 0u);
}

// A command that undoes its own refusal: a failure item of its reply runs
// its fail callback (the undo) with no popup and without dropping the
// queued commands. An unmarked command, and a reply that answers no command
// (a top-level error), still show the popup that leads to the reload.
TEST_F(ReplyTest, ACommandThatUndoesItsRefusalIsRefusedWithoutThePopup) {
  // A failure inside the response array answers the command, while the top-level error in the
  // envelope reply answers no command.
  const char* refused = R"({"response":[{"status":0,"errorCode":9427,"errorMsg":"taken"}]})";
  const char* envelope = R"({"errorCode":9003,"errorMsg":"bad envelope"})";
  struct Case {
    const char* name;
    bool undoes;
    const char* reply;
    bool popup;
  } cases[] = {
      {"refused, undoes itself", true, refused, false},
      {"refused, plain command", false, refused, true},
      {"envelope error, undoes itself", true, envelope, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    // The clear-send-queue flag is reset per case so the check below sees only what this reply
    // set; in every case the flag is set exactly when the popup shows.
    TKNetController::shared()->setClearSendQueue(false);
    nettest::ResultSink* sink = nettest::ResultSink::create();
    TKNetCommand* cmd = command("building/Move", sink);
    cmd->setUndoesRefusal(c.undoes);
    cmd->doHandleRecieve(TKJsonReply::parse(c.reply));
    EXPECT_EQ(sink->failures(), 1);
    EXPECT_EQ(sink->successes(), 0);
    EXPECT_EQ(TKNetController::shared()->getClearSendQueue(), c.popup);
    EXPECT_EQ(gamekit::currentPopup() != nullptr, c.popup);
    // With the popup the confirm layer is typed "SERVER_ERROR"; without it the type stays empty.
    EXPECT_EQ(gamekit::confirmState().type, c.popup ? "SERVER_ERROR" : "");
  }
  // Global popup, confirm and queue state is reset again so the batch part starts clean.
  gamekit::resetPopupManager();
  gamekit::resetConfirmLayer();
  TKNetController::shared()->setClearSendQueue(false);

  // In a batch, the refused member is undone and the other one answered.
  nettest::ResultSink* first = nettest::ResultSink::create();
  nettest::ResultSink* second = nettest::ResultSink::create();
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  TKNetCommand* a = command("building/Move", first);
  TKNetCommand* b = command("building/Rotate", second);
  a->setUndoesRefusal(true);
  b->setUndoesRefusal(true);
  batch->addCommand(a);
  batch->addCommand(b);
  // Items are matched to members by position: the refused item goes to a (its undo), the success
  // item to b, and no popup or queue clearing follows.
  batch->doHandleRecieve(TKJsonReply::parse(
      R"({"response":[{"status":0,"errorCode":9427,"errorMsg":"taken"},{"status":1,"data":{}}]})"));
  EXPECT_EQ(first->failures(), 1);
  EXPECT_EQ(second->successes(), 1);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_FALSE(TKNetController::shared()->getClearSendQueue());
}

// Codes -1 and -2 map to server_error3, -3 and -4 to server_error2, and any other code to
// server_error. LoginNew never shows the popup, and LoadGame skips it only while the first loading
// runs. The send queue is marked for clearing in every case, popup or not.
TEST_F(ReplyTest, PopupTextByCodeAndTheExemptCommands) {
  struct Case {
    const char* command;
    bool firstLoading;
    int code;
    const char* key;  // null: no popup
  } cases[] = {
      {"X", false, -1, "server_error3"}, {"X", false, -2, "server_error3"},
      {"X", false, -3, "server_error2"}, {"X", false, -4, "server_error2"},
      {"X", false, 7, "server_error"},   {"LoginNew", false, 7, nullptr},
      {"LoadGame", true, 7, nullptr},    {"LoadGame", false, 7, "server_error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.code));
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    TillKeep::TKGameController::shared()->setIsFirstLoading(c.firstLoading);
    TKNetController::shared()->setClearSendQueue(false);
    nettest::ResultSink* sink = nettest::ResultSink::create();
    TKNetCommand* cmd = command(c.command, sink);
    // callFail is driven directly with a bare result, skipping reply parsing, so only the code
    // decides the popup text.
    cmd->callFail(TillKeep::TKNetResult::create(c.code, nullptr));
    EXPECT_EQ(sink->failures(), 1);
    EXPECT_TRUE(TKNetController::shared()->getClearSendQueue());
    if (!c.key) {
      EXPECT_EQ(gamekit::currentPopup(), nullptr);
      continue;
    }
    ASSERT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
    EXPECT_TRUE(TillKeep::TKConfirmLayer::shared()->isModal());
    EXPECT_EQ(gamekit::confirmState().info, c.key);  // a missing text shows its key
    EXPECT_EQ(gamekit::confirmState().type, "SERVER_ERROR");
    EXPECT_EQ(gamekit::confirmState().okText, "ok");
    EXPECT_EQ(gamekit::reloginCount(), 0);
    // Pressing OK on the server-error dialog starts exactly one relogin (count 0 to 1).
    EXPECT_TRUE(gamekit::pressConfirmOk());
    EXPECT_EQ(gamekit::reloginCount(), 1);
    gamekit::resetGameController();
  }
  // The fail callback runs once only.
  nettest::ResultSink* sink = nettest::ResultSink::create();
  TKNetCommand* cmd = command("X", sink);
  // A second callFail with another code does not run the fail callback again.
  cmd->callFail(TillKeep::TKNetResult::create(1, nullptr));
  cmd->callFail(TillKeep::TKNetResult::create(2, nullptr));
  EXPECT_EQ(sink->failures(), 1);
}

// A resend is wanted only when the caller allows it, the command can resend, and its send count is
// within the maximum. With the maximum of 5, counts 1 and 5 pass and 6 fails; either flag false
// gives false whatever the count.
TEST_F(ReplyTest, ResendRule) {
  struct Case {
    bool allowed;
    bool canResend;
    int sendCount;
    bool expected;
  } cases[] = {
      {true, true, 1, true},   {true, true, 5, true},   {true, true, 6, false},
      {false, true, 1, false}, {true, false, 1, false}, {false, false, 0, false},
  };
  for (const Case& c : cases) {
    TKNetCommand* cmd = TKNetCommand::create();
    // The game's settings list: five resends.
    EXPECT_EQ(cmd->getMaxResendCount(), 5);
    cmd->setCanResend(c.canResend);
    cmd->setSendCount(c.sendCount);
    EXPECT_EQ(cmd->isNeedResend(c.allowed), c.expected) << c.allowed << c.canResend << c.sendCount;
  }
}

// Adding a batch to a batch takes over its members, so the outer batch holds 3 commands and its
// name joins them with commas ("A,B,C"); an empty batch gives "", and a null command is rejected.
TEST_F(ReplyTest, BatchMembersAndReplies) {
  nettest::ResultSink* sink = nettest::ResultSink::create();
  TKNetCommandBatch* inner = TKNetCommandBatch::create();
  inner->addCommand(command("A", sink));
  inner->addCommand(command("B", sink));
  inner->addCommand(command("C", sink));
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  EXPECT_FALSE(batch->addCommand(static_cast<TKNetCommand*>(nullptr)));
  EXPECT_TRUE(batch->addCommand(inner));
  EXPECT_EQ(batch->getCommandCount(), 3u);
  EXPECT_EQ(batch->getCommand(), "A,B,C");
  EXPECT_EQ(TKNetCommandBatch::create()->getCommand(), "");
  EXPECT_TRUE(batch->isBatchCommand());

  // Two items for three members answer the first two only.
  batch->doHandleRecieve(TKJsonReply::parse(
      R"({"response":[{"status":1,"data":{}},{"status":0,"errorCode":5},{"status":1,"data":{}},)"
      R"({"status":1,"data":{}}]})"));
  // (four items: the fourth has no member and is ignored)
  EXPECT_EQ(sink->successes(), 2);
  // Items map by position: A succeeds, B fails with code 5 and C succeeds, giving two successes
  // and one failure.
  EXPECT_EQ(sink->failures(), 1);

  // With only two items for three members, C gets no callback at all: two successes and no
  // failure.
  nettest::ResultSink* two = nettest::ResultSink::create();
  TKNetCommandBatch* b2 = TKNetCommandBatch::create();
  for (const char* n : {"A", "B", "C"}) b2->addCommand(command(n, two));
  b2->doHandleRecieve(
      TKJsonReply::parse(R"({"response":[{"status":1,"data":{}},{"status":1,"data":{}}]})"));
  EXPECT_EQ(two->successes(), 2);
  EXPECT_EQ(two->failures(), 0);
}

// A top-level error fails every member with one shared result object; the string code "12" reads
// as 12.
TEST_F(ReplyTest, BatchTopLevelErrorFailsEveryMemberWithTheSameResult) {
  nettest::ResultSink* sink = nettest::ResultSink::create();
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  for (const char* n : {"A", "B"}) batch->addCommand(command(n, sink));
  batch->doHandleRecieve(TKJsonReply::parse(R"({"errorCode":"12","errorMsg":"busy"})"));
  ASSERT_EQ(sink->failures(), 2);
  EXPECT_EQ(sink->calls[0].result, sink->calls[1].result);
  EXPECT_EQ(sink->calls[0].code, 12);

  nettest::ResultSink* none = nettest::ResultSink::create();
  TKNetCommandBatch* b2 = TKNetCommandBatch::create();
  for (const char* n : {"A", "B"}) b2->addCommand(command(n, none));
  // An empty reply object fails each member with -1 and "Server Error", the same fallback a plain
  // command gets.
  b2->doHandleRecieve(TKJsonReply::parse(R"({})"));
  ASSERT_EQ(none->failures(), 2);
  EXPECT_EQ(none->calls[1].code, -1);
  EXPECT_EQ(none->calls[1].message, "Server Error");
}

// With the limit at 5, four members leave the batch open and the fifth makes it full.
TEST_F(ReplyTest, BatchFullAtTheLimit) {
  TillKeep::TKGlobalData::shared()->maxBatchCommands = 5;
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  for (int i = 0; i < 4; ++i) batch->addCommand(TKNetCommand::create());
  EXPECT_FALSE(batch->isBatchFull());
  batch->addCommand(TKNetCommand::create());
  EXPECT_TRUE(batch->isBatchFull());
}

// With the device clock at 10000, the difference is device time minus server time: 10000 - 9000 =
// 1000, then 10000 - 9500 = 500. The third reply's server time is ignored and a max_batch_size of
// 0 leaves the limit at 3. After the foreground flag is set, 10000 - 9990 = 10 is taken and the
// flag is cleared.
TEST_F(ReplyTest, MetadataSetsTheClockDifferenceOnTheFirstTwoRepliesAndAfterForeground) {
  gamekit::ScopedDeviceTime clock(10000);
  // Builds a reply with an empty response array and only the given server time and batch size in
  // its metadata.
  auto reply = [](int serverTime, int batchSize) {
    return TKJsonReply::parse(
        "{\"response\":[],\"metadata\":{\"server_time\":" + std::to_string(serverTime) +
        ",\"max_batch_size\":" + std::to_string(batchSize) + "}}");
  };
  TillKeep::TKGlobalDefine* define = TillKeep::TKGlobalDefine::shared();
  TKNetCommand::create()->doHandleRecieve(reply(9000, 0));
  EXPECT_EQ(define->getDeltaTime(), 1000);
  TKNetCommand::create()->doHandleRecieve(reply(9500, 3));
  EXPECT_EQ(define->getDeltaTime(), 500);
  EXPECT_EQ(TillKeep::TKGlobalData::shared()->maxBatchCommands, 3);
  TKNetCommand::create()->doHandleRecieve(reply(1, 0));
  EXPECT_EQ(define->getDeltaTime(), 500);  // kept until the next foreground
  EXPECT_EQ(TillKeep::TKGlobalData::shared()->maxBatchCommands, 3);
  TillKeep::TKGameController::shared()->setIsInForeGround(true);
  TKNetCommand::create()->doHandleRecieve(reply(9990, 0));
  EXPECT_EQ(define->getDeltaTime(), 10);
  EXPECT_FALSE(TillKeep::TKGameController::shared()->getIsInForeGround());
}

// Metadata without server_time leaves the difference at 0 and the first-reply state in place, so
// the next reply's server time (10000 - 9000 = 1000) is still taken.
TEST_F(ReplyTest, MetadataWithoutAServerTimeLeavesTheFlagForTheNextReply) {
  gamekit::ScopedDeviceTime clock(10000);
  TillKeep::TKGlobalDefine* define = TillKeep::TKGlobalDefine::shared();
  TKNetCommand::create()->doHandleRecieve(
      TKJsonReply::parse(R"({"response":[],"metadata":{"max_batch_size":4}})"));
  EXPECT_EQ(define->getDeltaTime(), 0);
  EXPECT_TRUE(TillKeep::TKGameController::shared()->isFirstReply());
  TKNetCommand::create()->doHandleRecieve(
      TKJsonReply::parse(R"({"response":[],"metadata":{"server_time":9000}})"));
  EXPECT_EQ(define->getDeltaTime(), 1000);
}

// Records the clock difference each success callback sees.
class DeltaProbe : public engine2d::CCObject {
 public:
  // Stores the clock difference at the moment the success callback runs, giving the order of
  // callback and metadata handling.
  void onSuccess(engine2d::CCObject*) {
    seen.push_back(TillKeep::TKGlobalDefine::shared()->getDeltaTime());
  }
  // Makes this probe the success callback target of the command, so every member it is attached to
  // appends to the same list.
  void attach(TKNetCommand* command) {
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(this, callfuncO_selector(DeltaProbe::onSuccess), nullptr));
  }
  std::vector<long long> seen;
};

// The same text, two success items plus a server time of 9000, goes first to a plain command and
// then to a two-member batch.
TEST_F(ReplyTest, APlainCommandTakesMetadataBeforeItsItemAndABatchAfterItsItems) {
  gamekit::ScopedDeviceTime clock(10000);
  const std::string text =
      R"({"response":[{"status":1,"data":{}},{"status":1,"data":{}}],)"
      R"("metadata":{"server_time":9000}})";
  DeltaProbe* probe = new DeltaProbe();  // the callbacks retain it
  probe->autorelease();
  TKNetCommand* plain = TKNetCommand::create();
  probe->attach(plain);
  plain->doHandleRecieve(TKJsonReply::parse(text));
  // The plain command's single callback already sees 1000, so its metadata was taken before its
  // item.
  EXPECT_EQ(probe->seen, (std::vector<long long>{1000}));

  gamekit::resetGameController();  // the first reply again
  // Starting again from 0 makes the batch result tell: both members see 0, and only after all
  // items does the difference become 1000.
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
  probe->seen.clear();
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  for (int i = 0; i < 2; ++i) {
    TKNetCommand* member = TKNetCommand::create();
    probe->attach(member);
    batch->addCommand(member);
  }
  batch->doHandleRecieve(TKJsonReply::parse(text));
  EXPECT_EQ(probe->seen, (std::vector<long long>{0, 0}));
  EXPECT_EQ(TillKeep::TKGlobalDefine::shared()->getDeltaTime(), 1000);
}

}  // namespace
