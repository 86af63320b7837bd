// The player model: the login values, the corrections applied to them,
// currency updates, charm levels, stored decorations, easter eggs, the album
// and the head-image addresses.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Model/TKPlayer.h"
#include "Model/TKWinnowerPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoDecoration.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/RecordingAudioPlayer.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Counts the "UPDATEPLAYERACOUNT" notifications while it lives.
class ValueChanges : public CCObject {
 public:
  // Registers for the notification when the counter is created and removes every one of its
  // observers when it is destroyed, so a stack instance counts only the notifications sent during
  // its own scope.
  ValueChanges() {
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(ValueChanges::onChange),
                                      "UPDATEPLAYERACOUNT", nullptr);
  }
  ~ValueChanges() override { NotifyUtil::shared()->removeAllObservers(this); }
  void onChange(CCObject*) { ++count; }
  int count = 0;
};

// Parses JSON text into a dictionary. A parse failure is reported but still returns null, so
// callers that go on to use the result assert on it.
CCDictionary* json(const std::string& text) {
  CCDictionary* dict = TKJsonReply::parse(text);
  EXPECT_NE(nullptr, dict) << text;
  return dict;
}

// Builds a login record that holds text values only, keyed by the server's names.
CCDictionary* login(std::initializer_list<std::pair<const char*, const char*>> values) {
  CCDictionary* dict = CCDictionary::create();
  for (const auto& kv : values) {
    dict->setObject(CCString::create(kv.second), kv.first);
  }
  return dict;
}

class Player : public ::testing::Test {
 protected:
  // Runs before each player test, so every test starts with the game resources in use.
  void SetUp() override { gamekit::useGameResources(); }
};

// The seed file is read from the source tree, so this test follows any edit to the seed's login
// record.
TEST_F(Player, FillsFromTheServersStartingFarm) {
  // The local game server's seed is the login record a new player gets.
  std::ifstream seed(std::string(FARM_SOURCE_DIR) + "/server/seed_farm.json");
  std::stringstream text;
  text << seed.rdbuf();
  CCDictionary* farm = json(text.str());
  ASSERT_NE(nullptr, farm);
  // The player values sit under the "login" key of the seed, not at its top level.
  auto* user = dynamic_cast<CCDictionary*>(farm->objectForKey("login"));
  ASSERT_NE(nullptr, user);
  TKPlayer* player = TKPlayer::create();
  player->setData(user);
  EXPECT_EQ(1200, player->coin);
  EXPECT_EQ(25, player->points);
  EXPECT_EQ(45, player->exp);
  EXPECT_EQ(3, player->level);
  EXPECT_EQ("Farmer", player->displayName);
  // The photo value "1" is one of the preset values, so it is kept as sent.
  EXPECT_EQ("1", player->photoUrl);
  EXPECT_EQ(100, player->seedMax);
  EXPECT_EQ(20, player->visitEnergy);
  EXPECT_EQ(2, player->sex);
  EXPECT_EQ("en", player->lang);
}

TEST_F(Player, SetDataReadsTextsAndNumbers) {
  TKPlayer* player = TKPlayer::create();
  // Mixes numeric keys with text keys; "distance" and "photoIndex" stay text even when they look
  // like numbers.
  player->setData(login({{"gameuid", "1234567"},
                         {"uid", "u-1"},
                         {"facebookId", "fb9"},
                         {"help", "2"},
                         {"isvip", "1"},
                         {"createtime", "100"},
                         {"updatetime", "200"},
                         {"reserve1", "11"},
                         {"reserve2", "12"},
                         {"reserve3", "text"},
                         {"giftCard", "4"},
                         {"distance", "3km"},
                         {"photoIndex", "2"},
                         {"friendAddTime", "300"},
                         {"material_max", "80"}}));
  EXPECT_EQ(1234567, player->gameuid);
  EXPECT_EQ("u-1", player->uid);
  EXPECT_EQ("fb9", player->facebookId);
  EXPECT_EQ(2, player->help);
  EXPECT_EQ(1, player->isVip);
  EXPECT_EQ(100, player->createTime);
  EXPECT_EQ(200, player->accountUpdateTime);
  EXPECT_EQ(11, player->reserveValue1);
  EXPECT_EQ(12, player->reserveValue2);
  EXPECT_EQ("text", player->reserveText3);
  EXPECT_EQ(4, player->giftCard);
  EXPECT_EQ("3km", player->distance);
  EXPECT_EQ("2", player->photoIndex);
  EXPECT_EQ(300, player->friendAddTime);
  EXPECT_EQ(80, player->materialMax);
  EXPECT_FALSE(player->isNPC());
  // gameuid 3006 is expected to make the player an NPC. This fill also clears uid to empty,
  // because an absent key overwrites the field.
  player->setData(login({{"gameuid", "3006"}}));
  EXPECT_TRUE(player->isNPC());
  EXPECT_EQ("", player->uid);
  player->setData(nullptr);  // nothing happens
  EXPECT_TRUE(player->isNPC());

  // A value that is not text reads as an absent key: 0 or empty.
  CCDictionary* odd = login({{"coin", "5"}, {"lang", "de"}});
  // Coin becomes a dictionary and lang becomes an integer object; both are expected to read as
  // absent and overwrite the preset 9 and "fr".
  odd->setObject(CCDictionary::create(), "coin");
  odd->setObject(engine2d::CCInteger::create(4), "lang");
  player->coin = 9;
  player->lang = "fr";
  player->setData(odd);
  EXPECT_EQ(0, player->coin);
  EXPECT_EQ("", player->lang);
}

// Only the texts "1" to "7" are kept. Anything else, including an out-of-range number, an address,
// an empty text or a missing key, becomes "7".
TEST_F(Player, PhotoIsOneOfTheSevenPresets) {
  struct {
    const char* sent;  // null: key absent
    const char* kept;
  } cases[] = {{"3", "3"},
               {"1", "1"},
               {"7", "7"},
               {"9", "7"},
               {"0", "7"},
               {"33", "7"},
               {"http://example.org/me.png", "7"},
               {"", "7"},
               {nullptr, "7"}};
  for (const auto& c : cases) {
    TKPlayer* player = TKPlayer::create();
    player->setData(c.sent ? login({{"photourl", c.sent}}) : login({}));
    EXPECT_EQ(c.kept, player->photoUrl) << (c.sent ? c.sent : "(absent)");
  }
}

TEST_F(Player, LevelFollowsExperienceUpwardsOnly) {
  // Level 11 completes at 1494 experience, level 12 at 1874.
  struct {
    const char* exp;
    const char* level;
    int expected;
  } cases[] = {{"1500", "10", 12}, {"1500", "14", 14}, {"1493", "1", 11},
               {"1494", "1", 12},  {"0", "0", 1},      {"99999999", "5", 5}};
  // Trace: exp 1500 with level 10 passes 1494, which completes level 11, so the level becomes 12.
  // The same exp with level 14 stays at 14, because the level is only ever raised. Exp 1493 with
  // level 1 ends at 11.
  for (const auto& c : cases) {
    TKPlayer* player = TKPlayer::create();
    player->setData(login({{"exp", c.exp}, {"level", c.level}}));
    EXPECT_EQ(c.expected, player->level) << "exp " << c.exp << " level " << c.level;
  }
}

TEST_F(Player, CharmComesFromItsSourceAndIsCapped) {
  TKPlayer* player = TKPlayer::create();
  // The charm is read from socialxpbad, not from charmValue. Here 50000 is capped to kMaxCharm,
  // while 120 below is kept.
  player->setData(login({{"socialxpbad", "50000"}, {"charmValue", "7"}}));
  EXPECT_EQ(TKPlayer::kMaxCharm, player->getCharm());
  player->setData(login({{"socialxpbad", "120"}, {"charmValue", "7"}}));
  EXPECT_EQ(120, player->charm);

  ValueChanges changes;
  player->charm = 48600;
  // 48600 + 100 would be 48700, but the expected 48679 shows the sum being stopped at kMaxCharm.
  // The later -679 then lands exactly on 48000.
  player->updatePlayerCharm(100);
  EXPECT_EQ(48679, player->charm);
  player->updatePlayerCharm(-679);
  EXPECT_EQ(48000, player->charm);
  // Each of the two charm updates sends one UPDATEPLAYERACOUNT notification.
  EXPECT_EQ(2, changes.count);
  player->updatePlayerCharm(2147483647);  // a server amount near the int limit
  EXPECT_EQ(TKPlayer::kMaxCharm, player->charm);
}

TEST_F(Player, CharmLevelFromTheLevelRows) {
  // The level rows' charm thresholds: 25, 100, 225, ... (25 x level squared).
  TKPlayer* player = TKPlayer::create();
  player->charm = 0;
  // An argument of -1 uses the player's own charm, which is 0 here and gives level 1.
  EXPECT_EQ(1, player->getCharmLevel(-1));
  // 150 lies between the thresholds 100 and 225, so the level is 3. Likewise 5000 below lies
  // between 4900 and 5625, which gives 15.
  EXPECT_EQ(3, player->getCharmLevel(150));
  EXPECT_EQ(2, player->getCharmLevel(25));      // the threshold itself is reached
  // 48000 passes 25 x 43 x 43 = 46225, which would be level 44, but the level rows end at 30.
  EXPECT_EQ(30, player->getCharmLevel(48000));  // level 44 is capped at 30
  player->charm = 5000;
  EXPECT_EQ(15, player->getCharmLevel(-1));
  player->charm = TKPlayer::kMaxCharm;
  EXPECT_EQ(30, player->getCharmLevel(0));  // the own charm at the cap decides
}

TEST_F(Player, CurrencyUpdates) {
  struct {
    const char* name;
    int start;
    int delta;
    // A member pointer lets one loop check whichever field the named update should change.
    int TKPlayer::*field;
    int expected;
  } cases[] = {{"giftCard", 38, 5, &TKPlayer::giftCard, 40},
               {"giftCard", 3, -5, &TKPlayer::giftCard, -2},
               {"exp", 10, 5, &TKPlayer::exp, 15},
               {"visitEnerge", 10, -3, &TKPlayer::visitEnergy, 7},
               {"points", 10, 2, &TKPlayer::points, 12},
               {"coin", 10, -20, &TKPlayer::coin, -10},
               {"charm", 10, 5, &TKPlayer::charm, 10},
               // Amounts from the server are held at the int range.
               {"coin", 2147483000, 2147483647, &TKPlayer::coin, 2147483647},
               {"exp", -2147483000, -2147483647, &TKPlayer::exp, -2147483647 - 1},
               {"points", 1, 2147483647, &TKPlayer::points, 2147483647},
               {"visitEnerge", 5, 2147483647, &TKPlayer::visitEnergy, 2147483647},
               {"giftCard", 5, 2147483647, &TKPlayer::giftCard, 40}};
  // Gift cards stop at 40 (38 + 5 gives 40) but may go negative; coin may go negative too. The
  // name "charm" leaves the charm at 10, and the misspelt "visitEnerge" is the key that moves
  // visitEnergy. Sums past the int range end at INT_MAX or INT_MIN.
  for (const auto& c : cases) {
    TKPlayer* player = TKPlayer::create();
    player->*(c.field) = c.start;
    ValueChanges changes;
    player->updatePlayerData(c.name, c.delta);
    EXPECT_EQ(c.expected, player->*(c.field)) << c.name << " " << c.delta;
    // Exactly one notification per call, even when the value does not change.
    EXPECT_EQ(1, changes.count) << c.name;
  }
}

TEST_F(Player, SpendingCashPlaysTheCashSound) {
  TKPlayer* player = TKPlayer::create();
  player->points = 10;
  player->coin = 100;
  ValueChanges changes;
  gamekit::clearPlayedEffects();
  // The first argument is the cash (points) to spend and the second the coin. Spending coin only
  // sets no effect playing.
  player->updateCashAndCoin(0, 30);
  EXPECT_TRUE(gamekit::playedEffects().empty());
  player->updateCashAndCoin(5, 0);
  EXPECT_EQ(5, player->points);
  EXPECT_EQ(70, player->coin);
  EXPECT_EQ(2, changes.count);
  ASSERT_EQ(1u, gamekit::playedEffects().size());
  EXPECT_EQ("useCash.caf", gamekit::playedEffects()[0]);
  // The enough-checks accept an amount equal to the balance: 5 points and 70 coin pass, one more
  // fails.
  EXPECT_TRUE(player->playerPointIsEnough(5));
  EXPECT_FALSE(player->playerPointIsEnough(6));
  EXPECT_TRUE(player->playerCoinIsEnough(70));
  EXPECT_FALSE(player->playerCoinIsEnough(71));
}

// The counter text holds five id:count entries. addEasterEgg adds to the entry with the given id,
// and an id outside 1 to 5, such as 6, leaves the text unchanged.
TEST_F(Player, EasterEggCounters) {
  TKPlayer* player = TKPlayer::create();
  player->easterEggs = "1:1,2:0,3:5,4:0,5:9";
  player->addEasterEgg(3, 2);
  EXPECT_EQ("1:1,2:0,3:7,4:0,5:9", player->easterEggs);
  player->addEasterEgg(6, 2);
  EXPECT_EQ("1:1,2:0,3:7,4:0,5:9", player->easterEggs);
  // A malformed text is rebuilt into the five entries. Only the well-formed entry for id 5 keeps
  // its count, the rest start at 0, and then id 1 gets its 1.
  player->easterEggs = "5:2,x,9:4,2";
  player->addEasterEgg(1, 1);
  EXPECT_EQ("1:1,2:0,3:0,4:0,5:2", player->easterEggs);
  player->easterEggs.clear();
  // From an empty text, id 0 matches no entry, so the five zeroed entries are all that is written.
  player->addEasterEgg(0, 4);
  EXPECT_EQ("1:0,2:0,3:0,4:0,5:0", player->easterEggs);
}

TEST_F(Player, StoredDecorationsComeBackLastFirst) {
  TKPlayer* player = TKPlayer::create();
  // With nothing stored, displayDecoration returns 0.
  EXPECT_EQ(0, player->displayDecoration(290001));
  player->recoverDecoration(290001, 11);
  player->recoverDecoration(290001, 12);
  player->recoverDecoration(290002, 21);
  EXPECT_EQ(2, player->getDecorationInOwnCount(290001));
  // Stored data ids come back in reverse order, 12 before 11, and each call takes one out of the
  // stored count.
  EXPECT_EQ(12, player->displayDecoration(290001));
  EXPECT_EQ(11, player->displayDecoration(290001));
  EXPECT_EQ(0, player->displayDecoration(290001));
  EXPECT_EQ(0, player->getDecorationInOwnCount(290001));
  EXPECT_EQ(1, player->getDecorationInOwnCount(290002));
  // dispose also empties the stored decorations.
  player->dispose();
  EXPECT_EQ(0, player->getDecorationInOwnCount(290002));
}

TEST_F(Player, MapObjectsByDataIdAndKind) {
  TKPlayer* player = TKPlayer::create();
  // With no buildings the maximum data id is 0.
  EXPECT_EQ(0, player->getMaxDataId());
  int dataIds[] = {4, 9, -2};
  for (int id : dataIds) {
    TKEntity* model = player->createTKEntityByItemId(290001);
    ASSERT_NE(nullptr, model);
    model->dataId = id;
    player->addBuilding(model);
  }
  TKEntity* fence = player->createTKEntityByItemId(290002);
  fence->dataId = 5;
  player->addBuilding(fence);
  // The maximum over 4, 9, -2 and 5 is 9; a negative id does not lower it.
  EXPECT_EQ(9, player->getMaxDataId());
  EXPECT_EQ(fence, player->getBuilding(5));
  EXPECT_EQ(nullptr, player->getBuilding(6));
  EXPECT_EQ(3, player->getBuildingCount(290001));
  EXPECT_EQ(1, player->getBuildingCount(290002));
  EXPECT_EQ(0, player->getBuildingCount(0));

  // Taking a view off the stage, with and without its model.
  auto* view = TKIsoDecoration::create();
  view->initData(fence);
  engine2d::CCNode* stage = engine2d::CCNode::create();
  stage->addChild(view);
  // Passing true takes the view off its parent and removes its model (data id 5) from the player.
  player->removeTKIsoEntity(view, true);
  EXPECT_EQ(nullptr, view->getParent());
  EXPECT_EQ(nullptr, player->getBuilding(5));
  // A null view is accepted.
  player->removeTKIsoEntity(nullptr, true);
  player->dispose();
  EXPECT_EQ(0u, player->entityList->count());
}

TEST_F(Player, AlbumAndHeadImages) {
  // The base address comes from the static data string "user_photo_url", which must be present.
  const std::string base = TKStaticData::shared()->stringFromKey("user_photo_url");
  ASSERT_FALSE(base.empty());
  TKPlayer* player = TKPlayer::create();
  player->gameuid = 1234567;
  // Only slots 0 to 3 give an address; 4 and -1 give an empty text. With no album loaded, the
  // version suffix is "1".
  EXPECT_EQ(base + "012/345/1234567_2.jpg?1", player->getHeadImgUrl(2));
  EXPECT_EQ("", player->getHeadImgUrl(4));
  EXPECT_EQ("", player->getHeadImgUrl(-1));
  // A given version replaces the "1", while an empty version falls back to it.
  EXPECT_EQ(base + "012/345/1234567_0.jpg?8", player->getNearHeadImgUrl(0, "8"));
  EXPECT_EQ(base + "012/345/1234567_3.jpg?1", player->getNearHeadImgUrl(3, ""));

  // The image list supplies per-slot versions, icon_index sets the icon, and reserve1 names the
  // slots ("1,3") for the delete list.
  player->setAlbumData(json(R"({"image_list": {"2": "5", "3": "a&b=c"}, "icon_index": "2",
                                "reserve1": "1,3"})"));
  EXPECT_EQ(2, player->getIconIndex());
  EXPECT_EQ(base + "012/345/1234567_2.jpg?5", player->getHeadImgUrl(2));
  // A version from the server cannot add to the address.
  EXPECT_EQ(base + "012/345/1234567_3.jpg?a%26b%3Dc", player->getHeadImgUrl(3));
  ASSERT_NE(nullptr, player->deleteList);
  // Each slot named in reserve1 is entered as "deleted", which gives two entries.
  EXPECT_STREQ("deleted", player->getDeleteList()->valueForKey("3")->getCString());
  EXPECT_EQ(2u, player->getDeleteList()->count());

  // An album without image_list or reserve1 clears both lists to null, while getImageList still
  // returns an empty list.
  player->setAlbumData(json(R"({"is_open": "1"})"));
  EXPECT_EQ(nullptr, player->imageList);
  EXPECT_EQ(nullptr, player->deleteList);
  EXPECT_EQ(2, player->getIconIndex());  // kept without "icon_index"
  EXPECT_EQ(0u, player->getImageList()->count());
  // Without a list entry for slot 2, its version goes back to "1".
  EXPECT_EQ(base + "012/345/1234567_2.jpg?1", player->getHeadImgUrl(2));
}

TEST_F(Player, WinnowerCopiesFromAPlayer) {
  TKPlayer* player = TKPlayer::create();
  player->gameuid = 5;
  player->facebookId = "fb5";
  player->snsName = "Bo";
  player->displayName = "Bobby";
  player->level = 9;
  player->reserveValue2 = 4;
  TKWinnowerPlayer* record = TKWinnowerPlayer::create();
  // The flag is set on the destination before the copy, and sendData is expected to leave it set.
  record->winnowerFlag = true;
  record->sendData(player);
  EXPECT_EQ(5, record->gameuid);
  EXPECT_EQ("fb5", record->facebookId);
  EXPECT_EQ("Bo", record->snsName);
  EXPECT_EQ("Bobby", record->displayName);
  EXPECT_EQ(9, record->level);
  EXPECT_EQ(4, record->reserveValue2);
  // sendData sets winnowerState to -1 whatever the source holds.
  EXPECT_EQ(-1, record->winnowerState);
  EXPECT_TRUE(record->winnowerFlag);
}

}  // namespace
