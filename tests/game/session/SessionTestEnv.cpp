/*
 * Sets up and tears down the shared state that session tests run against. SetUp pushes an
 * autorelease pool, loads the game resources and the inline configuration document, resets the
 * game's singletons one by one and pins the device clock to kNow. TearDown undoes this in roughly
 * reverse order and pops the pool last. NotificationLog records the names of posted notifications
 * through observer objects held in one file-wide list, which its destructor detaches and releases.
 * The free helpers turn test values into engine dictionaries and turn engine arrays back into
 * plain strings for assertions.
 */
#include "SessionTestEnv.h"


#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/NotifyUtil.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/Channel.h"
#include "Controller/TKCharmRankController.h"
#include "Controller/TKCircusManager.h"
#include "gamekit/FriendBarProbe.h"
#include "gamekit/GiftState.h"
#include "gamekit/ActivityKit.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "Controller/TKMonkeyManager.h"
#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "Controller/TKTreasureController.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace sessiontest {

// The configuration every session test reads, handed to useConfigurationDocument in SetUp. Each
// Group element comes before the entries of that kind, so new entries belong under the Group of
// their tag.
const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<database>
  <Group name="Animal"/>
  <Animal id="10002" name="cow" coin_cost="100" coin_add="10" unlock_level="6" in_store="1" step_by="6,1,600,10,3,800,20,6,1200"/>
  <Animal id="10005" name="goat" coin_cost="100" coin_add="10" unlock_level="5" in_store="1"/>
  <Animal id="10011" name="sheep" coin_cost="250" coin_add="20" unlock_level="5" in_store="1"/>
  <Group name="Building"/>
  <Building id="230001" name="seed barn" type="decoration" grid="4,4" unlock_level="1" in_store="-1"/>
  <Building id="230093" name="statue" type="decoration" grid="1,1" unlock_level="1" in_store="1"/>
  <Building id="240001" name="bench" type="decoration" grid="1,1" unlock_level="1" in_store="1"/>
  <Building id="240002" name="well" type="decoration" grid="1,1" unlock_level="9" in_store="1" coin_cost="50" coin_add="5"/>
  <Building id="240003" name="apple tree" type="fruit" grid="1,1" unlock_level="1" in_store="1"/>
  <Building id="250001" name="cow pasture" type="pasture" grid="4,4" unlock_level="1" input_id="10002" in_store="1"/>
  <Building id="220001" name="plot" type="farmland" grid="2,2" unlock_level="1" in_store="1"/>
  <Building id="260001" name="pet house" type="pethouse" grid="2,2" unlock_level="1" in_store="1"/>
  <Group name="Garbage"/>
  <Garbage id="600002" name="big oak" type="garbage" input_id="380001" grid="2,2"/>
  <Group name="PlayerGarbageItem"/>
  <PlayerGarbageItem id="650002" dataid="102" itemid="600002" iso_x="12" iso_y="9" is_lock="0"/>
  <Group name="Item"/>
  <Item id="100003" name="wheat" type="crop" data_type="seed" unlock_level="1"/>
  <Item id="100004" name="corn" type="crop" data_type="seed" unlock_level="1"/>
  <Item id="100026" name="ticket" type="ticket" data_type="ticket" unlock_level="1"/>
  <Item id="200001" name="trout" type="fish" data_type="fish" unlock_level="1"/>
  <Item id="300001" name="sapling" type="seed" data_type="seed" unlock_level="1"/>
  <Item id="320001" name="bread" type="machine" data_type="material" unlock_level="1"/>
  <Item id="330001" name="apple" type="crop" data_type="fruit" unlock_level="1"/>
  <Item id="340001" name="feed" type="gear" data_type="gear" unlock_level="1"/>
  <Item id="350011" name="starter seed" type="crop" data_type="seed" unlock_level="1"/>
  <Group name="Level"/>
  <Level id="5" name="level 5" cashtocoin="120" unlockItem="10002,10005,240001,240002,240003,230001,999999"/>
  <Level id="7" name="level 7" cashtocoin="140" unlockItem=""/>
  <Group name="Achievement"/>
  <Achievement id="40001" name="harvest" stages="10,50,100"/>
  <Achievement id="40002" name="feed" stages="5,20,60"/>
  <Achievement id="40031" name="charm" stages="100,500,1000"/>
  <Group name="Mission"/>
  <Mission id="800002" name="bread" complete="5" condition="320001"/>
  <Mission id="810001" name="visit" complete="3" condition="0"/>
  <Mission id="810003" name="eggs" complete="12" condition="330002"/>
  <Mission id="820001" name="flock" complete="5" condition="340001"/>
  <Mission id="830001" name="clean" complete="4" condition="0"/>
</database>
)";

namespace {

// Records one notification name into the log's list.
class NameObserver : public engine2d::CCObject {
 public:
  NameObserver(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  // The posted object is ignored, so the log keeps only names, in the order they were posted; a
  // name that is listened to twice is recorded twice per post.
  void onPosted(engine2d::CCObject*) { log_->push_back(name_); }

 private:
  std::string name_;
  // Not owned: it points at the log's names vector, so the log must outlive every observer it
  // made.
  std::vector<std::string>* log_;
};

// One list for the whole file; it holds every observer that listen made until a NotificationLog
// destructor empties it.
std::vector<NameObserver*> g_observers;

}  // namespace

NotificationLog::NotificationLog() = default;

NotificationLog::~NotificationLog() {
  for (NameObserver* observer : g_observers) {
    // Detach before release, so the notifier never calls into a freed observer.
    TillKeep::NotifyUtil::shared()->removeAllObservers(observer);
    observer->release();
  }
  g_observers.clear();
}

void NotificationLog::listen(const char* name) {
  // Made with new rather than create, so it is not autoreleased and stays alive until the
  // destructor releases it.
  auto* observer = new NameObserver(name, &names);
  g_observers.push_back(observer);
  TillKeep::NotifyUtil::shared()->addObserver(observer, callfuncO_selector(NameObserver::onPosted),
                                              name, nullptr);
}

void SessionTest::SetUp() {
  // Pushed before anything else, so objects autoreleased by the resets below land in this test's
  // pool and are freed when TearDown pops it.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  gamekit::useConfigurationDocument(kDocument);

  gamekit::resetGameController();
  gamekit::resetChannelPlatform();
  gamekit::resetGui();
  gamekit::resetFriendLayer();
  gamekit::resetScrollingTexts();
  gamekit::resetPopupManager();
  if (TillKeep::TKMerchantsUI::exists()) TillKeep::TKMerchantsUI::shared()->purgePopup();
  TillKeep::TKWarnLayer::shared()->purgePopup();
  // Gives the NPC manager a fresh order object in place of whatever an earlier test left behind.
  TillKeep::TKNpcManager::shared()->settruckRewardData(TillKeep::TKUserOrder::create());
  TillKeep::TKMonkeyManager::shared()->stop();
  gamekit::resetTKGiftController();
  gamekit::resetTKAllfriendSeleManager();
  TillKeep::TKCharmRankController::shared()->reset();
  // These circus counters and the treasure flags below are cleared field by field, because nothing
  // here resets these managers as a whole.
  TillKeep::TKCircusManager::shared()->buyNum = 0;
  TillKeep::TKCircusManager::shared()->newPetPending = 0;
  TillKeep::TKTreasureController::share()->clearRewardData();
  TillKeep::TKTreasureController::share()->Start = false;
  TillKeep::TKTreasureController::share()->OpenMonkey = false;
  gamekit::resetTKGlobalActivityController();
  TillKeep::TKGameObjectManager::shared()->reset();
  // The clock stays pinned for the whole test and is the first thing TearDown drops.
  clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
}

void SessionTest::TearDown() {
  clock.reset();
  gamekit::resetGameController();
  gamekit::resetChannelPlatform();
  TillKeep::TKGameObjectManager::shared()->reset();
  // Both parsed configuration caches are purged, so the next test's SetUp reads its document anew.
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKDBLocalXMLParser::purgeShared();
  // Matches the push at the start of SetUp and frees what the test autoreleased.
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

// Builds an autoreleased dictionary of string values; a key given twice keeps the later value,
// because setObject replaces the earlier one.
CCDictionary* texts(std::initializer_list<std::pair<const char*, std::string>> values) {
  CCDictionary* dict = CCDictionary::create();
  for (const auto& kv : values) dict->setObject(CCString::create(kv.second), kv.first);
  return dict;
}

// A parse failure is reported as a test failure that shows the text, yet an empty dictionary is
// returned so that callers can go on without a null check.
CCDictionary* json(const std::string& text) {
  CCDictionary* dict = TillKeep::TKJsonReply::parse(text);
  EXPECT_NE(dict, nullptr) << text;
  return dict != nullptr ? dict : CCDictionary::create();
}

std::vector<std::string> strings(CCArray* array) {
  std::vector<std::string> out;
  // A null array gives an empty vector rather than a failure.
  if (array == nullptr) return out;
  for (unsigned int i = 0; i < array->count(); ++i) {
    auto* text = dynamic_cast<CCString*>(array->objectAtIndex(i));
    // Elements that are not strings show as "?", so their positions stay visible in a comparison.
    out.push_back(text != nullptr ? text->getCString() : "?");
  }
  return out;
}

// Lists players by gameuid, for example an array of player 7 followed by a non-player gives {"7",
// "marker"}.
std::vector<std::string> gameuids(CCArray* array) {
  std::vector<std::string> out;
  if (array == nullptr) return out;
  for (unsigned int i = 0; i < array->count(); ++i) {
    auto* player = dynamic_cast<TillKeep::TKPlayer*>(array->objectAtIndex(i));
    out.push_back(player != nullptr ? std::to_string(player->gameuid) : "marker");
  }
  return out;
}

}  // namespace sessiontest
