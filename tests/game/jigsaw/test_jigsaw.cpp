// The jigsaw: the model's reading of the server's values and its rules
// (pages, unlock list, culture points, play times, the weighted reward
// draw), and against the local game server the board (first opening,
// squares and their places, paging to the empty page, help mode, the
// count-down), a step (the server's square and figures taken over the
// board's), paid steps, square purchases (confirmed, direct, with culture
// points, a refusal undone), buying all, the final animal into the house (a
// full house refused before anything changes) and the replay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/AnimalBook/TKAnimalBookCell2.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/TKJigsawWarn.h"
#include "View/Dlg/Jigsaw/mod/TKCanPlayData.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/Jigsaw/mod/TKJigsawUserData.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace {



using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// Looked up on every call, because the fixture's `reset` replaces the player and the session.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// A missing text comes back as "" instead of a null pointer.
std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

// Builds a dictionary from key/object pairs in the order given.
CCDictionary* dict(std::initializer_list<std::pair<const char*, CCObject*>> entries) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& [key, value] : entries) d->setObject(value, key);
  return d;
}
CCString* str(const std::string& text) { return CCString::create(text); }

// A "JigsawPuzzle" load-game entry.
CCDictionary* puzzle(const std::string& canPlay, int culture = 0, int times = 5) {
  // `culture` fills `rewardnumber` and `times` fills `havetimes`. `allTimes` 5 sets the maximum
  // play times, and `numberExchange` 500 sets the culture points per exchange.
  return dict({{"record", dict({{"rewardnumber", str(std::to_string(culture))},
                                {"havetimes", str(std::to_string(times))},
                                {"nexttime", str("0")},
                                {"allTimes", str("5")},
                                {"numberExchange", str("500")},
                                {"refreshSeconds", str("3600")}})},
               {"canPlay", str(canPlay)}});
}

// A "startGame" answer's 36 rows: square n priced n % 5 + 1, its rewards
// `rp1` / `rp2`.
CCDictionary* config(const std::string& rp1 = "100021|10|1", const std::string& rp2 = "100022|2|1") {
  // Rows are keyed "1" to "36". Every square costs 50 coin except square 2 (55). Prices follow n %
  // 5 + 1, so square 1 costs 2, square 4 costs 5 and square 36 costs 2.
  CCDictionary* rows = CCDictionary::create();
  for (int n = 1; n <= 36; ++n) {
    rows->setObject(dict({{"c", str(n == 2 ? "55" : "50")}, {"p", str(std::to_string(n % 5 + 1))},
                          {"rp1", str(rp1)}, {"rp2", str(rp2)}, {"exp", str("5")},
                          {"t", str("20")}}),
                    std::to_string(n));
  }
  return rows;
}

// `unlocked` is the comma-separated list of squares in place; `now` is the marker's square.
CCDictionary* user(const std::string& unlocked, int now = 1) {
  return dict({{"nowstep", str(std::to_string(now))}, {"itemid", str("10051")},
               {"unlockstep", str(unlocked)}, {"a_character", str("3")}, {"getaward", str("0")},
               {"xiyou", str("Rare")}, {"int_a", str("0")}, {"passed", str("1")}});
}

// -- the model -------------------------------------------------------------------

TEST(JigsawModel, AFreshModelStandsOnSquareOneWithNothingElse) {
  // Pins the device clock, so the time checks on `nexttime` are repeatable.
  gamekit::ScopedDeviceTime clock(2000000000);
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  // Before any page is read, `aniIndex` is −1, and an id asked for outside the page list comes
  // back as "".
  EXPECT_EQ(jigsaw->getAniIndex(), -1);
  EXPECT_EQ(jigsaw->getNowStep(), 1);
  EXPECT_EQ(jigsaw->getUnlockCnt(), 0);
  EXPECT_EQ(jigsaw->getPageCnt(), 0);
  EXPECT_EQ(jigsaw->getAnimalId(0), "");
  EXPECT_EQ(jigsaw->getAnimalId(-1), "");
  // With no `nexttime`, a refresh counts as due, with 0 seconds to wait.
  EXPECT_TRUE(jigsaw->isRefCommand());
  EXPECT_EQ(jigsaw->refNeedTime(), 0);
  // A 0 from the server becomes square 1 on the first read.
  jigsaw->setDataTwo(config(), user("1", 0));
  EXPECT_EQ(jigsaw->getNowStep(), 1);
}

// `canPlay` is read as id|mark pairs, so a trailing id without a mark is dropped. "10049|0|10051"
// gives one page, and the empty string gives none.
TEST(JigsawModel, PagesComeInPairsAndEveryAnswerReplacesThem) {
  const struct {
    const char* canPlay;
    std::vector<std::string> animals;
  } cases[] = {{"10049|0|10051", {"10049"}},
               {"", {}},
               {"10049|0|10051|1|10038|0", {"10049", "10051", "10038"}}};
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.canPlay);
    jigsaw->setData(puzzle(c.canPlay));
    ASSERT_EQ(jigsaw->getPageCnt(), static_cast<int>(c.animals.size()));
    for (size_t i = 0; i < c.animals.size(); ++i) EXPECT_EQ(jigsaw->getAnimalId(i), c.animals[i]);
  }
  // Marks page 1 (the second page) complete.
  jigsaw->setComple(1);
  EXPECT_EQ(static_cast<TKCanPlayData*>(jigsaw->getCanPlayDataList()->objectAtIndex(1))->completeMark,
            "1");
  // A null answer keeps the three pages already read.
  jigsaw->setData(nullptr);
  EXPECT_EQ(jigsaw->getPageCnt(), 3);
}

TEST(JigsawModel, RecordValuesAndPlayTimes) {
  gamekit::ScopedDeviceTime clock(2000000000);
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  // 1300 culture points and 0 play times.
  CCDictionary* data = puzzle("10051|0", 1300, 0);
  static_cast<CCDictionary*>(data->objectForKey("record"))
      ->setObject(str(std::to_string(CommUtil::getCurrentTime())), "nexttime");
  jigsaw->setData(data);
  EXPECT_EQ(jigsaw->getTrainingCultureCnt(), "1300");
  // The maximum comes from `allTimes`, and the exchange size from `numberExchange`.
  EXPECT_EQ(jigsaw->getMaxTiems(), 5);
  EXPECT_EQ(jigsaw->getXuyangzhi(), 500);
  EXPECT_TRUE(jigsaw->isRefCommand()) << "due at the moment itself";
  jigsaw->getUserData()->nexttime = std::to_string(CommUtil::getCurrentTime() + 1);
  EXPECT_FALSE(jigsaw->isRefCommand()) << "not one second before";
  EXPECT_EQ(jigsaw->refNeedTime(), 1);
  // Play times never read below 0, though the record goes on counting.
  EXPECT_EQ(jigsaw->unaddHavetimes(), 0);
  EXPECT_EQ(jigsaw->getUserData()->havetimes, -1);
  EXPECT_EQ(jigsaw->getHavetimesCnt(), 0);
}

TEST(JigsawModel, UnlockListKeepsOneEntryPerSquare) {
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  jigsaw->setDataTwo(config(), user("1,2"));
  // The square is appended to "1,2" behind a comma. Adding it again leaves both the list and the
  // count as they are.
  jigsaw->addUnLockStepList(5);
  EXPECT_EQ(jigsaw->getUnLockStepList(), "1,2,5");
  EXPECT_EQ(jigsaw->getUnlockCnt(), 3);
  jigsaw->addUnLockStepList(5);
  EXPECT_EQ(jigsaw->getUnlockCnt(), 3) << "a square is unlocked once";
  // An empty list takes the number alone: no empty element counted as a square.
  jigsaw->getUserData()->unlockstep = "";
  jigsaw->addUnLockStepList(5);
  EXPECT_EQ(jigsaw->getUnLockStepList(), "5");
  EXPECT_EQ(jigsaw->getUnlockCnt(), 1);
  // Moves the marker and sets the award, so the reset below can be seen undoing both.
  jigsaw->addNowStep(9);
  jigsaw->setAward();
  // The reset puts the list back to "1", the marker to square 1 and the award to 0, and marks the
  // board as reset.
  jigsaw->dataBaseRest();
  EXPECT_EQ(jigsaw->getUnLockStepList(), "1");
  EXPECT_EQ(jigsaw->getNowStep(), 1);
  EXPECT_EQ(jigsaw->getAward(), 0);
  EXPECT_TRUE(jigsaw->isRest());
}

TEST(JigsawModel, SquareRowsAreRebuiltOnEveryAnswer) {
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  jigsaw->setDataTwo(config(), user("1"));
  // A second answer replaces the rows instead of adding to them: still 36.
  jigsaw->setDataTwo(config(), user("1"));
  ASSERT_EQ(jigsaw->getConfigDataList()->count(), 36u);
  // The price is 1 % 5 + 1 = 2 for square 1, and 36 % 5 + 1 = 2 for square 36.
  EXPECT_EQ(jigsaw->getPointNum(1), 2);
  EXPECT_EQ(jigsaw->getPointNum(36), 2);
  EXPECT_EQ(jigsaw->getCoinNum(2), 55);
  EXPECT_EQ(jigsaw->getExp(7), "5");
  EXPECT_EQ(jigsaw->getAnimalCharacter(), 3);
  EXPECT_EQ(jigsaw->getXiYou(), "Rare");
  // Outside the rows: nothing, not a crash.
  EXPECT_EQ(jigsaw->getPointNum(0), 0);
  EXPECT_EQ(jigsaw->getPointNum(37), 0);
  EXPECT_EQ(jigsaw->getReward(37, true), "");
  // Either half missing changes nothing.
  jigsaw->setDataTwo(nullptr, user("1,2,3"));
  EXPECT_EQ(jigsaw->getUnlockCnt(), 1);
}

TEST(JigsawModel, CulturePointsAndTheirExchanges) {
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  jigsaw->setDataTwo(config(), user("1"));
  const struct {
    int points, exchanges;
  } cases[] = {{1499, 2}, {499, 0}, {500, 1}, {-700, 0}};
  for (const auto& c : cases) {
    jigsaw->getUserData()->rewardnumber = c.points;
    EXPECT_EQ(jigsaw->getDuiHuangSetpCnt(), c.exchanges) << c.points;
  }
  jigsaw->getUserData()->rewardnumber = 500;
  // Subtracting 600 from 500 returns 0 exchanges and leaves the record at −100.
  EXPECT_EQ(jigsaw->subtractionTr(600), 0);
  EXPECT_EQ(jigsaw->getUserData()->rewardnumber, -100);
  // −80 is −100 plus 20, the `t` figure every config row carries.
  EXPECT_EQ(jigsaw->addTrainingCulture(3), -80);
}

TEST(JigsawModel, RewardsAreDrawnByTheirWeights) {
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  // Each reward string is a list of id|count|weight triples. Square 4's first list weighs 0 and 1;
  // its second weighs 3 and 1.
  jigsaw->setDataTwo(config("100021|10|0|100022|5|1", "100021|10|3|100022|5|1"), user("1"));
  // Seeds `random`, so the 400 draws are the same on every run.
  srandom(7);
  std::set<std::string> zeroWeight;
  std::map<std::string, int> weighted;
  for (int i = 0; i < 400; ++i) {
    zeroWeight.insert(jigsaw->getReward(4, true));
    ++weighted[jigsaw->getReward(4, false)];
  }
  EXPECT_EQ(zeroWeight, std::set<std::string>{"100022:5"}) << "a weight of 0 never wins";
  ASSERT_EQ(weighted.size(), 2u) << "both triples win sometimes";
  // The expected 3:1 ratio is checked loosely, as more than twice.
  EXPECT_GT(weighted["100021:10"], 2 * weighted["100022:5"]) << "three to one";
  // An incomplete triple is left out; no triple, or no weight, gives nothing.
  jigsaw->setDataTwo(config("100021|10", "100021|10|0"), user("1"));
  EXPECT_EQ(jigsaw->getReward(4, true), "");
  EXPECT_EQ(jigsaw->getReward(4, false), "");
}

TEST(JigsawModel, AMovesAnswerReplacesThePageAndTheFigures) {
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  jigsaw->setDataTwo(config(), user("1"));
  // These local changes are overwritten by the answer below.
  jigsaw->addUnLockStepList(7);
  jigsaw->addNowStep(7);
  // The answer's user and record replace the marker, the unlock list, the culture points, the play
  // times and `nexttime`.
  jigsaw->takeReply(dict({{"user", user("1,2", 2)},
                          {"record", dict({{"rewardnumber", str("40")}, {"havetimes", str("4")},
                                           {"nexttime", str("123")}})}}));
  EXPECT_EQ(jigsaw->getNowStep(), 2);
  EXPECT_EQ(jigsaw->getUnLockStepList(), "1,2");
  EXPECT_EQ(jigsaw->getTrainingCultureCnt(), "40");
  EXPECT_EQ(jigsaw->getHavetimesCnt(), 4);
  EXPECT_EQ(jigsaw->getUserData()->nexttime, "123");
}

// -- the board against the server ------------------------------------------------

class JigsawServer : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  // Starts the local game server with control enabled. It then zeroes every remembered "don't ask
  // again" setting, so no question is skipped because of an earlier test.
  void SetUp() override {
    DlgTest::SetUp();
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    readGameConfiguration();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    gamekit::isoStage();
    gamekit::resetIsoStage();
    gamekit::resetScrollingTexts();
    gamekit::resetRechargeLayer();
    TKStaticData* settings = TKStaticData::shared();
    settings->setConfirmCash(0);
    settings->setJigSawInt("jigsawTip", 0);
    settings->setJigSawInt_3(0);
    settings->setJigSawTutorialsInt("jigsawTutorials", 0);
  }
  void TearDown() override {
    // Waits for outstanding requests first, so no answer arrives while the house, the pets, the
    // popups and the server are taken down.
    settled();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    house_ = nullptr;
    PetManger* pets = PetManger::shared();
    CCArray* views = pets->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      static_cast<CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
    }
    pets->stop();
    pets->clearMyPetData();
    pets->setAniHome(nullptr);
    gamekit::resetPopupManager();
    if (TKJigsawDlg::hasShared()) TKJigsawDlg::shared()->purgePopup();
    if (TKJigsawWarn::hasShared()) TKJigsawWarn::shared()->purgePopup();
    if (TKAnimalBookLayer::hasShared()) TKAnimalBookLayer::shared()->purgePopup();
    stopServer();
    gamekit::resetIsoStage();
    TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }

  // The logged-in player's id, used to address the server's player record.
  int gameuid() { return loginData()->valueForKey("gameuid")->intValue(); }

  // A farm at `level` with `cash`; with `animals` >= 0 an animal house
  // holding that many animals is placed first (below level 12 a farm has
  // none of its own).
  bool farm(int level, int cash, int animals = -1) {
    // Every login uses a new serial. The second login loads a game that already holds the level,
    // cash and house set on the server.
    static int serial = 0;
    if (!login("dev:jigsaw-player", "jigsaw-device", ++serial)) return false;
    if (!server.setPlayer(gameuid(), "{\"level\":" + std::to_string(level) +
                                         ",\"points\":" + std::to_string(cash) + "}")) {
      return false;
    }
    if (animals >= 0) {
      std::string feed;
      // `animals` copies of one feed entry, joined by commas.
      for (int i = 0; i < animals; ++i) feed += (i ? "," : "") + std::string("10020:1:1:0:0:1:0");
      const std::string entry =
          R"({"itemid":"220051","iso_x":"13","iso_y":"81","level":"1","state":"1","feed_info":")" +
          feed + R"("})";
      // A negative return from `place` means the server refused the house.
      if (server.place(gameuid(), "zoos", entry) < 0) return false;
    }
    if (!login("dev:jigsaw-player", "jigsaw-device", ++serial)) return false;
    loadFarm();
    // Hands the freshly loaded game to the session before waiting for the game to settle.
    session()->setLoadGameData(loadGameData());
    if (!settled()) return false;
    TKNewAnimalHouse* model = nullptr;
    CCArray* list = player()->entityList;
    // Takes the last animal house among the player's entities. Only that one is built as a view
    // and placed on the stage.
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      if (auto* h = dynamic_cast<TKNewAnimalHouse*>(list->objectAtIndex(i))) model = h;
    }
    if (model != nullptr) {
      house_ = TKIsoNewAnimalHouse::create();
      house_->initData(model);
      gamekit::isoStage()->addIsoObject(house_, TKGameIsoStageLayer::kBuildingTag, model->dataId,
                                        false);
      house_->initSkin();
    }
    return true;
  }
  bool settled() {
    // Waits until the request queue is empty, then 5 more frames for the answers to take effect.
    // It returns false if the queue never empties.
    if (!gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); })) {
      return false;
    }
    gamekit::pumpFrames(5);
    return true;
  }
  TKGameJigsaw* jigsaw() { return session()->jigsaw; }
  TKJigsawDlg* open() {
    // 20 frames at 60 fps give the popup time to appear and its first request time to start.
    TKPopupManager::shared()->showPopup(TKJigsawDlg::shared(), true, nullptr, nullptr, true);
    pump.step(20, 1.0 / 60);
    EXPECT_TRUE(settled());
    EXPECT_EQ(gamekit::currentPopup(), TKJigsawDlg::shared());
    return TKJigsawDlg::shared();
  }
  // The board on page `page` (0 is the tutorial page, whose first steps
  // are free), fetched from the server.
  TKJigsawDlg* openPage(int page) {
    TKJigsawDlg* board = open();
    // Each right tap may fetch the next page from the server, so the board settles after every
    // tap.
    for (int i = 0; i < page; ++i) {
      board->onRightClick(nullptr, 0);
      EXPECT_TRUE(settled());
    }
    EXPECT_EQ(jigsaw()->getAniIndex(), page);
    return board;
  }
  void tapSquare(int square) {
    TKJigsawDlg* board = TKJigsawDlg::shared();
    // Squares are numbered from 1; piece buttons are indexed from 0.
    board->onTouchDonw(board->getPieceButton(square - 1), 0);
  }
  // The server's figures for the player, by a new login (the game is made anew).
  CCDictionary* serverLogin() {
    // Starts from its own serial range, so these logins never reuse one of `farm`'s.
    static int serial = 1000;
    EXPECT_TRUE(login("dev:jigsaw-player", "jigsaw-device", ++serial));
    return loginData();
  }
  int lockedPrice() {
    int sum = 0, count = 0;
    for (int s = 1; s <= 36; ++s) {
      if (TKJigsawDlg::shared()->isInPut(s)) continue;
      sum += jigsaw()->getPointNum(s);
      ++count;
    }
    // The locked squares' prices plus a surcharge of `count × sum / 18`, rounded up. For instance,
    // 35 locked squares priced 105 in all give 105 + (3675 + 17) / 18 = 105 + 205 = 310.
    return sum + (count * sum + 17) / 18;
  }
  std::string label(CCLabelTTF* l) { return l != nullptr ? l->getString() : "<none>"; }

  TKIsoNewAnimalHouse* house_ = nullptr;
};

TEST_F(JigsawServer, TheFirstOpeningAsksForPageOneAndBuildsIt) {
  ASSERT_TRUE(farm(15, 100));
  // At level 15 the server offers four pages. The page label counts one more, the empty page at
  // the end, so it reads "1/5".
  ASSERT_EQ(jigsaw()->getPageCnt(), 4) << "the tutorial page and three animal pages";
  EXPECT_EQ(jigsaw()->getAnimalId(0), "10049") << "the tutorial page comes first";
  const int before = commandsSeen("JigsawPuzzle");
  TKJigsawDlg* board = open();
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before + 1);
  const std::string body = lastBodyWith("startGame");
  EXPECT_NE(body.find("\"itemid\":\"" + jigsaw()->getAnimalId(0) + "\""), std::string::npos)
      << body;
  EXPECT_EQ(label(board->getPageLb()), "1/5");
  EXPECT_FALSE(board->getLiftbtn()->isEnabled());
  EXPECT_TRUE(board->getRightbtn()->isEnabled());
  ASSERT_EQ(jigsaw()->getConfigDataList()->count(), 36u);
  const struct {
    int square;
    CCPoint at;
  } places[] = {{1, CCPoint(65, 392)}, {7, CCPoint(65, 324)}, {36, CCPoint(565, 52)}};
  for (const auto& p : places) {
    CCControlButton* button = board->getPieceButton(p.square - 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), p.square);
    EXPECT_EQ(button->getPosition().x, p.at.x);
    EXPECT_EQ(button->getPosition().y, p.at.y);
  }
  // Button images alternate between neighbours in a checker pattern: indexes 0 and 7 use image 1,
  // and indexes 1 and 6 use image 2.
  EXPECT_EQ(buttonImage[0], 1);
  EXPECT_EQ(buttonImage[7], 1);
  EXPECT_EQ(buttonImage[1], 2);
  EXPECT_EQ(buttonImage[6], 2);
  ASSERT_NE(board->getPetNode(), nullptr);
  EXPECT_EQ(board->getPetNode()->getTag(), 1);
  // The marker stands on square 1, drawn 15 points below the square's y.
  EXPECT_EQ(board->getPetNode()->getPosition().y, 392 - 15);
  EXPECT_EQ(jigsaw()->getNeedPoint(), lockedPrice());
  EXPECT_EQ(label(board->getRestNeedPointLb()), std::to_string(lockedPrice()));
  EXPECT_TRUE(board->getRestbtn()->isVisible());
  EXPECT_FALSE(board->getReceivebtn()->isVisible());
  EXPECT_EQ(label(board->getTipLb2()), raw("pintuname"));
  EXPECT_EQ(label(board->getTrainiglb()), raw("pintutitle1") + ":0/500");
  EXPECT_TRUE(board->getTutorialsLayer()->isVisible()) << "first page, one square unlocked";
  screenshot("jigsaw_board.png", 1024, 768);

  // Reopened: built from the model, no second request.
  board->onCloseBtnClick(nullptr, 0);
  pump.step(20, 1.0 / 60);
  open();
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before + 1);
  EXPECT_EQ(label(board->getPageLb()), "1/5");
}

TEST_F(JigsawServer, AStepTakesTheServersSquareAndFigures) {
  ASSERT_TRUE(farm(15, 100));
  TKJigsawDlg* board = openPage(1);
  // Square 2 is not the marker's square, so the tap opens a purchase question and the marker stays
  // on square 1.
  tapSquare(2);  // not the marker's square: a purchase, never a step
  EXPECT_EQ(board->getPetNode()->getTag(), 1);
  // Closes the purchase question and reopens the board for the step.
  gamekit::resetPopupManager();
  open();
  tapSquare(1);
  const int shown = board->getPetNode()->getTag();
  // The marker moves at once to a square the step could reach, and a play time is taken before the
  // answer arrives.
  EXPECT_TRUE(shown == 2 || shown == 7) << shown;
  EXPECT_EQ(jigsaw()->getHavetimesCnt(), 4);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("walkTo");
  EXPECT_NE(body.find("\"pieceid\":1"), std::string::npos) << body;
  EXPECT_EQ(body.find("useCash"), std::string::npos) << "a play time paid for it";
  // The server drew the square: the board shows the server's.
  const int now = jigsaw()->getNowStep();
  EXPECT_TRUE(now == 2 || now == 7) << now;
  EXPECT_EQ(board->getPetNode()->getTag(), now);
  EXPECT_EQ(jigsaw()->getUnLockStepList(), "1," + std::to_string(now));
  EXPECT_EQ(jigsaw()->getHavetimesCnt(), 4);
  EXPECT_EQ(jigsaw()->getTrainingCultureCnt(),
            std::to_string(jigsaw()->getUserData()->rewardnumber));
  EXPECT_GT(jigsaw()->getUserData()->rewardnumber, 0);
  EXPECT_GT(atoi(jigsaw()->getUserData()->nexttime.c_str()), CommUtil::getCurrentTime())
      << "a step from a full stock starts the refresh clock";
  const int exp = player()->exp, coin = player()->coin, cash = player()->points;
  // A fresh login's exp, coin and cash must match what the game shows after the step.
  CCDictionary* server = serverLogin();
  EXPECT_EQ(server->valueForKey("exp")->intValue(), exp);
  EXPECT_EQ(server->valueForKey("coin")->intValue(), coin);
  EXPECT_EQ(server->valueForKey("points")->intValue(), cash);
}

TEST_F(JigsawServer, WithoutPlayTimesAStepCostsOneCashAfterTheQuestion) {
  ASSERT_TRUE(farm(15, 3));
  TKJigsawDlg* board = openPage(1);
  // Five steps use up the five play times.
  for (int i = 0; i < 5; ++i) {
    tapSquare(jigsaw()->getNowStep());
    ASSERT_TRUE(settled());
  }
  ASSERT_EQ(jigsaw()->getHavetimesCnt(), 0);
  // (A step's reward may be cash: counted from here.)
  const int cash = player()->points;
  ASSERT_GE(cash, 2);
  const int square = jigsaw()->getNowStep();
  tapSquare(square);
  pump.step(10, 1.0 / 60);
  TKJigsawWarn* warn = TKJigsawWarn::shared();
  ASSERT_EQ(gamekit::currentPopup(), warn) << "the question replaces the board";
  // Mode 3 is the paid-step question.
  EXPECT_EQ(warn->getMode(), 3);
  EXPECT_EQ(player()->points, cash) << "nothing paid yet";
  // Closed: the board comes back, nothing taken, no step.
  warn->onCloseClick(nullptr, 0);
  pump.step(20, 1.0 / 60);
  EXPECT_EQ(gamekit::currentPopup(), board);
  EXPECT_EQ(jigsaw()->getNowStep(), square);
  tapSquare(square);
  pump.step(10, 1.0 / 60);
  // Ticking "don't ask again" before OK pays 1 cash at once and records `WarnCase3` as 1.
  warn->onforbidClick();
  warn->onOkClick();
  EXPECT_EQ(player()->points, cash - 1);
  EXPECT_EQ(TKStaticData::shared()->getJigSawInt("WarnCase3", 0), 1);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("walkTo").find("\"useCash\":1"), std::string::npos);
  // The server took the same (its reward of the step may bring 1 cash).
  const int afterPaid = player()->points;
  EXPECT_TRUE(afterPaid == cash - 1 || afterPaid == cash) << afterPaid;
  // Remembered: the next paid step asks nothing.
  tapSquare(jigsaw()->getNowStep());
  // With the question remembered, the next paid step takes 1 cash straight away.
  EXPECT_EQ(player()->points, afterPaid - 1);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(player()->points == afterPaid - 1 || player()->points == afterPaid);
  // Without cash: the recharge dialog, no step.
  const int serverCash = player()->points;
  // The cash is set to zero locally only, so the server's figure shows whether anything was sent.
  player()->points = 0;
  const int at = jigsaw()->getNowStep();
  tapSquare(at);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(jigsaw()->getNowStep(), at);
  EXPECT_EQ(serverLogin()->valueForKey("points")->intValue(), serverCash);
}

TEST_F(JigsawServer, BuyingASquareConfirmedDirectAndRefused) {
  ASSERT_TRUE(farm(15, 100));
  TKJigsawDlg* board = open();
  // Square 20 is not the marker's square, so tapping it is a purchase at that square's price.
  const int price = jigsaw()->getPointNum(20);
  tapSquare(20);
  pump.step(10, 1.0 / 60);
  TKJigsawWarn* warn = TKJigsawWarn::shared();
  ASSERT_EQ(gamekit::currentPopup(), warn);
  // Mode 2 is the purchase question. Its OK sprite appears only once the tick box is ticked.
  EXPECT_EQ(warn->getMode(), 2);
  EXPECT_EQ(warn->getCost(), price);
  EXPECT_FALSE(warn->getOKSprite()->isVisible());
  warn->onforbidClick();
  EXPECT_TRUE(warn->getOKSprite()->isVisible());
  warn->onOkClick();
  // The cash is taken and the square put in place before the server answers.
  EXPECT_EQ(player()->points, 100 - price);
  EXPECT_TRUE(board->isInPut(20));
  EXPECT_EQ(TKStaticData::shared()->getJigSawInt("jigsawTip", 0), 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(gamekit::currentPopup(), board) << "the board comes back";
  EXPECT_EQ(player()->points, 100 - price);
  EXPECT_TRUE(board->isInPut(20));

  // Remembered: the next square is bought at once.
  const int price21 = jigsaw()->getPointNum(21);
  tapSquare(21);
  EXPECT_EQ(gamekit::currentPopup(), board);
  EXPECT_EQ(player()->points, 100 - price - price21);
  ASSERT_TRUE(settled());
  EXPECT_EQ(lastBodyWith("buyPieceByMoney").find("useAward"), std::string::npos);

  // Culture points the server does not have: refused, and the board puts
  // the points and the square back.
  jigsaw()->getUserData()->rewardnumber = 500;
  const int cash = player()->points;
  tapSquare(22);
  EXPECT_TRUE(board->isInPut(22));
  // The local figure is spent to "0" at once and restored after the server's refusal.
  EXPECT_EQ(jigsaw()->getTrainingCultureCnt(), "0");
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("buyPieceByMoney").find("\"useAward\":500"), std::string::npos);
  gamekit::resetPopupManager();  // the refusal's error dialog
  EXPECT_FALSE(board->isInPut(22));
  EXPECT_EQ(jigsaw()->getTrainingCultureCnt(), "500");
  EXPECT_EQ(player()->points, cash);

  // Cash the server does not have: refused, the cash comes back.
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
  jigsaw()->getUserData()->rewardnumber = 0;
  tapSquare(23);
  EXPECT_EQ(player()->points, cash - jigsaw()->getPointNum(23));
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  EXPECT_EQ(player()->points, cash);
  EXPECT_FALSE(board->isInPut(23));
}

TEST_F(JigsawServer, BuyAllThenTheAnimalThenAReplay) {
  ASSERT_TRUE(farm(15, 500));
  TKJigsawDlg* board = open();
  const int need = jigsaw()->getNeedPoint();
  // The unlock-all question, mode 1, offers no "don't ask again" box. OK takes the whole locked
  // price and puts all 36 squares in place at once.
  board->onRestClick(nullptr, 0);
  pump.step(10, 1.0 / 60);
  TKJigsawWarn* warn = TKJigsawWarn::shared();
  ASSERT_EQ(gamekit::currentPopup(), warn);
  EXPECT_EQ(warn->getMode(), 1);
  EXPECT_FALSE(warn->getForbidBtn()->isVisible());
  warn->onOkClick();
  EXPECT_EQ(player()->points, 500 - need);
  EXPECT_EQ(jigsaw()->getUnlockCnt(), 36);
  // The request reaches the server in its own time: its body is read once
  // the answer is in.
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("buyAllPieceByMoney");
  // The bought squares start with 2, because square 1 was already in place.
  EXPECT_NE(body.find("\"ids\":\"2,3,4"), std::string::npos) << body;
  EXPECT_EQ(player()->points, 500 - need) << "the server's price is the board's";
  ASSERT_EQ(gamekit::currentPopup(), board);
  EXPECT_TRUE(board->getReceivebtn()->isVisible());
  EXPECT_FALSE(board->getRestbtn()->isVisible());
  EXPECT_FALSE(board->getPieceButton(10)->isEnabled()) << "a finished page takes no taps";
  EXPECT_EQ(label(board->getTipLb2()).rfind(raw("pintutitle3") + ":", 0), 0u);

  ASSERT_NE(house_, nullptr);
  // The tutorial page's animal is one the configuration knows (the house
  // and the animal book take it).
  ASSERT_EQ(jigsaw()->getAnimalId(0), "10049");
  EXPECT_NE(dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(10049)),
            nullptr);
  const int animals = house_->getHouseModel()->getAnimalCount();
  // The animal joins the house before the server answers. The award is set and the new pet's
  // source recorded as 4.
  board->onReceiveClick(nullptr, 0);
  EXPECT_EQ(house_->getHouseModel()->getAnimalCount(), animals + 1);
  EXPECT_EQ(jigsaw()->getAward(), 1);
  EXPECT_EQ(session()->newPetSource, 4);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("getFinalAnimal").find("\"dataid\":\"" +
                                                std::to_string(house_->getHouseModel()->dataId)),
            std::string::npos);
  EXPECT_EQ(jigsaw()->getAward(), 1);
  EXPECT_EQ(house_->getHouseModel()->getAnimalCount(), animals + 1) << "the server kept it";
  // 120 frames at 1/60 s are 2 s, past the 1.5 s delay before the animal book opens.
  pump.step(120, 1.0 / 60);  // the animal book after 1.5 s
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  EXPECT_EQ(gamekit::currentPopup(), book);
  // Open at the new animal: the pig tab, on the spread that shows it.
  EXPECT_EQ(book->getCurrentTab(), 0);
  EXPECT_LE(book->getCurrentSpread(), book->getSpreadCount());
  {
    bool shown = false;
    for (TKAnimalBookCell2* page : {book->getLeftPage(), book->getRightPage()}) {
      ASSERT_NE(page, nullptr);
      // A page whose display object is hidden is skipped, so only a shown page counts.
      if (page->getDisplyObject() != nullptr && !page->getDisplyObject()->isVisible()) continue;
      for (TKAnimalDefault* a : {page->getAnimal1(), page->getAnimal2()}) {
        shown = shown || (a != nullptr && a->id == 10049);
      }
    }
    EXPECT_TRUE(shown) << "spread " << book->getCurrentSpread();
  }
  gamekit::resetPopupManager();

  open();
  EXPECT_TRUE(board->getIsReplayMode());
  // The replay price is square 2's coin figure divided by 10, in whole units.
  const int replay = jigsaw()->getCoinNum(2) / 10;
  EXPECT_EQ(label(board->getRestNeedPointLb()), std::to_string(replay));
  const int cash = player()->points;
  // Replaying takes the price at once and resets the board to square 1 alone.
  board->onRestClick(nullptr, 0);
  EXPECT_EQ(player()->points, cash - replay);
  EXPECT_EQ(jigsaw()->getUnLockStepList(), "1");
  EXPECT_TRUE(jigsaw()->isRest());
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->points, cash - replay);
  EXPECT_EQ(jigsaw()->getNowStep(), 1);
  EXPECT_GE(commandsSeen("JigsawPuzzle"), 4);
}

TEST_F(JigsawServer, ARefusedReceiveTakesTheShownAnimalOffAgain) {
  // A house holding 2 animals is placed for the animal to go into.
  ASSERT_TRUE(farm(15, 500, 2));
  TKJigsawDlg* board = open();
  // The board believes the page finished; the server knows it is not.
  std::string all = "1";
  for (int s = 2; s <= 36; ++s) all += "," + std::to_string(s);
  // Puts all 36 squares in place locally only, so the board offers the animal but the server
  // refuses it.
  jigsaw()->getUserData()->unlockstep = all;
  ASSERT_NE(house_, nullptr);
  TKNewAnimalHouse* model = house_->getHouseModel();
  const int animals = model->getAnimalCount();
  const unsigned views = PetManger::shared()->getAnimalList()->count();
  board->onReceiveClick(nullptr, 0);
  EXPECT_EQ(model->getAnimalCount(), animals + 1) << "shown at once";
  EXPECT_EQ(PetManger::shared()->getAnimalList()->count(), views + 1);
  EXPECT_EQ(jigsaw()->getAward(), 1);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();  // the refusal's error dialog
  // After the refusal, the animal, its view and the award are all taken back, and the page is
  // marked not complete ("0").
  EXPECT_EQ(model->getAnimalCount(), animals) << "the refused animal left the house";
  EXPECT_EQ(PetManger::shared()->getAnimalList()->count(), views);
  EXPECT_EQ(jigsaw()->getAward(), 0);
  EXPECT_EQ(static_cast<TKCanPlayData*>(jigsaw()->getCanPlayDataList()->objectAtIndex(0))
                ->completeMark,
            "0");
}

TEST_F(JigsawServer, AFullHouseKeepsTheAnimalWaiting) {
  // Level 10 with 19 animals already in the house.
  ASSERT_TRUE(farm(10, 500, 19));  // room for 9, and a reward takes 9 more
  TKJigsawDlg* board = open();
  board->onRestClick(nullptr, 0);
  pump.step(10, 1.0 / 60);
  TKJigsawWarn::shared()->onOkClick();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(board->getReceivebtn()->isVisible());
  const int before = commandsSeen("JigsawPuzzle");
  board->onReceiveClick(nullptr, 0);
  // The refusal names the house by its title and sends no `JigsawPuzzle` request. The receive
  // button stays, so the animal can be taken later.
  ASSERT_FALSE(gamekit::scrollingTexts().empty());
  EXPECT_EQ(gamekit::scrollingTexts().back(),
            TKLocalization::sharedLocalization()->getTextEx("buildingMaxNum",
                                                            raw("newAniHouseTitle").c_str()));
  EXPECT_TRUE(board->getReceivebtn()->isVisible());
  EXPECT_EQ(jigsaw()->getAward(), 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before);
}

TEST_F(JigsawServer, BeforeTheAnimalHouseComesTheAnimalWaitsAndTheNoticeSaysWhen) {
  // No house is placed, and at level 10 the farm has none of its own.
  ASSERT_TRUE(farm(10, 500));  // the jigsaw opens at 10, the animal house comes at 12
  ASSERT_EQ(house_, nullptr);
  dlgtest::EnglishTexts english;
  TKJigsawDlg* board = open();
  board->onRestClick(nullptr, 0);
  pump.step(10, 1.0 / 60);
  TKJigsawWarn::shared()->onOkClick();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(board->getReceivebtn()->isVisible());
  const int before = commandsSeen("JigsawPuzzle");
  gamekit::resetScrollingTexts();
  board->onReceiveClick(nullptr, 0);
  ASSERT_FALSE(gamekit::scrollingTexts().empty());
  // The notice names level 12. With the English texts loaded, it contains "level 12".
  EXPECT_EQ(gamekit::scrollingTexts().back(),
            TKLocalization::sharedLocalization()->getTextEx("circusNoAnimalHouse", "12"));
  EXPECT_NE(gamekit::scrollingTexts().back().find("level 12"), std::string::npos);
  EXPECT_TRUE(board->getReceivebtn()->isVisible());
  EXPECT_EQ(jigsaw()->getAward(), 0);
  EXPECT_EQ(gamekit::currentPopup(), board);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before);
}

TEST_F(JigsawServer, PricesAndCaptionsStandClearOfTheirNeighbours) {
  ASSERT_TRUE(farm(15, 500));
  dlgtest::EnglishTexts english;
  TKJigsawDlg* board = open();
  // The unlock-all button: its price beside its caption, not run into it.
  CCLabelTTF* price = board->getRestNeedPointLb();
  ASSERT_NE(price, nullptr);
  CCLabelTTF* caption = board->getRestTextLb();
  ASSERT_NE(caption, nullptr);
  // The labels are only compared because they share a parent, so their boxes are in the same
  // coordinates.
  ASSERT_EQ(price->getParent(), caption->getParent());
  ASSERT_FALSE(std::string(price->getString()).empty());
  EXPECT_FALSE(price->boundingBox().intersectsRect(caption->boundingBox()));
  // The do-not-ask caption beside its tick box.
  TKJigsawWarn* warn = TKJigsawWarn::shared();
  // Shows the question directly with its tick box visible, to check the caption's layout.
  warn->onShow(4, 2, 2, false);
  pump.step(10, 1.0 / 60);
  ASSERT_EQ(gamekit::currentPopup(), warn);
  ASSERT_TRUE(warn->getForbidBtn()->isVisible());
  ASSERT_NE(warn->getDontTipLb(), nullptr);
  EXPECT_FALSE(warn->getForbidBtn()->boundingBox().intersectsRect(
      warn->getDontTipLb()->boundingBox()));
  EXPECT_EQ(std::string(warn->getDontTipLb()->getString()), "Don't ask again");
}

TEST_F(JigsawServer, TheUnlockAllQuestionNamesTheAnimalReadably) {
  ASSERT_TRUE(farm(15, 500));
  dlgtest::EnglishTexts english;
  TKJigsawDlg* board = open();
  board->onRestClick(nullptr, 0);
  pump.step(10, 1.0 / 60);
  TKJigsawWarn* warn = TKJigsawWarn::shared();
  ASSERT_EQ(gamekit::currentPopup(), warn);
  ASSERT_EQ(warn->getMode(), 1);
  // The tutorial page's animal, with its temperament as a word of its own.
  const std::string question = label(warn->getTipInfoLb());
  // The animal's name has a space before the temperament word, not the two run together.
  EXPECT_NE(question.find(" Flower Pig?"), std::string::npos) << question;
  EXPECT_EQ(question.find("FlowerPig"), std::string::npos) << question;
}

TEST_F(JigsawServer, EveryAnimalOfTheAnimalHouseHasAName) {
  const auto* rows = TKDatabaseDefault::shared()->rowsOfGroup("Animal");
  // In Chinese a name's text is never its key (a missing text reads as its key).
  dlgtest::EnglishTexts cleared;
  // The Chinese texts are loaded over the cleared English ones.
  TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                      "text_zh_cn.xml");
  ASSERT_NE(rows, nullptr);
  int zoo = 0;
  for (TKDBBaseDefault* row : *rows) {
    auto* animal = dynamic_cast<TKAnimalDefault*>(row);
    // Counts only animals whose `map_item_id` is 220051, the same item id as the animal house
    // `farm` places.
    if (animal == nullptr || animal->map_item_id != 220051) continue;
    ++zoo;
    const std::string name = TKLocalization::sharedLocalization()->getRawText(animal->name.c_str());
    EXPECT_NE(name, animal->name) << animal->id;
  }
  // Requires more than three such animals, so the check cannot pass on an empty group.
  EXPECT_GT(zoo, 3);
}

TEST_F(JigsawServer, PagingPastTheLastShowsTheEmptyPage) {
  ASSERT_TRUE(farm(15, 100));
  TKJigsawDlg* board = openPage(3);
  EXPECT_EQ(label(board->getPageLb()), "4/5");
  const int before = commandsSeen("JigsawPuzzle");
  // Paging past the last animal page shows the empty page without sending a request.
  board->onRightClick(nullptr, 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before);
  EXPECT_EQ(label(board->getPageLb()), "5/5");
  EXPECT_TRUE(board->getLiftbtn()->isEnabled());
  EXPECT_TRUE(board->getClosedbtn()->isEnabled());
  EXPECT_FALSE(board->getRightbtn()->isEnabled());
  EXPECT_FALSE(board->getRestbtn()->isVisible());
  EXPECT_FALSE(board->getReceivebtn()->isVisible());
  EXPECT_EQ(board->getItemLayer()->getChildrenCount(), 36u);
  // The empty page keeps all 36 square buttons, and its node layer holds only the notice.
  EXPECT_EQ(board->getNodeLayer()->getChildrenCount(), 1u) << "the notice";
  // Paging back to an animal page fetches it from the server again.
  board->onLiftClick(nullptr, 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(label(board->getPageLb()), "4/5");
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before + 1);
}

TEST_F(JigsawServer, HelpModeAndTheCountDown) {
  ASSERT_TRUE(farm(15, 100));
  TKJigsawDlg* board = open();
  // Help mode hides the squares, the right button and the tutorial; a second tap brings them back.
  board->onAskClick(nullptr, 0);
  EXPECT_TRUE(board->getIsHelpShown());
  EXPECT_TRUE(board->getTipLayer()->isVisible());
  EXPECT_FALSE(board->getItemLayer()->isVisible());
  EXPECT_FALSE(board->getRightbtn()->isVisible());
  EXPECT_FALSE(board->getTutorialsLayer()->isVisible());
  board->onAskClick(nullptr, 0);
  EXPECT_TRUE(board->getItemLayer()->isVisible());
  EXPECT_TRUE(board->getRightbtn()->isEnabled());

  gamekit::ScopedDeviceTime clock(2000000000);
  TKJigsawUserData* user = jigsaw()->getUserData();
  user->havetimes = 3;
  user->allTimes = 5;
  // 125 seconds until the next play time show as "02:05" beside the 3/5 count.
  user->nexttime = std::to_string(CommUtil::getCurrentTime() + 125);
  board->onGameTick();
  EXPECT_EQ(label(board->getStepNumberLb()), raw("pintuwalk") + "3/5  02:05");
  user->havetimes = 5;
  const int before = commandsSeen("JigsawPuzzle");
  // A full stock shows no count-down and sends no request.
  board->onGameTick();
  EXPECT_EQ(label(board->getStepNumberLb()), raw("pintuwalk") + "5/5");
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("JigsawPuzzle"), before) << "a full stock asks nothing";
}

}  // namespace
