// Every dialog of the game opened and closed again and again against the
// local game server, each the way the game opens it. Once a first opening
// has filled the caches that stay (textures, sprite frames, layouts, texts),
// each further opening and closing leaves the number of live engine objects
// where the first left it, and giving the dialog up (its singleton purged,
// or its last reference dropped) brings the number back to where it was
// before: no dialog, nothing the dialog made, stays alive.
//
// FARM_DIALOG_ROUNDS sets the openings counted per dialog (3 by default;
// 100 for a developer's run). On a difference the objects made since the
// count and still alive are listed by type.
//
// Nearly a hundred dialogs, each with its own login: ctest runs the table as
// six processes.
// ctest-shards: 6
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKWishWell.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "cocoa/CCLiveObjects.h"
#include "game/dlg/DlgTestEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "Ext/TKConfirmLayer.h"
#include "Support/Channel/TKPaySheet.h"
#include "Tutorial/TKIntroduceLayer.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"
#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Dlg/Chest/ChestUI.h"
#include "View/Dlg/ChestNotFind/TKChestNotFindLayer.h"
#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlg.h"
#include "View/Dlg/Circus/TKCircusLayer.h"
#include "View/Dlg/ConGift/TKConGiftLayer.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/EnlargeHome/EnlargeHome.h"
#include "View/Dlg/EnvelopePopup/EnvelopeLayer.h"
#include "View/Dlg/EnvelopePopup/TKEnvelopeForGearLayer.h"
#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/GiftBox/TKDailySignInWarn.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/LastGlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/MateActivityLayer.h"
#include "View/Dlg/GlobalActivity/NpcOrderActivity.h"
#include "View/Dlg/GlobalActivity/TKMateScoreLayer.h"
#include "View/Dlg/GlobalActivity/TrainOrderActivityLayer.h"
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "View/Dlg/Help/TKHelpLayer.h"
#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/TKJigsawWarn.h"
#include "View/Dlg/Language/TKLanguageLayer.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Dlg/LeaveMsg/TKDelMsgConfirmDlg.h"
#include "View/Dlg/LeaveMsg/TKSendMsgDlg.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Limit/TKLimitDlg.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "View/Dlg/Lottery/LoginEveLayer2.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "View/Dlg/NewAni/NewAniLayer.h"
#include "View/Dlg/NewAnimal/TKNewAnimalConfirmLayer.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/NewTutorialDlg/TKNewbieIntroLayer.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/Offers/TKDiscountLayer.h"
#include "View/Dlg/Offers/TKRechargePkg.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Dlg/Order/TKNpcOrderLayer.h"
#include "View/Dlg/Peddler/PeddlerChooseUI.h"
#include "View/Dlg/Peddler/PeddlersBackUI.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/Peddler/PeddlersBuyTimesUI.h"
#include "View/Dlg/Peddler/PeddlersRestUI.h"
#include "View/Dlg/Peddler/TKPeddlerIntroLayer.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"
#include "View/Dlg/RainBowHorse/RainBowHorseLayer2.h"
#include "View/Dlg/RareForest/TKRareForestLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/SpeTree/TKSpeTreePop.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Dlg/TKNewBox/TKNewBoxLayer.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"
#include "View/Dlg/Ticket/TKTicketLayer.h"
#include "View/Dlg/Trade/TradeInfoPopup.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "View/Dlg/Trade/TradeSelectPopup.h"
#include "View/Dlg/TrainOrder/TKNextTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainScore/TrainScoreUI.h"
#include "View/Dlg/VersionUpdate/TKVersionUpdateLayer.h"
#include "View/Dlg/Vip/TKVipDlg.h"
#include "View/Dlg/Vip/TKVipWarn.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "View/Dlg/WishWell/WishWellUpgradePopup.h"
#include "View/Dlg/WishWell/WishWellVowPopup.h"
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopUpgradeDlg2.h"
#include "View/Dlg/dogGuard/TKGuardLayer.h"
#include "View/Dlg/editPhoto/TKEditPhotoLayer.h"
#include "View/Dlg/giftCardReward/giftCardRewardDlg.h"
#include "View/Dlg/rechargeActive/TKRechargeActiveDlg.h"
#include "View/Dlg/takePhoto/TKTakePhotoLayer.h"
#include "network/HttpClient.h"

namespace {

using namespace engine2d;
using TillKeep::TKPopup;
using TillKeep::TKPopupManager;

int rounds() {
  const char* text = std::getenv("FARM_DIALOG_ROUNDS");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 3;
}

// How one dialog is opened, closed and given up.
struct DialogCase {
  std::string name;
  // Opens the dialog the way the game does; answers it (null: it could not
  // be opened).
  std::function<TKPopup*()> open;
  // Closes it the way a player does (null: the popup manager closes it).
  std::function<void(TKPopup*)> close;
  // Gives up what the dialog class keeps between openings (its singleton);
  // null for dialogs made anew for each opening.
  std::function<void()> purge;
};

// Names in test output.
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

// Dialogs that need what this farm does not hold (a running activity's
// figures from the server, a building of the map, a jigsaw in progress):
// opened without it they show nothing or close at once. Their opening and
// closing is counted all the same.
bool mayNotShow(const std::string& name) {
  static const std::set<std::string> names = {
      "FBInviteActivityLayer", "LastGlobalActivityLayer", "MateActivityLayer",
      "NpcOrderActivity",      "TKMateScoreLayer",        "TrainOrderActivityLayer",
      "PeddlersBeginUI",       "TKBuyExpandArchUI",       "TKJigsawDlg"};
  return names.count(name) > 0;
}

void show(TKPopup* dialog) {
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}

// A dialog kept as a singleton between openings.
template <class T>
DialogCase singleton(const char* name, std::function<void(T*)> prepare = nullptr) {
  return DialogCase{name,
                    [prepare]() -> TKPopup* {
                      T* dialog = T::shared();
                      if (prepare) prepare(dialog);
                      show(dialog);
                      return dialog;
                    },
                    nullptr, [] { T::shared()->purgePopup(); }};
}

// A dialog made anew for each opening; the popup manager holds it while it
// shows.
template <class T>
DialogCase created(const char* name, std::function<void(T*)> prepare = nullptr) {
  return DialogCase{name,
                    [prepare]() -> TKPopup* {
                      T* dialog = T::create();
                      if (prepare) prepare(dialog);
                      show(dialog);
                      return dialog;
                    },
                    nullptr, nullptr};
}

// The target of a payment sheet's answers.
class Sink : public CCObject {
 public:
  void done() {}
};

// The tutorial's speech bubble: made by the tutorial step, which keeps
// only the last one.
DialogCase introduceBubble() {
  return DialogCase{"TKIntroduceLayer",
                    []() -> TKPopup* {
                      auto* bubble = new TillKeep::TKIntroduceLayer();
                      bubble->setData("tutorial_1", false);
                      show(bubble);
                      bubble->release();  // the manager holds it while it shows
                      return bubble;
                    },
                    nullptr, nullptr};
}

// The store's payment sheet, answering to a target of its own.
DialogCase paySheet() {
  return DialogCase{"TKPaySheet",
                    []() -> TKPopup* {
                      auto* sink = new Sink();
                      TillKeep::TKPaySheet* sheet = TillKeep::TKPaySheet::create(
                          "Pay?", CCCallFunc::create(sink, callfunc_selector(Sink::done)),
                          CCCallFunc::create(sink, callfunc_selector(Sink::done)));
                      sink->release();
                      show(sheet);
                      return sheet;
                    },
                    nullptr, nullptr};
}

// The level-up dialog: OK closes it, drops the singleton and runs the
// level's steps.
DialogCase levelUp() {
  return DialogCase{"TKLevelUpLayer1",
                    []() -> TKPopup* {
                      TillKeep::TKLevelUpLayer1* dialog = TillKeep::TKLevelUpLayer1::shared()->setLevel(
                          TillKeep::TKGameObjectManager::shared()->getActivePlayer()->level);
                      show(dialog);
                      return dialog;
                    },
                    [](TKPopup* dialog) {
                      static_cast<TillKeep::TKLevelUpLayer1*>(dialog)->onOkBtnClick(nullptr, 0);
                    },
                    [] {
                      if (TillKeep::TKLevelUpLayer1::hasShared()) {
                        TillKeep::TKLevelUpLayer1::shared()->purgePopup();
                      }
                    }};
}

// The cash chest opened without a chest on the map: its close asks the
// server to clear a chest there is none of, and the refusal's retry dialog
// (the shared confirmation dialog) keeps the command for a retry until it
// is shown again; given up with it.
DialogCase cashChest() {
  DialogCase c = singleton<TillKeep::CashChestUI>("CashChestUI");
  c.purge = [] {
    TillKeep::CashChestUI::shared()->purgePopup();
    TillKeep::TKConfirmLayer::shared()->purgePopup();
  };
  return c;
}

// A wishing well of the farm's settings, off the map, for the well's
// dialogs: locked (level 0: the unlock dialog lists its materials) or open
// with `slots` wish slots (the wish dialog builds a cell per slot and one
// to buy a slot). Each opening gets a new one, which the dialog holds in
// place of the last.
TillKeep::TKIsoWishingWell* wellForDialog(int level, int slots) {
  constexpr int kWishWell = 240004;
  CCDictionary* settings = TillKeep::TKGameController::shared()->getWishWellDic();
  if (settings == nullptr) {
    ADD_FAILURE() << "the farm's load answered no wishing-well settings";
    return nullptr;
  }
  TillKeep::TKWishWell* model = TillKeep::TKWishWell::create();
  model->itemId = kWishWell;
  model->level = level;
  model->dataId = level > 0 ? 1 : -1;
  model->setWishWellData(settings);
  model->grids = slots;
  model->buildingRow = TillKeep::TKModelRows::building(kWishWell);
  model->workshopRow = model->buildingRow;
  TillKeep::TKIsoWishingWell* view = TillKeep::TKIsoWishingWell::create();
  if (view == nullptr) return nullptr;
  view->initData(model);
  view->initSkin();
  return view;
}

std::string typeName(CCObject* object) {
  const char* mangled = typeid(*object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && plain ? plain.get() : mangled;
}

// The tracked objects still alive, counted by type.
std::string survivors() {
  std::map<std::string, int> byType;
  for (CCObject* object : trackedLiveObjects()) ++byType[typeName(object)];
  std::ostringstream out;
  for (const auto& [type, n] : byType) out << "\n  " << n << " x " << type;
  return out.str();
}

class DialogLeaks : public dlgtest::DlgTest,
                    protected gamekit::ServerFarmEnv,
                    public ::testing::WithParamInterface<DialogCase> {
 protected:
  // One server process for every case of the program (starting one is most
  // of a case's time under the sanitizers); each case logs in anew.
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    if (s_server == nullptr) {
      gamekit::FarmServer::Options options;
      options.control = true;
      s_server = new gamekit::FarmServer();
      ASSERT_TRUE(s_server->start(options));
    }
    // What startServer does, with the program's server.
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    gamekit::useTestClient("ios");
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKHttpClient::destroyInstance();
    s_server->useAsGameServer();
    TillKeep::TKStaticData::shared();
    TillKeep::TKNetController::shared();
    CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:dialog-leaks", "dialog-leaks-device"));
    // The wishing well's settings, as the game's reading of the load keeps
    // them (the well's dialogs price and list from them).
    if (auto* well = dynamic_cast<CCDictionary*>(loadGameData()->objectForKey("wishingWellCfg"))) {
      TillKeep::TKGameController::shared()->setWishWellDic(well);
    }
    settle();
  }
  void TearDown() override {
    setLiveObjectTracking(false);
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    if (GetParam().purge) GetParam().purge();
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  // Lets what an opening or closing started run out: the open effect and
  // the backdrop's fade, the commands sent and their answers, the queued
  // notifications (which hold what they name) and the autorelease pool.
  // Requests outside the game's command queue (statistics, portraits) are
  // waited for too: a request is an object until its answer is handed
  // out, so one answered during the count would read as a dialog's fault.
  void settle() {
    pump.step(20, 1.0 / 60);
    gamekit::pumpUntil([] {
      return TillKeep::TKNetController::shared()->requestQueueIsEmpty() &&
             TillKeep::TKHttpClient::getInstance()->getRequestQueueSize() == 0 &&
             engine2d::extension::CCHttpClient::getInstance()->getOutstandingRequestCount() == 0;
    });
    drainQueue();
    pump.step(2, 1.0 / 60);
  }
  // One opening and closing; false when the dialog did not show.
  bool cycle() {
    const DialogCase& c = GetParam();
    TKPopup* dialog = c.open();
    settle();
    if (dialog == nullptr) return false;
    const bool shown = gamekit::currentPopup() == dialog;
    if (c.close) {
      c.close(dialog);
    } else {
      TKPopupManager::shared()->closePopup();
    }
    settle();
    // Whatever the closing brought up goes too.
    gamekit::resetPopupManager();
    settle();
    return shown;
  }
  static gamekit::FarmServer* s_server;

  void giveUp() {
    if (GetParam().purge) GetParam().purge();
    settle();
  }
};

gamekit::FarmServer* DialogLeaks::s_server = nullptr;

TEST_P(DialogLeaks, OpenedAndClosedLeavesNothingAlive) {
  // The first openings fill the caches that stay (some dialogs ask the
  // server on their first opening and show its answer on the next).
  const bool shown = cycle();
  if (!mayNotShow(GetParam().name)) {
    ASSERT_TRUE(shown) << GetParam().name << " did not show";
  }
  cycle();
  giveUp();
  const std::size_t before = liveObjectCount();
  setLiveObjectTracking(true);
  cycle();
  const std::size_t kept = liveObjectCount();  // what the dialog keeps between openings
  for (int i = 1; i < rounds(); ++i) {
    cycle();
    if (liveObjectCount() != kept) {
      ADD_FAILURE() << GetParam().name << ": opening " << (i + 1) << " left "
                    << static_cast<long>(liveObjectCount() - kept)
                    << " more objects alive than the first; alive since the count:" << survivors();
      return;
    }
  }
  giveUp();
  EXPECT_EQ(liveObjectCount(), before)
      << GetParam().name << " given up: made since the count and still alive:" << survivors();
}

// Every dialog class and how it is opened.
std::vector<DialogCase> dialogCases() {
  return {
    levelUp(), introduceBubble(), paySheet(),
    singleton<TillKeep::AchievementLayer>("AchievementLayer"),
    cashChest(),
    singleton<TillKeep::ChestUI>("ChestUI"),
    singleton<TillKeep::EnlargeHome>("EnlargeHome"),
    singleton<TillKeep::EnvelopeLayer>("EnvelopeLayer"),
    created<TillKeep::FBInviteActivityLayer>("FBInviteActivityLayer"),
    singleton<TillKeep::FriendSelectUI>("FriendSelectUI"),
    singleton<TillKeep::GlobalActivityLayer>("GlobalActivityLayer"),
    created<TillKeep::LastGlobalActivityLayer>("LastGlobalActivityLayer"),
    singleton<TillKeep::LoginEveLayer2>("LoginEveLayer2"),
    created<TillKeep::MateActivityLayer>("MateActivityLayer"),
    singleton<TillKeep::NewAniLayer>("NewAniLayer"),
    singleton<TillKeep::Newspaper>("Newspaper"),
    created<TillKeep::NpcOrderActivity>("NpcOrderActivity"),
    singleton<TillKeep::OrderCarLayer>("OrderCarLayer"),
    singleton<TillKeep::PeddlerChooseUI>("PeddlerChooseUI"),
    singleton<TillKeep::PeddlersBackUI>("PeddlersBackUI"),
    singleton<TillKeep::PeddlersBeginUI>("PeddlersBeginUI"),
    singleton<TillKeep::PeddlersBuyTimesUI>("PeddlersBuyTimesUI"),
    singleton<TillKeep::PeddlersRestUI>("PeddlersRestUI"),
    singleton<TillKeep::RainBowHorseLayer2>("RainBowHorseLayer2"),
    singleton<TillKeep::SevenDaysRewardLayer>("SevenDaysRewardLayer"),
    singleton<TillKeep::ShopUI>("ShopUI"),
    singleton<TillKeep::StorageLayer>("StorageLayer"),
    singleton<TillKeep::TKAddFriendLayer>("TKAddFriendLayer"),
    singleton<TillKeep::TKAllFriendSelectLayer>("TKAllFriendSelectLayer"),
    singleton<TillKeep::TKAnimalBookLayer>("TKAnimalBookLayer"),
    singleton<TillKeep::TKChestNotFindLayer>("TKChestNotFindLayer"),
    singleton<TillKeep::TKCircusLayer>("TKCircusLayer"),
    singleton<TillKeep::TKConfirmLayer>("TKConfirmLayer"),
    singleton<TillKeep::TKDailySignInWarn>("TKDailySignInWarn"),
    singleton<TillKeep::TKDiscountLayer>("TKDiscountLayer"),
    singleton<TillKeep::TKFreeGiftBoxLayer>("TKFreeGiftBoxLayer"),
    singleton<TillKeep::TKGrowthFundLayer>("TKGrowthFundLayer"),
    singleton<TillKeep::TKHelpLayer>("TKHelpLayer"),
    singleton<TillKeep::TKHerdingDogLayer>("TKHerdingDogLayer"),
    singleton<TillKeep::TKLanguageLayer>("TKLanguageLayer"),
    singleton<TillKeep::TKLevelOpenLayer>("TKLevelOpenLayer"),
    created<TillKeep::TKMateScoreLayer>("TKMateScoreLayer"),
    singleton<TillKeep::TKMerchantsUI>("TKMerchantsUI"),
    singleton<TillKeep::TKNewAnimalConfirmLayer>("TKNewAnimalConfirmLayer"),
    singleton<TillKeep::TKNewFriendMailLayer>("TKNewFriendMailLayer"),
    singleton<TillKeep::TKNewbieIntroLayer>("TKNewbieIntroLayer"),
    created<TillKeep::TKNextTrainOrderLayer>("TKNextTrainOrderLayer"),
    singleton<TillKeep::TKNpcOrderLayer>("TKNpcOrderLayer"),
    singleton<TillKeep::TKPeddlerIntroLayer>("TKPeddlerIntroLayer"),
    singleton<TillKeep::TKPetChoosePanel>("TKPetChoosePanel"),
    singleton<TillKeep::TKRareForestLayer>("TKRareForestLayer"),
    singleton<TillKeep::TKSettingLayer>("TKSettingLayer"),
    singleton<TillKeep::TKShowAniDlgLayer>("TKShowAniDlgLayer"),
    singleton<TillKeep::TKSpeTreePop>("TKSpeTreePop"),
    singleton<TillKeep::TKThanksLetterLayer>("TKThanksLetterLayer"),
    singleton<TillKeep::TKTicketLayer>("TKTicketLayer"),
    singleton<TillKeep::TKTrainOrderLayer>("TKTrainOrderLayer"),
    singleton<TillKeep::TKVersionUpdateLayer>("TKVersionUpdateLayer"),
    singleton<TillKeep::TKVipWarn>("TKVipWarn"),
    singleton<TillKeep::TKWarnLayer>("TKWarnLayer"),
    singleton<TillKeep::TKWinnowerGivePopup>("TKWinnowerGivePopup"),
    singleton<TillKeep::TKWinnowerLevelUpPopup>("TKWinnowerLevelUpPopup"),
    singleton<TillKeep::TKWinnowerRepairPopup>("TKWinnowerRepairPopup"),
    singleton<TillKeep::TradeInfoPopup>("TradeInfoPopup"),
    singleton<TillKeep::TradePopup>("TradePopup"),
    singleton<TillKeep::TradeSelectPopup>("TradeSelectPopup"),
    created<TillKeep::TrainOrderActivityLayer>("TrainOrderActivityLayer"),
    singleton<TillKeep::TrainScoreUI>("TrainScoreUI"),
    singleton<TillKeep::WishWellUnlockPopup>(
        "WishWellUnlockPopup",
        [](TillKeep::WishWellUnlockPopup* d) { d->setBuild(wellForDialog(0, 0)); }),
    singleton<TillKeep::WishWellUpgradePopup>(
        "WishWellUpgradePopup",
        [](TillKeep::WishWellUpgradePopup* d) { d->setBuild(wellForDialog(1, 1)); }),
    singleton<TillKeep::WishWellVowPopup>(
        "WishWellVowPopup", [](TillKeep::WishWellVowPopup* d) { d->setBuild(wellForDialog(1, 2)); }),
    singleton<TillKeep::giftCardRewardDlg>("giftCardRewardDlg"),
    singleton<TillKeep::loadScreen>("loadScreen"),
    singleton<TillKeep::TKBuyExpandArchUI>("TKBuyExpandArchUI"),
    singleton<TillKeep::TKCharmRankLayer>("TKCharmRankLayer"),
    singleton<TillKeep::TKChooseGenderConfirmDlg>("TKChooseGenderConfirmDlg"),
    singleton<TillKeep::TKConGiftLayer>("TKConGiftLayer"),
    singleton<TillKeep::TKConfirmCashLayer>("TKConfirmCashLayer"),
    singleton<TillKeep::TKDelMsgConfirmDlg>("TKDelMsgConfirmDlg"),
    singleton<TillKeep::TKEditPhotoLayer>("TKEditPhotoLayer"),
    singleton<TillKeep::TKEnvelopeForGearLayer>("TKEnvelopeForGearLayer"),
    singleton<TillKeep::TKEnvelopeLayer2>("TKEnvelopeLayer2"),
    singleton<TillKeep::TKFriendLayer2>("TKFriendLayer2"),
    singleton<TillKeep::TKGuardLayer>("TKGuardLayer"),
    singleton<TillKeep::TKJigsawDlg>("TKJigsawDlg"),
    singleton<TillKeep::TKJigsawWarn>("TKJigsawWarn"),
    singleton<TillKeep::TKLimitDlg>("TKLimitDlg"),
    singleton<TillKeep::TKNewBoxLayer>("TKNewBoxLayer"),
    singleton<TillKeep::TKNewCircusLayer>("TKNewCircusLayer"),
    singleton<TillKeep::TKPetMateResultPanel>("TKPetMateResultPanel"),
    singleton<TillKeep::TKRechargeActiveDlg>("TKRechargeActiveDlg"),
    singleton<TillKeep::TKRechargeLayer>("TKRechargeLayer"),
    singleton<TillKeep::TKRechargePkg>("TKRechargePkg"),
    singleton<TillKeep::TKSendMsgDlg>("TKSendMsgDlg"),
    singleton<TillKeep::TKTakePhotoLayer>("TKTakePhotoLayer"),
    singleton<TillKeep::TKVipDlg>("TKVipDlg"),
    singleton<TillKeep::TKWFriendSelectUI>("TKWFriendSelectUI"),
    singleton<TillKeep::TKWorkshopUpgradeDlg2>("TKWorkshopUpgradeDlg2"),
  };
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLeaks, ::testing::ValuesIn(dialogCases()),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// Every class of the game that derives from TKPopup (through any base) has
// a row above, or is named here with why it has none: a new dialog cannot
// escape the count.
TEST(DialogLeakTable, CoversEveryDialogClass) {
  static const std::set<std::string> without = {
      // Bases and generated layout bases: their dialogs have rows.
      "GameUIFactory",
      // Cells and entries drawn inside a dialog (counted with it).
      "NewspaperEntry", "TKDailyDealItem", "TKGotoFacebookItem", "TKNewsAdvertiseItem",
      "TKNewspaperItem", "TKAnimalBookCell2", "TKThanksLetterItem", "WishWellUnlockCell",
      "WishWellVowCell",
      // The HUD: made once with the scene, never closed.
      "Gui",
      // The tap menu and the production bar of a map object: opened on a
      // building of the stage, not through the popup manager.
      "ClickTips", "ProgressBar"};
  std::map<std::string, std::vector<std::string>> basesOf;
  const std::regex decl(R"(class\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(FARM_SOURCE_DIR) + "/Classes")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), decl), end; it != end; ++it) {
      std::stringstream bases((*it)[2].str());
      std::string base;
      while (std::getline(bases, base, ',')) {
        const std::regex last(R"((\w+)\s*$)");
        std::smatch name;
        if (std::regex_search(base, name, last)) basesOf[(*it)[1].str()].push_back(name[1].str());
      }
    }
  }
  std::function<bool(const std::string&)> isPopup = [&](const std::string& name) {
    for (const std::string& base : basesOf[name]) {
      if (base == "TKPopup" || isPopup(base)) return true;
    }
    return false;
  };
  std::set<std::string> rows;
  for (const DialogCase& c : dialogCases()) rows.insert(c.name);
  int popups = 0;
  for (const auto& [name, bases] : basesOf) {
    if (!isPopup(name)) continue;
    ++popups;
    const bool base = name.size() > 4 && name.compare(name.size() - 4, 4, "Base") == 0;
    if (base || without.count(name) > 0) continue;
    EXPECT_EQ(rows.count(name), 1u) << name << " derives from TKPopup and has no row";
  }
  EXPECT_GT(popups, 100) << "the class scan found too few dialogs";
}

}  // namespace
