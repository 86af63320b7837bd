// The message-board manager against the local game server: the 60-second
// poll and its count, fetching a board, sending to a friend's board as the
// friend then reads it, private messages, deleting from the own board only,
// and refused sends and deletes taken back from the list.
#include <gtest/gtest.h>

#include <string>

#include "Util/CommUtil.h"
#include "game/msgs/MsgTestEnv.h"

namespace {

using namespace engine2d;
using msgtest::PostCounter;

class MsgManager : public msgtest::MsgTest {
 protected:
  // One poll interval on the engine's scheduler, then the poll's reply.
  void pollOnce(PostCounter& posted, int expectedPosts) {
    CCDirector::sharedDirector()->getScheduler()->update(60.0f);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return posted.count == expectedPosts; }));
  }
  // The friend leaves `count` messages on the owner's board.
  void friendWrites(int count, const std::string& prefix = "from Fern ") {
    as(kFriend, [&] {
      for (int i = 0; i < count; ++i) {
        msgs()->sendMsg(prefix + std::to_string(i), false, ownerId, false);
      }
    });
  }
};

TEST_F(MsgManager, PollCountsNewMessagesOfOthersAndMovesTheStartTime) {
  TillKeep::TKStaticData* settings = TillKeep::TKStaticData::shared();
  friendWrites(2);
  settings->setNewMsgStartTime(TillKeep::CommUtil::getCurrentTime() - 100);
  PostCounter posted("MNewMsg");
  const int asked = commandsSeen("user/Message");
  msgs()->start();
  EXPECT_TRUE(msgs()->isPolling());
  // Nothing before a whole interval.
  CCDirector::sharedDirector()->getScheduler()->update(30.0f);
  pump.step(5, 0.1);
  EXPECT_EQ(commandsSeen("user/Message"), asked);

  CCDirector::sharedDirector()->getScheduler()->update(30.0f);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return posted.count == 1; }));
  EXPECT_EQ(msgs()->getNewMsgCnt(), 2);
  const std::string body = lastBodyWith("getNew");
  EXPECT_NE(body.find("\"gameuid\":" + std::to_string(ownerId)), std::string::npos) << body;
  EXPECT_NE(body.find("\"starttime\""), std::string::npos) << body;
  const int stamped = settings->getNewMsgStartTime();
  EXPECT_GE(stamped, TillKeep::CommUtil::getCurrentTime() - 2);

  // Nothing newer: the count stays and is announced again.
  pollOnce(posted, 2);
  EXPECT_EQ(msgs()->getNewMsgCnt(), 2);
  EXPECT_NE(lastBodyWith("getNew").find("\"starttime\":" + std::to_string(stamped)),
            std::string::npos);

  msgs()->stop();
  EXPECT_FALSE(msgs()->isPolling());
  EXPECT_EQ(msgs()->getNewMsgCnt(), 0);
  CCDirector::sharedDirector()->getScheduler()->update(120.0f);
  pump.step(5, 0.1);
  EXPECT_EQ(posted.count, 2);
}

TEST_F(MsgManager, AMessageOnAFriendsBoardIsReadByTheFriend) {
  // Written on the friend's board: in the own list at once, without an id.
  msgs()->sendMsg("hello <b>%s</b> Fern", false, friendId, false);
  ASSERT_EQ(board()->count(), 1u);
  EXPECT_EQ(field(record(0), "id"), "-1");
  EXPECT_EQ(field(record(0), "m"), "hello <b>%s</b> Fern");
  ASSERT_TRUE(settled());
  // The reply's id replaces the placeholder.
  EXPECT_GT(std::stoi(field(record(0), "id")), 0);
  const std::string sent = lastBodyWith("\"send\"");
  EXPECT_NE(sent.find("\"gameuid\":" + std::to_string(friendId)), std::string::npos) << sent;
  EXPECT_NE(sent.find("\"private\":0"), std::string::npos) << sent;

  as(kFriend, [&] {
    fetch(friendId);
    ASSERT_EQ(board()->count(), 1u);
    EXPECT_EQ(field(record(0), "m"), "hello <b>%s</b> Fern");
    EXPECT_EQ(field(record(0), "g"), std::to_string(ownerId));
    EXPECT_NE(session()->getAlbumPlayer(ownerId), nullptr);
  });
}

TEST_F(MsgManager, APrivateMessageIsReadByTheTwoOnly) {
  msgs()->sendMsg("for Fern only", true, friendId, false);
  EXPECT_EQ(field(record(0), "p"), "1");
  ASSERT_TRUE(settled());
  const int third = server.makeFriend(friendId, "dev:msg-third", "Thea");
  ASSERT_GT(third, 0);
  as(kFriend, [&] {
    fetch(friendId);
    EXPECT_EQ(field(record(0), "m"), "for Fern only");
  });
  as("dev:msg-third", [&] {
    fetch(friendId);
    ASSERT_EQ(board()->count(), 1u);
    EXPECT_EQ(field(record(0), "p"), "1");
    EXPECT_EQ(field(record(0), "m"), "");
    EXPECT_EQ(field(record(0), "g"), "");
  });
}

TEST_F(MsgManager, FetchReplacesTheListAndAnnouncesEvenAnEmptyBoard) {
  friendWrites(2);
  session()->addPlayerMessage("stale", false);
  fetch(ownerId);
  ASSERT_EQ(board()->count(), 2u);
  EXPECT_EQ(field(record(0), "m"), "from Fern 0");
  EXPECT_EQ(field(record(1), "m"), "from Fern 1");
  EXPECT_EQ(field(record(1), "u"), "Fern");

  fetch(friendId);  // the friend's board is empty
  EXPECT_EQ(board()->count(), 0u);
}

TEST_F(MsgManager, TheOwnerDeletesFromTheOwnBoard) {
  friendWrites(2);
  fetch(ownerId);
  ASSERT_EQ(board()->count(), 2u);
  const int first = std::stoi(field(record(0), "id"));
  msgs()->delMsg(first);
  // Gone at once.
  ASSERT_EQ(board()->count(), 1u);
  EXPECT_EQ(field(record(0), "m"), "from Fern 1");
  ASSERT_TRUE(settled());
  const std::string del = lastBodyWith("\"del\"");
  EXPECT_NE(del.find("\"id\":" + std::to_string(first)), std::string::npos) << del;
  fetch(ownerId);
  ASSERT_EQ(board()->count(), 1u);
  EXPECT_EQ(field(record(0), "m"), "from Fern 1");

  // An id the list does not have: still asked; the list stays.
  msgs()->delMsg(999999);
  EXPECT_EQ(board()->count(), 1u);
}

TEST_F(MsgManager, ARefusedDeleteIsPutBackInItsPlace) {
  // Visiting the friend: the owner's own messages there are not the owner's
  // to delete.
  msgs()->sendMsg("one", false, friendId, false);
  msgs()->sendMsg("two", false, friendId, false);
  ASSERT_TRUE(settled());
  TillKeep::TKPlayer* fern = TillKeep::TKPlayer::create();
  fern->gameuid = friendId;
  gamekit::ScopedNeighbor visit(fern);
  fetch(friendId);
  ASSERT_EQ(board()->count(), 2u);
  const int id = std::stoi(field(record(0), "id"));
  msgs()->delMsg(id);
  EXPECT_EQ(board()->count(), 1u);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("\"del\"").find("\"gameuid\":" + std::to_string(friendId)),
            std::string::npos);
  ASSERT_EQ(board()->count(), 2u);
  EXPECT_EQ(field(record(0), "id"), std::to_string(id));
  EXPECT_EQ(field(record(1), "m"), "two");
}

TEST_F(MsgManager, ARefusedSendIsTakenOffTheList) {
  const int stranger = server.makeFriendPlayer(friendId, "Stan");  // Fern's friend, not ours
  ASSERT_GT(stranger, 0);
  struct Case {
    const char* name;
    int board;
    std::string text;
  };
  const Case cases[] = {
      {"a stranger's board", stranger, "hi"},
      {"81 characters", friendId, std::string(81, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session()->clearMsg();
    session()->addPlayerMessage("kept", false);
    msgs()->sendMsg(c.text, false, c.board, false);
    EXPECT_EQ(board()->count(), 2u);
    ASSERT_TRUE(settled());
    ASSERT_EQ(board()->count(), 1u);
    EXPECT_EQ(field(record(0), "m"), "kept");
    gamekit::resetPopupManager();
  }
}

TEST_F(MsgManager, SendingFromTheBoardOpensItsTabOnTheServersList) {
  msgs()->sendMsg("on my board", false, ownerId, true);
  ASSERT_EQ(board()->count(), 1u);
  EXPECT_EQ(field(record(0), "id"), "-1");
  // The profile dialog comes up on its board tab and fetches the board.
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKSettingLayer::shared());
  EXPECT_EQ(settingTab(), 3);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return board()->count() == 1 && field(record(0), "id") != "-1";
  }));
  EXPECT_EQ(field(record(0), "m"), "on my board");
  EXPECT_EQ(field(record(0), "g"), std::to_string(ownerId));
}

}  // namespace
