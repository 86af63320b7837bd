// The merchant board against the local game server: the rows drawn from the
// server's tasks, a reached task completed once and paid by the server, the
// completion view's credit and its undoing when the server refuses, the
// speed-up's price and refusal, the round reward, and the sun exchange with
// its price check, buff and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "MerchantEnv.h"
#include "gamekit/GameEnv.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKMissionDefault.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/ActivityKit.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKMerchantsUI;

constexpr int kSun = TKMerchantsUI::kSunItem;

std::string field(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dict->valueForKey(key)->getCString() : "";
}

class MerchantBoard : public merchanttest::MerchantEnv {
 protected:
  void SetUp() override {
    MerchantEnv::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetTKGlobalActivityController();
    fetchBoard();
  }
  void TearDown() override {
    gamekit::resetTKGlobalActivityController();
    MerchantEnv::TearDown();
    if (TKMerchantsUI::exists()) TKMerchantsUI::shared()->purgePopup();
  }

  // "getUserActivityData" into the session, as the game load does.
  void fetchBoard() {
    TillKeep::TKNetCommand* cmd = TillKeep::TKNetCommand::create();
    cmd->setCommand("DailyMission");
    cmd->add("action", "getUserActivityData");
    cmd->setSuccessCallback(CCCallFuncO::create(
        session(), callfuncO_selector(TillKeep::TKGameSession::merchantsCallBack), nullptr));
    cmd->doSend();
    ASSERT_TRUE(settled());
    ASSERT_EQ(session()->merchantTaskList->count(), 3u);
  }

  TKMerchantsUI* open(int type = 0) {
    TKMerchantsUI* board = TKMerchantsUI::shared();
    board->setType(type);
    TillKeep::TKPopupManager::shared()->showPopup(board, true, nullptr, nullptr, true);
    EXPECT_EQ(gamekit::currentPopup(), board);
    return board;
  }
  CCDictionary* task(int i) {
    return static_cast<CCDictionary*>(session()->merchantTaskList->objectAtIndex(i));
  }
  TillKeep::TKMissionDefault* mission(int i) {
    return dynamic_cast<TillKeep::TKMissionDefault*>(
        TillKeep::TKDatabaseDefault::shared()->objectForKey(field(task(i), "missionid")));
  }
  int target(int i) { return TillKeep::CommUtil::toInt(mission(i)->complete); }
  int reward(int i) { return TillKeep::CommUtil::toInt(field(task(i), "rewardCount")); }
  int suns() { return session()->getItemCountInPackageById(kSun); }
  void setSuns(int count) { session()->updatePackageItemCountById(kSun, count - suns()); }
  static std::string label(CCNode* node) {
    auto* text = dynamic_cast<CCLabelTTF*>(node);
    return text != nullptr ? text->getString() : "<none>";
  }
  static bool shown(CCNode* node) { return node != nullptr && node->isVisible(); }
  static CCControlButton* button(CCNode* node) { return dynamic_cast<CCControlButton*>(node); }
  std::string raw(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  std::string lastMessage() {
    TillKeep::TKShowScrollingText* shownText = TillKeep::TKShowScrollingText::getCurrent();
    return shownText != nullptr && shownText->getLabel() != nullptr
               ? shownText->getLabel()->getString()
               : "";
  }
  /// Task i's count reaches its target and the board, drawing, completes it.
  void reach(TKMerchantsUI* board, int i) {
    task(i)->setObject(CCString::create(mission(i)->complete), "detailCount");
    board->onTaskInformation();
  }
  /// A task whose completion opens the board at once (not the lottery's).
  int openingTask() {
    for (int i = 0; i < 3; ++i) {
      if (field(task(i), "missionid") != "800002") return i;
    }
    return -1;
  }
};

TEST_F(MerchantBoard, TheRowsShowTheServersTasks) {
  TKMerchantsUI* board = open();
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  for (int i = 0; i < 3; ++i) {
    TillKeep::TKMissionDefault* row = mission(i);
    ASSERT_NE(row, nullptr);
    std::string sentence;
    if (TillKeep::TKDBBaseDefault* goods =
            TillKeep::TKDatabaseDefault::shared()->objectForKey(row->condition)) {
      sentence = loc->getTextEx(row->name.c_str(), row->complete.c_str(),
                                loc->getRawText(goods->name.c_str()));
    } else {
      sentence = loc->getTextEx(row->name.c_str(), row->complete.c_str());
    }
    EXPECT_EQ(sentence.find('{'), std::string::npos) << row->id;
    EXPECT_EQ(label(board->rowMember("taskText", i)), sentence) << row->id;
    EXPECT_EQ(label(board->rowMember("numText", i)), "0/" + row->complete);
    EXPECT_EQ(label(board->rowMember("buff", i)), raw("x") + field(task(i), "rewardCount"));
    EXPECT_TRUE(shown(board->rowMember("trashbtn", i)));
    EXPECT_FALSE(shown(board->rowMember("right", i)));
    EXPECT_FALSE(shown(board->rowMember("jiasuLayer", i)));
  }
  EXPECT_EQ(label(board->member("buffAllNum")), std::to_string(merchanttest::kSeedSuns));
  EXPECT_FALSE(shown(board->member("receiveBtn")));
  // The title shows the tips in a random order of all four; the merchant
  // moves on to the next.
  EXPECT_TRUE(board->isTipsActive());
  std::vector<int> order;
  for (int p = 0; p < 4; ++p) order.push_back(board->getTipAt(p));
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  const std::string tip = "tasktip" + std::to_string(board->getTipAt(1) + 1);
  board->onManTipClick(nullptr, 0);
  EXPECT_EQ(label(board->member("titleText")), raw(tip.c_str()));
}

TEST_F(MerchantBoard, AReachedTaskIsCompletedOnceAndTheServerPaysIt) {
  TKMerchantsUI* board = open();
  const int sent = commandsSeen("DailyMission");
  // A count past the target is left to the session's check.
  task(1)->setObject(CCString::create(std::to_string(target(1) + 1)), "detailCount");
  board->onTaskInformation();
  EXPECT_EQ(field(task(1), "iscomplete"), "0");
  EXPECT_TRUE(shown(board->rowMember("trashbtn", 1)));

  reach(board, 0);
  EXPECT_EQ(field(task(0), "iscomplete"), "1");
  EXPECT_TRUE(shown(board->rowMember("right", 0)));
  EXPECT_FALSE(shown(board->rowMember("trashbtn", 0)));
  const std::string full = mission(0)->complete + "/" + mission(0)->complete;
  EXPECT_EQ(label(board->rowMember("numText", 0)), full);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("DailyMission"), sent + 1);
  EXPECT_NE(lastBodyWith("completeDailyMissionByNode").find("\"dataid\":11"), std::string::npos);
  // The server paid the task's suns; the board shows its figure.
  EXPECT_EQ(suns(), merchanttest::kSeedSuns + reward(0));
  EXPECT_EQ(label(board->member("buffAllNum")), std::to_string(suns()));
  // Drawing again sends nothing more.
  board->onTaskInformation();
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("DailyMission"), sent + 1);
}

TEST_F(MerchantBoard, TheCompletionViewCreditsAtOnceAndARefusalTakesItBack) {
  const int i = openingTask();
  ASSERT_GE(i, 0);
  const std::string id = field(task(i), "missionid");
  const int exp = player()->exp;
  const int count = reward(i);
  // The session completes the task and opens the board in completion mode.
  session()->doTaskMerchantsUI(id, target(i), "0");
  TKMerchantsUI* board = TKMerchantsUI::shared();
  ASSERT_EQ(gamekit::currentPopup(), board);
  EXPECT_TRUE(shown(board->member("compleLayer")));
  EXPECT_FALSE(shown(board->member("taskLayer")));
  EXPECT_EQ(label(board->member("experienceLb")), "x10");
  EXPECT_EQ(label(board->member("soonLb")), raw("x") + std::to_string(count));
  EXPECT_EQ(board->getType(), 0);
  // Credited before the answer ...
  EXPECT_EQ(suns(), merchanttest::kSeedSuns + count);
  EXPECT_EQ(player()->exp, exp + 10);
  ASSERT_TRUE(settled());
  // ... and the server agrees.
  EXPECT_EQ(suns(), merchanttest::kSeedSuns + count);
  EXPECT_EQ(player()->exp, exp + 10);
  EXPECT_EQ(field(task(i), "iscomplete"), "1");
  board->onOkClick(nullptr, 0);
  EXPECT_TRUE(shown(board->member("taskLayer")));
  EXPECT_FALSE(shown(board->member("compleLayer")));

  // Another device completed it already: this screen's credit is refused
  // and taken back exactly.
  gamekit::resetPopupManager();
  task(i)->setObject(CCString::create("0"), "iscomplete");
  session()->doTaskMerchantsUI(id, target(i), "0");
  EXPECT_EQ(suns(), merchanttest::kSeedSuns + 2 * count);
  EXPECT_EQ(player()->exp, exp + 20);
  ASSERT_TRUE(settled());
  EXPECT_EQ(suns(), merchanttest::kSeedSuns + count);
  EXPECT_EQ(player()->exp, exp + 10);
  EXPECT_EQ(field(task(i), "iscomplete"), "0");
}

TEST_F(MerchantBoard, ASpeedUpCostsByTheWaitAndARefusalGivesTheCashBack) {
  struct Case {
    int remaining, cost;
  } cases[] = {{1, 1}, {2400, 1}, {2401, 3}, {3600, 3}};
  for (const Case& c : cases) EXPECT_EQ(TKMerchantsUI::speedUpCost(c.remaining), c.cost) << c.remaining;

  TKMerchantsUI* board = open();
  // Giving task 0 up: the server puts another one in its place, waiting an
  // hour.
  board->onTrashClick(board->rowMember("trashbtn", 0), 0);
  EXPECT_FALSE(button(board->rowMember("trashbtn", 0))->isEnabled());
  ASSERT_TRUE(settled());
  EXPECT_TRUE(button(board->rowMember("trashbtn", 0))->isEnabled());
  ASSERT_NE(field(task(0), "refreshtime"), "0");
  EXPECT_TRUE(shown(board->rowMember("jiasuLayer", 0)));
  EXPECT_FALSE(shown(board->rowMember("taskText", 0)));
  EXPECT_EQ(label(board->rowMember("pointText", 0)), "3");

  // Too little cash on the screen: a message, nothing sent.
  const int sent = commandsSeen("DailyMission");
  player()->points = 2;
  board->onEnergyClick(board->rowMember("energybtn", 0), 0);
  EXPECT_EQ(lastMessage(), raw("moneyNotEnough"));
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("DailyMission"), sent);

  // The screen shows 20 cash, the server holds none: refused, given back.
  player()->points = 20;
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":0}"));
  board->onEnergyClick(board->rowMember("energybtn", 0), 0);
  EXPECT_EQ(player()->points, 17);
  EXPECT_FALSE(button(board->rowMember("energybtn", 0))->isEnabled());
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();  // the error message
  EXPECT_EQ(player()->points, 20);
  EXPECT_TRUE(button(board->rowMember("energybtn", 0))->isEnabled());
  EXPECT_NE(field(task(0), "refreshtime"), "0");

  // With the cash on the server too, the wait ends for 3.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":20}"));
  board = open();
  board->onEnergyClick(board->rowMember("energybtn", 0), 0);
  EXPECT_EQ(player()->points, 17);
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->points, 17);
  EXPECT_EQ(field(task(0), "refreshtime"), "0");
  EXPECT_FALSE(shown(board->rowMember("jiasuLayer", 0)));
  EXPECT_TRUE(shown(board->rowMember("trashbtn", 0)));
}

TEST_F(MerchantBoard, TheRoundRewardIsCreditedAtOnceAndARefusalUndoesTheClaim) {
  TKMerchantsUI* board = open();
  const int coins = player()->coin;
  // The screen believes the three tasks done; the server knows none.
  for (int i = 0; i < 3; ++i) task(i)->setObject(CCString::create("1"), "iscomplete");
  board->onProgressTimer();
  ASSERT_TRUE(shown(board->member("receiveBtn")));
  board->onReceiveClick(nullptr, 0);
  EXPECT_TRUE(shown(board->member("rewardLayer")));
  EXPECT_EQ(label(board->member("receivePointLb")), raw("x") + "300");
  board->onLastClick(nullptr, 0);
  EXPECT_EQ(player()->coin, coins + 300);
  EXPECT_EQ(session()->merchantIndex, 1);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();  // the error message
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(session()->merchantIndex, 0);
  EXPECT_EQ(session()->merchantFinishedCount, 0);

  // Done for real: each task completed on the server, then the claim.
  for (int i = 0; i < 3; ++i) task(i)->setObject(CCString::create("0"), "iscomplete");
  board = open();
  for (int i = 0; i < 3; ++i) reach(board, i);
  ASSERT_TRUE(settled());
  board->onProgressTimer();
  ASSERT_TRUE(shown(board->member("receiveBtn")));
  board->onReceiveClick(nullptr, 0);
  board->onLastClick(nullptr, 0);
  EXPECT_EQ(player()->coin, coins + 300);
  EXPECT_FALSE(shown(board->member("rewardLayer")));
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->coin, coins + 300);
  EXPECT_EQ(session()->merchantIndex, 1);
  EXPECT_EQ(session()->merchantFinishedCount, 1);
  // The second round's tasks are shown, open.
  EXPECT_EQ(field(task(0), "iscomplete"), "0");
  EXPECT_TRUE(shown(board->rowMember("trashbtn", 0)));
}

// The round reward by its kind, credited at the claim and taken back when the
// server refuses it (here: the server knows none of the tasks done): coins,
// visit energy, the package's point vouchers for the cash id, and nothing for
// any other id.
TEST_F(MerchantBoard, EachKindOfRoundRewardIsCreditedAtOnceAndTakenBackOnARefusal) {
  constexpr int kVoucher = 100024;
  const struct {
    const char* award;
    int coins, energy, vouchers;
  } cases[] = {
      {"100021:300", 300, 0, 0},
      {"100034:5", 0, 5, 0},
      {"100020:2", 0, 0, 2},
      {"100038:4", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.award);
    TKMerchantsUI* board = open();
    CCDictionary* round =
        static_cast<CCDictionary*>(session()->merchantList->objectAtIndex(session()->merchantIndex));
    round->setObject(CCString::create(c.award), "refreshtime");
    for (int i = 0; i < 3; ++i) task(i)->setObject(CCString::create("1"), "iscomplete");
    board->onProgressTimer();
    const int coins = player()->coin, cash = player()->points, energy = player()->visitEnergy;
    const int vouchers = session()->getItemCountInPackageById(kVoucher), sunsBefore = suns();
    board->onReceiveClick(nullptr, 0);
    board->onLastClick(nullptr, 0);
    EXPECT_EQ(player()->coin, coins + c.coins);
    EXPECT_EQ(player()->visitEnergy, energy + c.energy);
    EXPECT_EQ(session()->getItemCountInPackageById(kVoucher), vouchers + c.vouchers);
    EXPECT_EQ(player()->points, cash) << "the cash id never pays cash";
    EXPECT_EQ(suns(), sunsBefore);
    ASSERT_TRUE(settled());
    gamekit::resetPopupManager();  // the error message
    EXPECT_EQ(player()->coin, coins);
    EXPECT_EQ(player()->visitEnergy, energy);
    EXPECT_EQ(session()->getItemCountInPackageById(kVoucher), vouchers);
    EXPECT_EQ(field(round, "finishtimes"), "0");
    for (int i = 0; i < 3; ++i) task(i)->setObject(CCString::create("0"), "iscomplete");
  }
}

// Giving a task up: the row's give-up button sends "delNowMission" for that
// row once and stays locked until the answer, which puts the row's new task,
// waiting an hour, on the board; the button is back after it.
TEST_F(MerchantBoard, GivingATaskUpIsSentOnceAndTheAnswerBringsAWaitingTask) {
  TKMerchantsUI* board = open();
  CCNode* trash = board->rowMember("trashbtn", 1);
  ASSERT_TRUE(shown(trash));
  ASSERT_NE(button(trash), nullptr);
  ASSERT_EQ(field(task(1), "refreshtime"), "0");
  const std::string given = field(task(1), "missionid");
  const int before = commandsSeen("DailyMission");
  board->onTrashClick(trash, 0);
  EXPECT_FALSE(button(trash)->isEnabled()) << "no second give-up while the first is out";
  ASSERT_TRUE(settled());
  const std::string sent = lastBodyWith("delNowMission");
  EXPECT_NE(sent.find("\"index\":1"), std::string::npos) << sent;
  EXPECT_NE(sent.find(given), std::string::npos) << sent;
  EXPECT_EQ(commandsSeen("DailyMission"), before + 1);
  EXPECT_NE(field(task(1), "refreshtime"), "0") << "the new task waits";
  EXPECT_EQ(field(task(1), "detailCount"), "0");
  EXPECT_TRUE(button(board->rowMember("trashbtn", 1))->isEnabled());
}

TEST_F(MerchantBoard, TheExchangeSellsForSunsWithinTheirPrice) {
  TKMerchantsUI* board = open();
  board->onbuffClick(nullptr, 0);
  EXPECT_TRUE(shown(board->member("buffExchangeLayer")));
  EXPECT_FALSE(shown(board->member("taskLayer")));
  ASSERT_EQ(board->getExchangeList()->count(), 6u);
  EXPECT_EQ(label(board->getbuyBuffNum(0)), "20");
  EXPECT_EQ(label(board->getbuyBuffNum(3)), "10");
  EXPECT_FALSE(shown(board->getbuyBtn(6)));
  EXPECT_EQ(board->getbuyBtn(9), nullptr);

  // Suns equal to the price enable the button; one fewer does not.
  struct Case {
    int suns;
    bool enabled;
  } cases[] = {{9, false}, {10, true}, {11, true}};
  for (const Case& c : cases) {
    setSuns(c.suns);
    board->updateBuyBtn(3, 6);
    EXPECT_EQ(board->getbuyBtn(3)->isEnabled(), c.enabled) << c.suns;
  }
  setSuns(merchanttest::kSeedSuns);

  // During the truck's double reward, no buff.
  gamekit::setGlobalActivity("", true);
  const int sent = commandsSeen("DailyMission");
  board->onbuyBuffClick(board->getbuyBtn(1), 0);
  EXPECT_EQ(lastMessage(), raw("EventNpc_Text4"));
  EXPECT_EQ(suns(), merchanttest::kSeedSuns);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("DailyMission"), sent);
  gamekit::setGlobalActivity("", false);

  // Buff 1 for 20: taken at once, the three buff buttons wait for its hour.
  board->onbuyBuffClick(board->getbuyBtn(0), 0);
  EXPECT_EQ(suns(), merchanttest::kSeedSuns - 20);
  EXPECT_EQ(session()->merchantBuffId, 1);
  EXPECT_TRUE(board->isBuffActive());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(board->getbuyBtn(k)->isEnabled()) << k;
  ASSERT_TRUE(settled());
  EXPECT_EQ(suns(), merchanttest::kSeedSuns - 20);
  board->onGameTick();
  // The hour counts down in the buff's price label.
  EXPECT_GT(board->getBuffRemaining(), 3590);
  EXPECT_EQ(label(board->getbuyBuffNum(0)),
            TillKeep::CommUtil::getClockTimeString(board->getBuffRemaining()));

  // The screen shows more suns than the server holds: the item is refused
  // and its suns come back.
  setSuns(100);
  board->onbuyBuffClick(board->getbuyBtn(5), 0);  // 25 suns
  EXPECT_EQ(suns(), 75);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  EXPECT_EQ(suns(), 100);

  // An item the server can pay: the reply's figure stands.
  board = open();
  board->onbuyBuffClick(board->getbuyBtn(3), 0);  // 10 suns of the server's 20
  ASSERT_TRUE(settled());
  EXPECT_EQ(suns(), 10);

  // Back to the tasks.
  gamekit::resetPopupManager();
  board = open();
  board->onbuffClick(nullptr, 0);
  board->onbuffClick(nullptr, 0);
  EXPECT_TRUE(shown(board->member("taskLayer")));
  EXPECT_FALSE(shown(board->member("buffExchangeLayer")));
}


TEST_F(MerchantBoard, TheMerchantBuildingsTapOpensTheBoardInTheModeItHad) {
  TillKeep::TKIsoUnmoveable* building = TillKeep::TKIsoUnmoveable::create();
  building->initDataById(200019);
  ASSERT_NE(building->getModel(), nullptr);
  building->initSkin();
  building->onClick();
  TKMerchantsUI* board = TKMerchantsUI::shared();
  EXPECT_EQ(gamekit::currentPopup(), board);
  EXPECT_TRUE(shown(board->member("taskLayer")));
  EXPECT_FALSE(shown(board->member("compleLayer")));
}

TEST_F(MerchantBoard, AfterTheThirdRoundEveryRowIsDoneAndNothingIsOffered) {
  for (int position = 0; position < 3; ++position) {
    auto* round = static_cast<CCDictionary*>(session()->merchantList->objectAtIndex(position));
    round->setObject(CCString::create("1"), "finishtimes");
  }
  session()->onMerchantsRefreshTaks();
  ASSERT_EQ(session()->merchantFinishedCount, 3);
  TKMerchantsUI* board = open();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(label(board->rowMember("numText", i)), mission(i)->complete + "/" + mission(i)->complete);
    EXPECT_TRUE(shown(board->rowMember("right", i)));
    EXPECT_FALSE(shown(board->rowMember("trashbtn", i)));
  }
  EXPECT_EQ(label(board->member("titleText")), raw("noChanceToGain"));
  EXPECT_FALSE(board->isTipsActive());
  board->onProgressTimer();
  EXPECT_FALSE(shown(board->member("receiveBtn")));
}

TEST_F(MerchantBoard, AHundredSunsAndMoreShowAsAHundredWithAWarning) {
  struct Case {
    int suns;
    const char* shownCount;
    bool warned;
  } cases[] = {{99, "99", false}, {100, "100", true}, {150, "100", true}};
  for (const Case& c : cases) {
    gamekit::resetPopupManager();
    setSuns(c.suns);
    TillKeep::TKShowScrollingText* before = TillKeep::TKShowScrollingText::getCurrent();
    TKMerchantsUI* board = open();
    EXPECT_EQ(label(board->member("buffAllNum")), c.shownCount) << c.suns;
    const bool warned = TillKeep::TKShowScrollingText::getCurrent() != before &&
                        lastMessage() == raw("sunLimitTip");
    EXPECT_EQ(warned, c.warned) << c.suns;
  }
}

TEST_F(MerchantBoard, TheBuffsHourEndsOnTheTick) {
  gamekit::ScopedDeviceTime clock(static_cast<long long>(std::time(nullptr)));
  TKMerchantsUI* board = open();
  // A buff with a second left.
  auto* record = static_cast<CCDictionary*>(session()->merchantList->objectAtIndex(3));
  record->setObject(CCString::create("2"), "buffid");
  record->setObject(CCString::create(std::to_string(TillKeep::CommUtil::getCurrentTime() + 1)),
                    "buffexpiretime");
  session()->merchantBuffId = 2;
  board->onbuffClick(nullptr, 0);
  EXPECT_TRUE(board->isBuffActive());
  EXPECT_EQ(board->getBuffIndex(), 1);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(board->getbuyBtn(k)->isEnabled()) << k;
  clock.advance(1);
  board->onGameTick();
  EXPECT_TRUE(board->isBuffActive());
  EXPECT_EQ(label(board->getbuyBuffNum(1)), TillKeep::CommUtil::getClockTimeString(0));
  board->onGameTick();
  EXPECT_FALSE(board->isBuffActive());
  EXPECT_EQ(board->getBuffIndex(), -1);
  EXPECT_EQ(session()->merchantBuffId, 0);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(board->getbuyBtn(k)->isEnabled()) << k;  // 40 suns
}
}  // namespace

namespace {

// The board as the player sees it: the task view with a done and a waiting
// row, then the exchange; written as pictures for a look, and the panel
// must have been drawn.
TEST_F(MerchantBoard, TheBoardOnScreen) {
  TKMerchantsUI* board = open();
  reach(board, 0);
  board->onTrashClick(board->rowMember("trashbtn", 1), 0);
  ASSERT_TRUE(settled());
  board->onTaskInformation();
  for (const char* view : {"tasks", "exchange"}) {
    if (std::string(view) == "exchange") board->onbuffClick(nullptr, 0);
    pump.step(40);  // past the opening animation
    drawScene();
    const std::string path = testkit::dumpFramebuffer(view);
    ASSERT_FALSE(path.empty());
    std::printf("screenshot: %s\n", path.c_str());
    // The dialog's cream panel covers the middle of the screen.
    std::vector<uint8_t> rgba = testkit::readPixels(512, 200, 1, 1);
    ASSERT_EQ(rgba.size(), 4u);
    EXPECT_GT(rgba[0], 200) << view;
  }
}

}  // namespace
