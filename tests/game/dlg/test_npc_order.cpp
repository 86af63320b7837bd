// The order visitor's buy request with its real layout, through the popup
// manager: the asked and owned counts (red when short), the coin reward,
// "yes" handing over or offering the missing goods for cash, "wait" and a
// tap beside the panel closing it, a new show reading the package again.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "View/Dlg/Order/TKNpcOrderLayer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/WarnProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKNpcOrderLayer;

// Fixture that gives each test a fresh session with its four item packages emptied and one visitor
// order of its own making, so counts and warnings start from a known state.
class NpcOrder : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // A fatal failure in the base setup returns here, before the session and packages are touched.
    if (HasFatalFailure()) return;
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::ServerFarmEnv::readGameConfiguration();  // the items' rows
    // Each of the four package dictionaries is released if set and replaced by a new empty one,
    // retained so the session keeps it beyond the autorelease of create().
    for (CCDictionary** package : {&session()->cropPackage, &session()->materialPackage,
                                   &session()->ticketPackage, &session()->fishPackage}) {
      CC_SAFE_RELEASE(*package);
      *package = CCDictionary::create();
      (*package)->retain();
    }
    // Clears recorded warnings so warnShows() reports only what this test causes.
    gamekit::resetWarnLayer();
  }
  void TearDown() override {
    DlgTest::TearDown();
    TKNpcOrderLayer::shared()->purgePopup();
    TillKeep::TKGameObjectManager::shared()->reset();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  // Replaces the visitor order list with a single order of data id 3 and type 2; input and output
  // are comma-joined "id:count" pairs, as in "330002:4".
  void order(const std::string& input, const std::string& output) {
    TillKeep::TKUserOrder* o = TillKeep::TKUserOrder::create();
    o->dataId = 3;
    o->orderType = 2;
    o->orderInput = input;
    o->orderOutput = output;
    session()->npcOrderList->removeAllObjects();
    session()->npcOrderList->addObject(o);
  }
  void setCount(const std::string& id, int count) {
    // Sets an absolute count through a delta: with 3 held and 4 wanted it adds 4 - 3 = 1, with 5
    // held and 2 wanted it adds -3.
    session()->updatePackageItemCountById(id, count - session()->getItemCountInPackageById(id));
  }
  TKNpcOrderLayer* open() {
    TKNpcOrderLayer* dialog = TKNpcOrderLayer::shared();
    // The opening effect is off because the tests read labels and buttons straight after show(),
    // with no frames pumped.
    dialog->setOpenEffect(false);
    dialog->show(nullptr);
    return dialog;
  }
  CCLabelTTF* label(const char* name) {
    // dynamic_cast yields null when the member is missing or is not a label.
    return dynamic_cast<CCLabelTTF*>(TKNpcOrderLayer::shared()->member(name));
  }
  bool shown() { return gamekit::currentPopup() == TKNpcOrderLayer::shared(); }
  void press(const char* name) {
    auto* button = dynamic_cast<CCControlButton*>(TKNpcOrderLayer::shared()->member(name));
    // ASSERT in a void helper returns only from press(), and the message names the missing button.
    ASSERT_NE(button, nullptr) << name;
    button->sendActionsForControlEvents(CCControlEventTouchUpInside);
  }
  bool touchAt(float x, float y) {
    CCTouch* touch = new CCTouch();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    // The parameter y is world y (up); with a 768-high window, y = 5 becomes 763 in view
    // coordinates.
    touch->setTouchInfo(1, x, size.height - y);  // view coordinates: y down
    // Only the touch's begin is sent; the result tells whether the dialog claimed it.
    const bool taken = TKNpcOrderLayer::shared()->ccTouchBegan(touch, nullptr);
    touch->release();
    return taken;
  }
};

// Each case sets the owned count, opens the dialog, checks the labels and the owned count's
// colour, then presses the accept button "controlbtn1".
TEST_F(NpcOrder, CountsColoursAndTheAcceptPath) {
  const struct {
    const char* name;
    const char* item;  // 330002 eggs; 100003 wheat, a seed no plot grows here
    int owned;         // -1: the package never held the item
    const char* ownedText;
    bool red;
    const char* warned;  // what the warning names ("" for no warning)
  } cases[] = {
      {"owned equals asked", "330002", 4, "4", false, ""},
      {"one short", "330002", 3, "3", true, "1"},
      {"never held", "330002", -1, "0", true, "4"},
      {"the last seeds", "100003", 4, "4", false, "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    order(std::string(c.item) + ":4", "coin:30,exp:4");
    // The "never held" case skips setCount, so the owned label must read "0".
    if (c.owned >= 0) setCount(c.item, c.owned);
    gamekit::resetWarnLayer();
    open();
    ASSERT_TRUE(shown());
    EXPECT_STREQ(label("goodsnumlabel")->getString(), "4");
    EXPECT_STREQ(label("mygoodsnumlabel")->getString(), c.ownedText);
    const ccColor3B colour = label("mygoodsnumlabel")->getColor();
    // Red means exactly (255, 0, 0); any other colour counts as not red.
    EXPECT_EQ(colour.g == 0 && colour.b == 0 && colour.r == 255, c.red);
    EXPECT_STREQ(label("goldnumlabel")->getString(), "30");
    EXPECT_STREQ(label("buylable")->getString(), "g_order_title");  // no language file
    press("controlbtn1");
    // Two frames let the press close the dialog or raise its warning.
    gamekit::pumpFrames(2);
    if (std::string(c.warned).empty()) {
      EXPECT_TRUE(gamekit::warnShows().empty());
      EXPECT_FALSE(shown()) << "handed over and closed";
    } else {
      // A shortage raises one warning naming the missing amount: 4 asked and 3 owned gives "1",
      // never held gives "4"; the seeds case warns "4" although owned equals asked.
      ASSERT_EQ(gamekit::warnShows().size(), 1u);
      EXPECT_EQ(gamekit::warnShows()[0].at(c.item), c.warned);
    }
    // Clears the popups and empties the crop and material packages, so no count carries into the
    // next case.
    gamekit::resetPopupManager();
    session()->cropPackage->removeAllObjects();
    session()->materialPackage->removeAllObjects();
  }
}

TEST_F(NpcOrder, WaitAndATapBesideThePanelCloseAndANewShowReadsThePackageAgain) {
  // Two asked and one owned, so the first show has a shortage.
  order("100003:2", "exp:4,coin:12");
  setCount("100003", 1);
  open();
  ASSERT_TRUE(shown());
  // Both touches return true, so the dialog tells panel from outside by where the touch falls, not
  // by whether it claims it.
  EXPECT_TRUE(touchAt(512, 384)) << "every touch is taken";
  EXPECT_TRUE(shown()) << "a touch on the panel keeps it";
  // A point near the corner lies beside the panel; the close takes frames, hence the pump.
  EXPECT_TRUE(touchAt(5, 5));
  gamekit::pumpFrames(2);
  EXPECT_FALSE(shown()) << "a touch beside it closes";
  EXPECT_EQ(session()->npcOrderList->count(), 1u) << "the order stays";

  // The second show must read the package again: the owned label turns "2" and is no longer red.
  setCount("100003", 2);  // bought meanwhile
  open();
  EXPECT_STREQ(label("mygoodsnumlabel")->getString(), "2");
  // Twenty frames at 1/60 s let the layout settle before the screenshot.
  pump.step(20, 1.0 / 60);
  screenshot("visitor_buy_request.png", 1024, 768);
  const ccColor3B colour = label("mygoodsnumlabel")->getColor();
  EXPECT_EQ(colour.g, 255);
  // The "wait" button closes the dialog without raising a warning.
  press("controlbtn3");
  gamekit::pumpFrames(2);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(gamekit::warnShows().empty());
}

}  // namespace
