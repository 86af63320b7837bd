// The mate-candidate tip panel: rate words and colours, the grey button at
// the top rate, stones before cash, the two-tap cash raise, the recharge
// dialog when cash is short, and the stars of the mate level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "UiWidgetsTestEnv.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Widget/TKPetChooseTipNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/GameSceneKit.h"

namespace {

using namespace TillKeep;
using engine2d::CCPoint;

// The document is written to database.local.xml. Item 100042 is the stone, bought for 5 cash, and
// 100020 is the cash item. Kitten has mate level 3 (three stars); puppy's level 9 lies outside 1
// to 5.
const char* const kDocument = R"(<db>
<Group name="Item"/>
<Item id="100042" name="holy stone" cash_cost="5"/>
<Item id="100020" name="cash"/>
<Group name="Animal"/>
<Animal id="10013" name="kitten" pet="1" mate_level="3"/>
<Animal id="10014" name="puppy" pet="1" mate_level="9"/>
</db>
)";

class PetChooseTipTest : public uiwtest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The shared parsers are purged so that they read this test's document rather than data cached
    // from earlier.
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    docDir_ = gamekit::makeTempDir();
    std::ofstream(docDir_ + "database.local.xml") << kDocument;
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    savedPaths_ = files->getSearchPaths();
    std::vector<std::string> paths = savedPaths_;
    // The temporary directory goes first in the search paths, so its database.local.xml is found
    // before any copy in the resources.
    paths.insert(paths.begin(), docDir_);
    files->setSearchPaths(paths);
    // A fresh breeding dialog: no rate items used yet.
    TKPetChoosePanel::shared()->purgePopup();
    // The recharge probe is reset so that rechargeCashOpenings() counts only this test's openings.
    gamekit::resetRechargeLayer();
    // With cash confirmation on, a cash raise needs two taps, as StonesFirstThenCashWithTwoTaps
    // shows.
    TKStaticData::shared()->setConfirmCash(1);
    // 100 points cover several cash raises at 5 each.
    player()->points = 100;
    panel = TKPetChooseTipNode::create();
    panel->setPosition(CCPoint(400, 300));
    scene->addChild(panel, 100, 888);
    messages = engine2d::CCNode::create();  // the screen's message layer
    scene->addChild(messages, 200);
    // The messages node is registered as container 2500, so floating messages land there and tests
    // can check their parent.
    gamekit::setContainer(2500, messages);
  }
  void TearDown() override {
    // Popups and the breeding dialog are closed before the director ends in SceneTest::TearDown.
    // The search paths are restored and the parsers purged, so later tests do not read the
    // temporary document.
    TKPopupManager::shared()->closeAll();
    TKPetChoosePanel::shared()->purgePopup();
    gamekit::resetContainers();
    TKGameObjectManager::shared()->reset();
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    SceneTest::TearDown();
  }
  static TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  static TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  /// `count` stones in the player's package.
  static void giveStones(int count) {
    TKGameSession* s = session();
    // CCDictionary::create gives an autoreleased object; the retain keeps the package alive after
    // the fixture's pool is popped.
    if (s->materialPackage == nullptr) {
      s->materialPackage = engine2d::CCDictionary::create();
      s->materialPackage->retain();
    }
    // The count is stored as a string under the stone's id and replaces any earlier count instead
    // of adding to it.
    s->materialPackage->setObject(engine2d::CCString::create(std::to_string(count)), "100042");
  }
  /// Rate items the breeding dialog counts as used (one per raise).
  static int raises() { return TKPetChoosePanel::shared()->getusedItemCount(); }
  static std::string raw(const char* key) {
    return TKLocalization::sharedLocalization()->getRawText(key);
  }
  /// A finger down and up on the raise button.
  void tapRaise() {
    TKConfirmButton* button = panel->getRaiseButton();
    auto* touch = touchAt(button, CCPoint(button->getContentSize().width / 2,
                                          button->getContentSize().height / 2));
    // As a touch dispatcher would, the end is only delivered when the button claims the touch in
    // ccTouchBegan.
    if (button->ccTouchBegan(touch, nullptr)) button->ccTouchEnded(touch, nullptr);
  }
  // A frame is compared with the one the Try lookup returns for the name, whether it comes from a
  // sheet or a loose file.
  bool showsFrame(engine2d::CCSprite* sprite, const char* name) {
    return sprite->isFrameDisplayed(
        TKTextureController::shared()->createSpriteFrameTryFromSheet(name));
  }

  TKPetChooseTipNode* panel = nullptr;
  engine2d::CCNode* messages = nullptr;
  std::string docDir_;
  std::vector<std::string> savedPaths_;
};

TEST_F(PetChooseTipTest, LayoutAndRateWords) {
  EXPECT_EQ(panel->getTipContentSize().width, 250);
  EXPECT_EQ(panel->getTipContentSize().height, 185);
  // The rows trace the bands: 0 to 3 low in red, 4 to 7 middle in yellow, and 8 high in green with
  // the button greyed. The last row, 2, checks that going back down clears the grey.
  const struct {
    int rate;
    const char* key;
    engine2d::ccColor3B colour;
    bool grey;
  } cases[] = {{0, "mateHouse_petratelow", {194, 0, 0}, false},
               {3, "mateHouse_petratelow", {194, 0, 0}, false},
               {4, "mateHouse_petratemiddle", {194, 173, 0}, false},
               {7, "mateHouse_petratemiddle", {194, 173, 0}, false},
               {8, "mateHouse_petratehigh", {105, 194, 0}, true},
               {2, "mateHouse_petratelow", {194, 0, 0}, false}};
  for (const auto& c : cases) {
    panel->setRateLabel(c.rate);
    EXPECT_EQ(std::string(panel->getRateLabel()->getString()), raw(c.key)) << c.rate;
    const engine2d::ccColor3B got = panel->getRateLabel()->getColor();
    EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b) << c.rate;
    EXPECT_EQ(panel->isGreyed(), c.grey) << c.rate;
  }
}

TEST_F(PetChooseTipTest, MateLevelThreeShowsThreeFullStarsAndTheName) {
  // The second argument is the Animal id looked up in the document, and the third is the starting
  // rate.
  panel->setItemId(101, 10013, 0);
  EXPECT_EQ(std::string(panel->getTitleLabel()->getString()), "kitten");
  // For mate level 3, stars 0 to 2 are full and stars 3 and 4 are empty.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(showsFrame(panel->getStar(i),
                           i < 3 ? "upgradeStar_full.png" : "upgradeStar_empty.png"))
        << i;
  }
  // A level outside 1 to 5 leaves the stars as they were.
  panel->setItemId(102, 10014, 0);
  EXPECT_EQ(std::string(panel->getTitleLabel()->getString()), "puppy");
  // Level 9 is ignored, so star 2 is still full from the kitten.
  EXPECT_TRUE(showsFrame(panel->getStar(2), "upgradeStar_full.png"));
  // No Animal row: the panel keeps what it shows.
  panel->setItemId(103, 4242, 0);
  EXPECT_EQ(std::string(panel->getTitleLabel()->getString()), "puppy");
}

TEST_F(PetChooseTipTest, RateSevenRaisesToEightThenRefuses) {
  giveStones(3);
  panel->setItemId(104, 10013, 7);
  tapRaise();
  EXPECT_EQ(panel->getRate(), 8);
  EXPECT_EQ(std::string(panel->getRateLabel()->getString()), raw("mateHouse_petratehigh"));
  EXPECT_TRUE(panel->isGreyed());
  EXPECT_EQ(raises(), 1);
  // At rate 8 a tap is refused: the rate and the item count stay the same, and a floating message
  // appears instead.
  tapRaise();
  EXPECT_EQ(panel->getRate(), 8);
  EXPECT_EQ(raises(), 1);
  // The floating message, at the screen centre.
  TKShowScrollingText* message = TKShowScrollingText::getCurrent();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getParent(), messages);
}

TEST_F(PetChooseTipTest, StonesFirstThenCashWithTwoTaps) {
  giveStones(2);
  panel->setItemId(101, 10013, 0);
  // With two stones, each raise costs 1 stone and one tap.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(panel->isPaysCash()) << i;
    EXPECT_EQ(std::string(panel->getCostLabel()->getString()), "1");
    EXPECT_TRUE(showsFrame(panel->getCostIcon(), "100042.png"));
    EXPECT_EQ(panel->getRaiseButton()->getTotalTimes(), 1);
    tapRaise();
  }
  EXPECT_EQ(panel->getRate(), 2);
  // No stone left: the cash price, and with cash confirmation two taps.
  EXPECT_TRUE(panel->isPaysCash());
  EXPECT_EQ(std::string(panel->getCostLabel()->getString()), "5");
  EXPECT_TRUE(showsFrame(panel->getCostIcon(), "100020.png"));
  EXPECT_EQ(panel->getRaiseButton()->getTotalTimes(), 2);
  tapRaise();
  // The first cash tap only arms the button, and the second one buys.
  EXPECT_EQ(panel->getRate(), 2);  // armed only
  tapRaise();
  EXPECT_EQ(panel->getRate(), 3);
  // The third item was bought: paid for and put into the package.
  EXPECT_EQ(raises(), 3);
  EXPECT_EQ(session()->getItemCountInPackageById(TKPetChooseTipNode::kStoneItemId), 3);
  // The bought stone cost 5, so 100 - 5 leaves 95.
  EXPECT_EQ(player()->points, 95);
  // Without cash confirmation one tap buys.
  TKStaticData::shared()->setConfirmCash(0);
  // The panel is reset to rate 3 to show that a single tap buys once cash confirmation is off.
  panel->setItemId(101, 10013, 3);
  EXPECT_EQ(panel->getRaiseButton()->getTotalTimes(), 1);
  tapRaise();
  EXPECT_EQ(panel->getRate(), 4);
}

TEST_F(PetChooseTipTest, ShortOfCashOpensTheRechargeDialogAndChangesNothing) {
  player()->points = 4;  // the stone costs 5
  panel->setItemId(105, 10013, 2);
  ASSERT_TRUE(panel->isPaysCash());
  // Both taps open the recharge dialog (two openings are counted) and change neither the rate, the
  // package nor the points.
  tapRaise();
  tapRaise();
  EXPECT_EQ(panel->getRate(), 2);
  EXPECT_EQ(std::string(panel->getRateLabel()->getString()), raw("mateHouse_petratelow"));
  EXPECT_EQ(raises(), 0);
  EXPECT_EQ(session()->getItemCountInPackageById(TKPetChooseTipNode::kStoneItemId), 0);
  EXPECT_EQ(player()->points, 4);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 2);
}

}  // namespace
