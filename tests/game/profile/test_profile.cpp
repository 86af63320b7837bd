// The profile and settings dialog against the local game server: the tabs
// on the own and a friend's farm, the rename the server agrees to or
// refuses, the settings switches, the language choice and its reload, and
// head photos picked from a file, uploaded, made the portrait.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Controller/TKGameController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKPhotoPicker.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Language/TKLanguageCell.h"
#include "View/Dlg/Language/TKLanguageLayer.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Dlg/editPhoto/TKEditPhotoLayer.h"
#include "View/Dlg/takePhoto/TKTakePhotoLayer.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"

using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCString;
using TillKeep::TKEditPhotoLayer;
using TillKeep::TKLanguageCell;
using TillKeep::TKLanguageLayer;
using TillKeep::TKPlayer;
using TillKeep::TKSettingLayer;
using TillKeep::TKStaticData;
using TillKeep::TKTakePhotoLayer;

namespace {

const std::string kPicture = std::string(FARM_SOURCE_DIR) + "/tests/data/images/quadrants.jpg";

// Treats a missing node as not shown, so EXPECT_EQ(shown(x), false) passes both when a getter
// returns null and when the node exists but is hidden; where the difference matters, the tests
// assert on the pointer separately.
bool shown(CCNode* node) { return node != nullptr && node->isVisible(); }

// A null label gives the empty string, so a comparison fails with a readable message instead of
// crashing; the header-title wait also uses the empty string to mean "not filled yet".
std::string text(engine2d::CCLabelTTF* label) { return label != nullptr ? label->getString() : ""; }

/// Counts the postings of one notification on the game's centre.
class Counter : public CCObject {
 public:
  // Observes only the given name and passes no sender filter, so a posting of that name from any
  // object is counted; the name is kept as a copy because the destructor needs it to unregister.
  explicit Counter(const char* name) : name_(name) {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(Counter::onPost), name, nullptr);
  }
  // Unregisters so that a Counter on the stack is no longer called once its test scope ends;
  // otherwise the centre would keep a pointer to a destroyed object.
  ~Counter() override {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(
        this, name_.c_str());
  }
  // The posted object is ignored because only the number of postings is checked, for example
  // reloads.count staying at 1 after the language already in use is picked again.
  void onPost(CCObject*) { ++count; }
  int count = 0;

 private:
  std::string name_;
};

// Every test starts logged in, with English texts and an empty popup stack; TearDown resets the
// shared dialogs so tab, chooser and neighbour state do not carry over into the next test.
class ProfileServer : public isotest::WorkshopServerTest {
 protected:
  void SetUp() override {
    WorkshopServerTest::SetUp();
    // A fatal failure in the base setup stops here, so login is never attempted without a working
    // environment.
    if (HasFatalFailure()) return;
    gamekit::resetPopupManager();
    TillKeep::TKLocalization* texts = TillKeep::TKLocalization::sharedLocalization();
    // The language is set and the English XML is read explicitly, so label comparisons start from
    // English whatever an earlier test picked.
    texts->setLanguage("en");
    texts->readLocalizationXML(gamekit::gameResourceDir() + "/text_en.xml");
    ASSERT_TRUE(login());
    // The album as the game's load-game reading keeps it.
    if (auto* album = dynamic_cast<CCDictionary*>(loadGameData()->objectForKey("user_album"))) {
      // Copies the album and its is_open flag into player and session; the tab test expects
      // albumIsOpen >= 1 from this. If the key is missing or is not a dictionary, both values stay
      // unchanged.
      player()->setAlbumData(album);
      session()->albumIsOpen = album->valueForKey("is_open")->intValue();
    }
  }
  void TearDown() override {
    // Removes any chooser a test installed, so a later test does not get this test's lambda, which
    // may capture locals that no longer exist.
    TillKeep::TKPhotoPicker::setChooser(nullptr);
    gamekit::resetPopupManager();
    // All four dialogs are process-wide singletons. Purging each one resets its tab and contents,
    // which the fresh-dialog test relies on when it expects tab 2 after a purge.
    for (TillKeep::TKPopup* dialog :
         std::initializer_list<TillKeep::TKPopup*>{TKSettingLayer::shared(), TKLanguageLayer::shared(),
                                                    TKTakePhotoLayer::shared(),
                                                    TKEditPhotoLayer::shared()}) {
      dialog->purgePopup();
    }
    // Clears the visited farm so the next test opens the dialog on the player's own farm.
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    // Only the localization language is reset here; tests that depend on the stored language set
    // TKStaticData's value to "en" themselves.
    TillKeep::TKLocalization::sharedLocalization()->setLanguage("en");
    WorkshopServerTest::TearDown();
  }
  // Opens the dialog as the HUD's head image does.
  TKSettingLayer* open(int tab) {
    TKSettingLayer* dialog = TKSettingLayer::shared();
    // setTabIndex returns the dialog, so the call chains into showPopup. The EXPECT that follows
    // is non-fatal, so the caller always gets the pointer back.
    TillKeep::TKPopupManager::shared()->showPopup(dialog->setTabIndex(tab), true, nullptr, nullptr,
                                                  true);
    EXPECT_EQ(gamekit::currentPopup(), dialog);
    return dialog;
  }
  // Pumps for a fixed 300 ms with a condition that never holds, giving pending server replies time
  // to land. It is used before asserting that something did not happen, where there is no event to
  // wait for.
  void settle() { gamekit::pumpUntil([] { return false; }, std::chrono::milliseconds(300)); }
  // Matches the command name with its quotes, so bodyOf("user/Location") returns the last request
  // body containing "\"user/Location\"".
  std::string bodyOf(const std::string& command) { return lastBodyWith("\"" + command + "\""); }
};

// -- frame and tabs -------------------------------------------------------------------

TEST_F(ProfileServer, TabsShowTheirBodiesOnTheOwnFarm) {
  EXPECT_GE(session()->albumIsOpen, 1) << "a new farm has the album open";
  // Each row gives a tab and which of rename, settings, message board and user-info header must be
  // visible: tab 1 shows rename and header, tab 2 only settings, tab 3 the board and header.
  struct Case {
    int tab;
    bool rename, settings, board, header;
  } const cases[] = {{1, true, false, false, true},
                     {2, false, true, false, false},
                     {3, false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // Cleared for each row so that open() finds the dialog on top of the stack rather than above
    // the previous row's copy.
    gamekit::resetPopupManager();
    TKSettingLayer* dialog = open(c.tab);
    EXPECT_EQ(shown(dialog->getRenameLayer()), c.rename);
    EXPECT_EQ(shown(dialog->getSetFunLayer()), c.settings);
    EXPECT_EQ(shown(dialog->getLeaveMsgLayer()), c.board);
    EXPECT_EQ(shown(dialog->getUserInfoLayer()), c.header);
    // On the own farm the settings tab button is visible and enabled whatever tab is open; the
    // friend's-farm test checks the opposite.
    EXPECT_TRUE(shown(dialog->getTabButton(2)));
    EXPECT_TRUE(dialog->getTabButton(2)->isEnabled());
  }
  // Tab clicks switch the body and remember the tab.
  TKSettingLayer* dialog = TKSettingLayer::shared();
  // The handlers are called directly with a null sender; no real button press is needed to switch
  // the body.
  dialog->onTab2Click(nullptr, 0);
  EXPECT_EQ(dialog->getTabIndex(), 2);
  EXPECT_TRUE(shown(dialog->getSetFunLayer()));
  dialog->onTab1Click(nullptr, 0);
  EXPECT_EQ(dialog->getTabIndex(), 1);
  EXPECT_TRUE(shown(dialog->getRenameLayer()));
  EXPECT_FALSE(shown(dialog->getSetFunLayer()));
}

TEST_F(ProfileServer, ANewDialogOpensOnSettingsAndAClosedAlbumShowsThem) {
  // Purging gives a fresh singleton, whose tab index must then be 2.
  TKSettingLayer::shared()->purgePopup();
  EXPECT_EQ(TKSettingLayer::shared()->getTabIndex(), 2);
  // With the album closed, tab 1 keeps showing the settings body and hides the rename controls.
  session()->albumIsOpen = 0;
  TKSettingLayer* dialog = open(2);
  dialog->onTab1Click(nullptr, 0);
  EXPECT_EQ(dialog->getTabIndex(), 1);
  EXPECT_TRUE(shown(dialog->getSetFunLayer()));
  EXPECT_FALSE(shown(dialog->getRenameLayer()));
}

TEST_F(ProfileServer, ProfileTabShowsTheFarm) {
  // A sex of 0 is the no-gender case the hint depends on; the value is set to 3 further down and
  // onActive is called again to remove the hint.
  player()->sex = 0;
  TKSettingLayer* dialog = open(1);
  EXPECT_EQ(text(dialog->getFarmNameLb()), player()->displayName);
  // The level label is the decimal form of the level, so level 7 shows "7".
  EXPECT_EQ(text(dialog->getLevelTxt()), std::to_string(player()->level));
  ASSERT_NE(dialog->getNameEditBox(), nullptr);
  EXPECT_TRUE(shown(dialog->getNamedLayer()));
  EXPECT_TRUE(shown(dialog->getNameBgSp()));
  EXPECT_TRUE(shown(dialog->getNameLb()));
  EXPECT_FALSE(shown(dialog->getVisitFriendLayer()));
  EXPECT_FALSE(shown(dialog->getSendGiftBtn()));
  // No gender chosen: the hint points at the portrait, and goes at the next showing.
  EXPECT_NE(dialog->getUserInfoLayer()->getChildByTag(TKSettingLayer::kGenderHintTag), nullptr);
  EXPECT_FALSE(shown(dialog->getGenderSp()));
  // An empty album: every slot's photo hidden, no portrait mark.
  for (int i = 0; i < 4; ++i) {
    // Slot i uses tag i+10 for its photo and i+20 for its portrait mark; for slot 2 these are 12
    // and 22, and the upload test later expects tag 12 to be shown.
    EXPECT_FALSE(shown(dialog->getHeadImgLayer()->getChildByTag(i + 10))) << i;
    EXPECT_FALSE(shown(dialog->getHeadImgLayer()->getChildByTag(i + 20))) << i;
  }
  player()->sex = 3;
  dialog->onActive();
  EXPECT_EQ(dialog->getUserInfoLayer()->getChildByTag(TKSettingLayer::kGenderHintTag), nullptr);
}

TEST_F(ProfileServer, AFriendsFarmHidesSettingsAndOffersFollowControls) {
  // The server creates a second player linked to the logged-in one and returns its positive id.
  const int friendId = server.makeFriendPlayer(player()->gameuid, "Bea");
  ASSERT_GT(friendId, 0);
  TKPlayer* neighbour = TKPlayer::create();
  neighbour->gameuid = friendId;
  neighbour->displayName = "Bea";
  // ScopedNeighbor makes this player the visited farm for the rest of the test body.
  gamekit::ScopedNeighbor visit(neighbour);
  // Levels 9 and 10 lie on either side of the send-gift threshold; the button must appear only at
  // level 10.
  player()->level = 9;
  TKSettingLayer* dialog = open(1);
  EXPECT_FALSE(shown(dialog->getTabButton(2)));
  EXPECT_FALSE(dialog->getTabButton(2)->isEnabled());
  EXPECT_FALSE(shown(dialog->getNamedLayer()));
  EXPECT_TRUE(shown(dialog->getVisitFriendLayer()));
  EXPECT_EQ(dialog->getNameEditBox(), nullptr);
  // No farm-name box to type into: a friend's name is not changed from here.
  EXPECT_FALSE(shown(dialog->getNameBgSp()));
  EXPECT_FALSE(shown(dialog->getNameLb()));
  // The follow tick stands clear of the (un)follow button.
  CCNode* tick = dialog->getVisitFriendLayer()->getChildByTag(1);
  ASSERT_NE(tick, nullptr);
  for (unsigned int i = 0; i < dialog->getVisitFriendLayer()->getChildrenCount(); ++i) {
    auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(
        dialog->getVisitFriendLayer()->getChildren()->objectAtIndex(i));
    if (button != nullptr) {
      EXPECT_FALSE(button->boundingBox().intersectsRect(tick->boundingBox()));
    }
  }
  EXPECT_FALSE(shown(dialog->getSendGiftBtn())) << "below level 10";
  // Reset so the dialog is shown again and laid out for level 10, rather than staying as it was at
  // level 9.
  gamekit::resetPopupManager();
  player()->level = 10;
  dialog = open(1);
  EXPECT_TRUE(shown(dialog->getSendGiftBtn()));
  // The NPC farm has no follow controls.
  neighbour->gameuid = TKSettingLayer::kNpcGameuid;
  // Changing the gameuid of the existing neighbour and rerunning only the follow-area layout must
  // hide tags 1 and 4.
  dialog->dealWithVisitFriendLayer();
  EXPECT_FALSE(shown(dialog->getVisitFriendLayer()->getChildByTag(1)));
  EXPECT_FALSE(shown(dialog->getVisitFriendLayer()->getChildByTag(4)));
}

TEST_F(ProfileServer, UnfollowAsksFirstAndARefusalPutsTheFarmBack) {
  const int friendId = server.makeFriendPlayer(player()->gameuid, "Bea");
  ASSERT_GT(friendId, 0);
  struct Case {
    const char* what;
    int gameuid;
    bool kept;  // the server refused: the farm is followed again
  } const cases[] = {{"a friend", friendId, false}, {"a farm the server does not know", 999999, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gamekit::resetPopupManager();
    TKPlayer* neighbour = TKPlayer::create();
    neighbour->gameuid = c.gameuid;
    neighbour->displayName = "Bea";
    // Added as followed before the dialog opens, so label tag 4 reads the "cancelfollow" text.
    session()->addCareList(neighbour, 0);
    gamekit::ScopedNeighbor visit(neighbour);
    TKSettingLayer* dialog = open(1);
    EXPECT_EQ(text(dynamic_cast<engine2d::CCLabelTTF*>(dialog->getVisitFriendLayer()->getChildByTag(4))),
              TillKeep::TKLocalization::sharedLocalization()->getRawText("cancelfollow"));
    // The count is taken before the click, so the wait below looks for exactly one new request
    // instead of an absolute total.
    const int before = commandsSeen("relation/RemoveGameFriendNew");
    dialog->onVisitFriendClick(nullptr, 0);
    ASSERT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared()) << "asks first";
    // Runs the confirm layer's OK callback directly.
    TillKeep::TKConfirmLayer::shared()->getOkFunction()->execute();
    EXPECT_NE(session()->getFriendType(c.gameuid), 1) << "gone at once";
    ASSERT_TRUE(gamekit::pumpUntil(
        [&] { return commandsSeen("relation/RemoveGameFriendNew") == before + 1; }));
    settle();
    // After the reply, only the refused row is followed (friend type 1) again.
    EXPECT_EQ(session()->getFriendType(c.gameuid) == 1, c.kept);
    if (!c.kept) session()->removeCareList(neighbour, 1);
  }
}

// -- rename ------------------------------------------------------------------------------

TEST_F(ProfileServer, RenameSendsOnlyANewNameAndTheServerKeepsIt) {
  TKSettingLayer* dialog = open(1);
  const std::string before = player()->displayName;
  // Three names that must not reach the server: empty, "My Farm" and the current name. Each goes
  // through onFinishEdit, then settle gives any stray request time to appear before the count is
  // checked as 0.
  const char* ignored[] = {"", "My Farm", before.c_str()};
  for (const char* name : ignored) {
    dialog->getNameEditBox()->setText(name);
    dialog->onFinishEdit(nullptr, 0);
  }
  settle();
  EXPECT_EQ(commandsSeen("user/ChangeFarmName"), 0);
  dialog->getNameEditBox()->setText("Sunny Acres");
  dialog->onFinishEdit(nullptr, 0);
  EXPECT_EQ(player()->displayName, "Sunny Acres") << "shown at once";
  EXPECT_EQ(text(dialog->getFarmNameLb()), "Sunny Acres");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("user/ChangeFarmName") == 1; }));
  // The request body must carry the new name.
  EXPECT_NE(bodyOf("user/ChangeFarmName").find("Sunny Acres"), std::string::npos);
  // A new login hands out the stored name.
  settle();
  // Logs in again with the same account; the name in the login data proves the server stored the
  // rename, not just the client.
  ASSERT_TRUE(gamekit::ServerFarmEnv::login("dev:workshop-player", "workshop-device", 1));
  EXPECT_STREQ(loginData()->valueForKey("displayname")->getCString(), "Sunny Acres");
}

TEST_F(ProfileServer, ARefusedRenamePutsTheOldNameBack) {
  TKSettingLayer* dialog = open(1);
  const std::string before = player()->displayName;
  dialog->getNameEditBox()->setText("tab\there");  // the server takes no control characters
  dialog->onFinishEdit(nullptr, 0);
  // The new name is applied locally first; the wait below passes only once the refusal restores
  // the earlier name.
  EXPECT_EQ(player()->displayName, "tab\there");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->displayName == before; }));
  // The label is restored as well as the model value.
  EXPECT_EQ(text(dialog->getFarmNameLb()), before);
}

// -- settings tab -----------------------------------------------------------------------

TEST_F(ProfileServer, SettingsSwitchesStoreTheirValues) {
  TillKeep::TKAudioEngine* audio = TillKeep::TKAudioEngine::shared();
  // Half volume is the starting point for the music tap; confirm-cash is turned on so its line
  // starts out visible.
  audio->setBackgroundMusicVolume(0.5f);
  TKStaticData::shared()->setConfirmCash(1);
  TKSettingLayer* dialog = open(2);
  EXPECT_TRUE(shown(dialog->getUseCashLine()));
  dialog->onMusic(nullptr, 0);  // half volume counts as off: the tap turns it on
  EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
  // The music line is hidden at volume 1 and shown at volume 0.
  EXPECT_FALSE(shown(dialog->getMusicLine()));
  dialog->onMusic(nullptr, 0);
  EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
  EXPECT_TRUE(shown(dialog->getMusicLine()));
  dialog->onSetUseCashNotice(nullptr, 0);
  EXPECT_EQ(TKStaticData::shared()->getConfirmCash(), 0);
  EXPECT_FALSE(shown(dialog->getUseCashLine()));
  // Nearby players: on, then off clears the list at once and tells the server.
  TKStaticData::shared()->setNearInt("nearPeople", 0);
  dialog->onNearbyClick(nullptr, 0);
  EXPECT_EQ(TKStaticData::shared()->getNearInt("nearPeople", 0), 1);
  // The list may be null at this point; it is created and retained here so that the off tap has an
  // entry to clear.
  if (session()->nearPlayerList == nullptr) {
    session()->nearPlayerList = engine2d::CCArray::create();
    session()->nearPlayerList->retain();
  }
  session()->nearPlayerList->addObject(TKPlayer::create());
  dialog->onNearbyClick(nullptr, 0);
  // A default of 1 is passed so that a missing key would fail the check against 0.
  EXPECT_EQ(TKStaticData::shared()->getNearInt("nearPeople", 1), 0);
  EXPECT_EQ(session()->nearPlayerList->count(), 0u);
  // The off tap also sends a location request whose body contains "clear".
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("user/Location") >= 1; }));
  EXPECT_NE(bodyOf("user/Location").find("clear"), std::string::npos);
  // Restores full volume so later tests start with music on.
  audio->setBackgroundMusicVolume(1.0f);
}

// A plain test with no server. The rows require dotted parts to compare as numbers: "1.10.0" is
// newer than "1.2.0" although it sorts lower as text, "1.2" equals "1.2.0", and an empty announced
// version never shows the hint.
TEST(SettingsVersion, TheHintShowsForANewerAnnouncedVersion) {
  struct Case {
    const char* installed;
    const char* announced;
    bool hint;
  } const cases[] = {{"1.2.0", "", false},        {"1.2.0", "1.2.0", false},
                     {"1.2.0", "1.10.0", true},   {"1.10.0", "1.9.9", false},
                     {"1.2", "1.2.0", false},     {"1.2.0", "1.2.1", true},
                     {"2.0", "10.0", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(TKSettingLayer::hasNewVersion(c.installed, c.announced), c.hint)
        << c.installed << " against " << c.announced;
  }
}

// -- language ------------------------------------------------------------------------

TEST_F(ProfileServer, TheLanguageChoiceListsFifteenLanguagesAndMarksTheOneInUse) {
  TKSettingLayer* settings = open(2);
  // Set after the dialog opens, so the language list must mark the language in use when it is
  // built.
  TillKeep::TKLocalization::sharedLocalization()->setLanguage("zh_tw");
  settings->onChangeLan(nullptr, 0);
  ASSERT_EQ(gamekit::currentPopup(), TKLanguageLayer::shared());
  TKLanguageCell* holder = TKLanguageCell::shared();
  // 15 codes in rows of three make 5 rows.
  ASSERT_EQ(holder->getCodes().size(), 15u);
  EXPECT_EQ(holder->getRows()->count(), 5u);
  // A separate cell is created, and update(row) fills it for one row at a time.
  TKLanguageCell* cell = TKLanguageCell::create();
  ASSERT_NE(cell, nullptr);
  for (int row = 0; row < 5; ++row) {
    cell->update(row);
    for (int k = 0; k < 3; ++k) {
      // A button's tag is row*3+k, so row 4, column 0 is 12. The mark appears only at row 0,
      // column 1, the position of the language set above.
      EXPECT_EQ(cell->getButton(k)->getTag(), row * 3 + k);
      EXPECT_EQ(shown(cell->getMark(k)), row == 0 && k == 1) << row << "," << k;
    }
  }
  cell->update(3);
  // Row 3, column 2 is code index 11.
  EXPECT_EQ(text(cell->getLabel(2)), "Русский");
}

TEST_F(ProfileServer, PickingALanguageReloadsTheDialogsInIt) {
  TKStaticData::shared()->setLanguage("en");
  TKSettingLayer* settings = open(2);
  settings->onChangeLan(nullptr, 0);
  ASSERT_EQ(gamekit::currentPopup(), TKLanguageLayer::shared());
  // Created before the pick so that the reload posting is counted.
  Counter reloads("MPopupReloadCCBI");
  TKLanguageCell* cell = TKLanguageCell::create();
  cell->update(4);  // "th" is the first of the fifth row
  ASSERT_EQ(cell->getButton(0)->getTag(), 12);
  // The button is passed as the sender; its tag, 12, selects the code.
  cell->onLanguageIconClick(cell->getButton(0), 0);
  EXPECT_EQ(TKStaticData::shared()->getLanguage(), "th");
  TillKeep::TKLocalization* texts = TillKeep::TKLocalization::sharedLocalization();
  EXPECT_EQ(texts->getLanguge(), "th");
  // The stored language and the localization both switch, and the texts are reloaded immediately.
  EXPECT_STREQ(texts->getRawText("setting_lang"), "ภาษา");
  // The settings dialog comes back, reloaded, on its tab.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == settings; }));
  settle();
  // Exactly one reload posting for one language change.
  EXPECT_EQ(reloads.count, 1);
  EXPECT_EQ(settings->getTabIndex(), 2);
  EXPECT_TRUE(shown(settings->getSetFunLayer()));
  // The language in use again: nothing stored, nothing reloaded.
  settings->onChangeLan(nullptr, 0);
  cell->update(4);
  cell->onLanguageIconClick(cell->getButton(0), 0);
  settle();
  EXPECT_EQ(reloads.count, 1);
  EXPECT_EQ(gamekit::currentPopup(), settings);
  // A press that ended a scroll picks nothing.
  settings->onChangeLan(nullptr, 0);
  cell->update(0);
  // dragFarY marks the press as the end of a drag. Row 0's first button, which selects English in
  // the tab-title test, then leaves the language at "th".
  cell->getButton(0)->dragFarY = true;
  cell->onLanguageIconClick(cell->getButton(0), 0);
  EXPECT_EQ(TKStaticData::shared()->getLanguage(), "th");
}

TEST_F(ProfileServer, TheHeaderTitlesFollowALanguageSwitch) {
  TKStaticData::shared()->setLanguage("en");
  TillKeep::TKLocalization* texts = TillKeep::TKLocalization::sharedLocalization();
  const char* keys[] = {"allFriends", "mutualConcern", "myAttention"};
  // The header is filled in English on the profile tab.
  TKSettingLayer* settings = open(1);
  // The header titles may still be empty when open() returns, so the test waits for the first one
  // to be filled.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return text(settings->getHeaderTitle(1)) != ""; }));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(text(settings->getHeaderTitle(i)), texts->getRawText(keys[i - 1])) << i;
  }
  // The English texts are captured before the switch, because getRawText afterwards returns the
  // texts of the new language.
  const std::vector<std::string> english = {texts->getRawText(keys[0]), texts->getRawText(keys[1]),
                                            texts->getRawText(keys[2])};
  // German is picked on the settings tab, then the profile tab shown again.
  settings->onTab2Click(nullptr, 0);
  settings->onChangeLan(nullptr, 0);
  TKLanguageCell* cell = TKLanguageCell::create();
  cell->update(1);  // "de" is the first of the second row
  // Row 1, column 0 gives 1*3+0 = 3.
  ASSERT_EQ(cell->getButton(0)->getTag(), 3);
  cell->onLanguageIconClick(cell->getButton(0), 0);
  ASSERT_EQ(texts->getLanguge(), "de");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == settings; }));
  settle();
  // Back on tab 1 after the reload, the titles must have been filled again in German.
  settings->onTab1Click(nullptr, 0);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(keys[i - 1]);
    // Guards against a key with no German text, where the equality below would pass trivially.
    EXPECT_NE(texts->getRawText(keys[i - 1]), english[i - 1]) << "German text missing";
    EXPECT_EQ(text(settings->getHeaderTitle(i)), texts->getRawText(keys[i - 1]));
  }
}

TEST_F(ProfileServer, NoButtonOfTheBoardLiesOverItsList) {
  TKSettingLayer* settings = open(3);
  CCNode* board = settings->getLeaveMsgLayer();
  ASSERT_NE(board, nullptr);
  CCNode* list = nullptr;
  std::vector<CCNode*> buttons;
  for (unsigned int i = 0; i < board->getChildrenCount(); ++i) {
    auto* child = static_cast<CCNode*>(board->getChildren()->objectAtIndex(i));
    if (dynamic_cast<engine2d::extension::CCControlButton*>(child) != nullptr) {
      buttons.push_back(child);
    } else if (child->getContentSize().width == 600 && child->getContentSize().height == 370) {
      list = child;
    }
  }
  ASSERT_NE(list, nullptr);
  ASSERT_GE(buttons.size(), 2u);  // refresh and write
  for (CCNode* button : buttons) {
    EXPECT_FALSE(button->boundingBox().intersectsRect(list->boundingBox()))
        << "a button at " << button->getPositionX() << "," << button->getPositionY();
  }
}

TEST_F(ProfileServer, TabTitlesInALongerLanguageStayInsideTheirTabs) {
  TKStaticData::shared()->setLanguage("en");
  TKSettingLayer* settings = open(2);
  auto titleWidth = [&](int tab) {
    auto* label = dynamic_cast<engine2d::CCLabelTTF*>(
        settings->getTabButton(tab)->getTitleLabelForState(engine2d::extension::CCControlStateNormal));
    // A missing TTF label gives a huge width, so the EXPECT_LE below fails instead of passing
    // silently.
    return label != nullptr ? label->getContentSize().width : 1e9f;
  };
  // The English font size is recorded so the switch back can be compared with it.
  const float englishSize = settings->getTabButton(2)->getTitleTTFSizeForState(
      engine2d::extension::CCControlStateNormal);
  settings->onChangeLan(nullptr, 0);
  TKLanguageCell* cell = TKLanguageCell::create();
  cell->update(1);  // "de" is the first of the second row
  ASSERT_EQ(cell->getButton(0)->getTag(), 3);
  cell->onLanguageIconClick(cell->getButton(0), 0);
  ASSERT_EQ(TillKeep::TKLocalization::sharedLocalization()->getLanguge(), "de");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == settings; }));
  settle();
  for (int tab = 1; tab <= 3; ++tab) {
    // After the German reload, each tab's title must fit within the preferred width of its button.
    EXPECT_LE(titleWidth(tab), settings->getTabButton(tab)->getPreferredSize().width) << tab;
  }
  // Back in English: the layout's size again.
  settings->onChangeLan(nullptr, 0);
  // Row 0's first button switches back to English.
  cell->update(0);
  cell->onLanguageIconClick(cell->getButton(0), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == settings; }));
  settle();
  // The font size must return exactly to the English value, so a size reduced for German must not
  // persist.
  EXPECT_EQ(settings->getTabButton(2)->getTitleTTFSizeForState(
                engine2d::extension::CCControlStateNormal),
            englishSize);
}

// -- head photos ------------------------------------------------------------------------

TEST_F(ProfileServer, APhotoPickedFromAFileIsUploadedIntoItsSlotAndMadeThePortrait) {
  // Starts at -1 so the later check proves the chooser was called, and shows which source it was
  // asked for.
  int asked = -1;
  TillKeep::TKPhotoPicker::setChooser([&](int source) {
    asked = source;
    return kPicture;
  });
  TKSettingLayer* dialog = open(1);
  // Tag 2 is slot 2's button; passing it as the sender makes the photo dialog select index 2.
  CCNode* slot2 = dialog->getHeadImgLayer()->getChildByTag(2);
  dialog->onHeadImageBtnClick(slot2, 0);
  TKTakePhotoLayer* take = TKTakePhotoLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), take);
  EXPECT_EQ(take->getSelectedIdx(), 2);
  // The title stands clear of the close button.
  ASSERT_NE(take->getInfoTF(), nullptr);
  ASSERT_NE(take->getCloseBtn(), nullptr);
  EXPECT_FALSE(take->getInfoTF()->boundingBox().intersectsRect(take->getCloseBtn()->boundingBox()));
  take->onChoosePhotoBtnClick(nullptr, 0);
  EXPECT_EQ(asked, 1);
  // The 90 x 90 JPEG the picker wrote.
  {
    // Scoped so the decoded image is released before the long waits that follow.
    engine2d::CCImage photo;
    ASSERT_TRUE(photo.initWithImageFile(TillKeep::TKPhotoPicker::headPhotoPath(2).c_str(),
                                        engine2d::CCImage::kFmtJpg));
    EXPECT_EQ(photo.getWidth(), 90);
    EXPECT_EQ(photo.getHeight(), 90);
  }
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return player()->getImageList()->objectForKey("2") != nullptr; }));
  // The value in the image list is the slot's version: "1" after the first upload, and it appears
  // in the URL as "_2.jpg?1".
  EXPECT_STREQ(player()->getImageList()->valueForKey("2")->getCString(), "1");
  EXPECT_EQ(commandsSeen("user/UploadPhotoCN"), 1);
  // The settings dialog is back with the photo in slot 2.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == dialog; }))
      << (gamekit::currentPopup() ? gamekit::currentPopup()->getClassName() : "no popup");
  // Tag 12 is slot 2's photo (10 + 2).
  EXPECT_TRUE(shown(dialog->getHeadImgLayer()->getChildByTag(12)));
  EXPECT_NE(player()->getHeadImgUrl(2).find("_2.jpg?1"), std::string::npos);
  // A second upload gets the next version.
  dialog->onHeadImageBtnClick(dialog->getHeadImgLayer()->getChildByTag(3), 0);
  take = TKTakePhotoLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), take);
  // Slot 3 was clicked, but the index is set back to 2, so the second upload replaces slot 2 and
  // its version becomes "2".
  take->setSelectedIdx(2);
  take->onChoosePhotoBtnClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return std::string(player()->getImageList()->valueForKey("2")->getCString()) == "2"; }));
  // The edit dialog makes it the portrait.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == dialog; }));
  // Once it holds a photo, slot 2 opens the edit dialog instead of the photo dialog.
  dialog->onHeadImageBtnClick(dialog->getHeadImgLayer()->getChildByTag(2), 0);
  TKEditPhotoLayer* edit = TKEditPhotoLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), edit);
  edit->onChosenBtnClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return session()->getIconIndex() == 2; }));
  // Choosing the portrait sends a single UserAlbumCmd request, and the session's icon index
  // becomes 2.
  EXPECT_EQ(commandsSeen("UserAlbumCmd"), 1);
}

TEST_F(ProfileServer, WithoutAFileChooserThePlayerTypesThePath) {
  // With a file chooser installed the path box is not used, so the test is skipped.
  if (TillKeep::TKPhotoPicker::hasFileChooser()) GTEST_SKIP() << "a desktop file chooser is installed";
  TKSettingLayer* dialog = open(1);
  dialog->onHeadImageBtnClick(dialog->getHeadImgLayer()->getChildByTag(0), 0);
  TKTakePhotoLayer* take = TKTakePhotoLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), take);
  take->onChoosePhotoBtnClick(nullptr, 0);
  ASSERT_NE(take->getPathBox(), nullptr);
  EXPECT_TRUE(shown(take->getPathBox()));
  // A path to a missing file must upload nothing. The real picture entered next uploads into slot
  // 0, the slot that was clicked.
  take->getPathBox()->setText("/no/such/picture.png");
  take->editBoxReturn(take->getPathBox());
  settle();
  EXPECT_EQ(commandsSeen("user/UploadPhotoCN"), 0);
  take->getPathBox()->setText(kPicture.c_str());
  take->editBoxReturn(take->getPathBox());
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return player()->getImageList()->objectForKey("0") != nullptr; }));
  EXPECT_EQ(commandsSeen("user/UploadPhotoCN"), 1);
}

TEST_F(ProfileServer, OnlyThePickersOwnFileIsUploaded) {
  TKSettingLayer* dialog = open(1);
  dialog->onHeadImageBtnClick(dialog->getHeadImgLayer()->getChildByTag(1), 0);
  TKTakePhotoLayer* take = TKTakePhotoLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), take);
  // A chooser that returns an empty string is a cancelled pick.
  TillKeep::TKPhotoPicker::setChooser([](int) { return std::string(); });  // cancelled
  take->onTakePhotoBtnClick(nullptr, 0);
  // A stray posting of another file uploads nothing.
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "MGetHeadImgUrl", CCString::create(kPicture));
  settle();
  EXPECT_EQ(commandsSeen("user/UploadPhotoCN"), 0);
  // A file that is no picture writes no photo.
  const std::string notPicture = testing::TempDir() + "not_a_picture.jpg";
  // Writes a text file with a .jpg name; usePath must refuse both it and a path to a missing file.
  std::ofstream(notPicture) << "plain text";
  EXPECT_FALSE(TillKeep::TKPhotoPicker::usePath(notPicture, 1));
  EXPECT_FALSE(TillKeep::TKPhotoPicker::usePath("/no/such/file.png", 1));
  settle();
  EXPECT_EQ(commandsSeen("user/UploadPhotoCN"), 0);
}

}  // namespace
