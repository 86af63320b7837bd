// The breeding dialog and the mating confirmation: the chance rings, the
// pick-up gesture, the pair's rate key, who may mate, the rates raised with
// rate items (from the package or bought), the twins' price, and the mating
// handed to the animal manager with what the player paid (against a logged
// in farm of the local game server; the mating itself is the manager's).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "Util/UIUtil.h"
#include "View/Dlg/NewAnimal/TKNewAnimalConfirmLayer.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Dlg/PetChoose/TKPetChooseProgressNode.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/RechargeProbe.h"

using engine2d::CCArray;
using engine2d::CCPoint;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKNewAnimal;
using TillKeep::TKNewAnimalConfirmLayer;
using TillKeep::TKNewAnimalHouse;
using TillKeep::TKPetChoosePanel;
using TillKeep::TKPetChooseProgressNode;
using Decision = TillKeep::TKPetChoosePanel::Decision;

namespace {

// The rate item's id. The tests put counts of it in the package, read its cash price from the item
// rows, and expect the mating to take every used one from the package.
const int kRateItem = 100042;

// The pure rules of the dialog and its rings, checked without the server or a login.
class BreedingRules : public treestest::TreesTest {};

// The expectations make each step a twelfth of the ring. From 3 steps one raise gives 4 of 12
// (33.3%), and from 7 one raise gives 8 of 12 (66.7%). A second raise after that is refused,
// leaving 8 steps with one step added. A ring started at 9 takes no raise at all.
TEST_F(BreedingRules, RingsCountStepsAndColourByBand) {
  TKPetChooseProgressNode* ring = TKPetChooseProgressNode::create(
      TillKeep::TKTextureController::shared()->createSpriteTryFromSheet("roundWhite.png"),
      TKPetChoosePanel::kRateSteps);
  ASSERT_NE(nullptr, ring);
  ring->initPercent(3);
  // The percentage is set by hand here, as 3 of 12 steps (25%), so the first check reads back what
  // was set before any raise.
  ring->setPercentage(3 * 100.0f / 12);
  EXPECT_FLOAT_EQ(25.0f, ring->getPercentage());
  EXPECT_TRUE(ring->addPercent());
  EXPECT_EQ(4, ring->getNowPercent());
  EXPECT_NEAR(33.3f, ring->getPercentage(), 0.1f);
  ring->initPercent(7);
  EXPECT_TRUE(ring->addPercent());
  EXPECT_NEAR(66.7f, ring->getPercentage(), 0.1f);
  EXPECT_FALSE(ring->addPercent());
  EXPECT_EQ(8, ring->getNowPercent());
  EXPECT_EQ(1, ring->getaddPercent());
  ring->initPercent(9);
  EXPECT_FALSE(ring->addPercent());
  // The colour bands as the test expects them: red below 30, yellow from 30 up to just under 63,
  // green from 63. The pairs 29.9/30 and 62.9/63 pin each edge on the side it belongs to.
  const struct {
    float percentage;
    int red, green, blue;
  } bands[] = {{0, 194, 0, 0},     {25, 194, 0, 0},     {29.9f, 194, 0, 0}, {30, 194, 173, 0},
               {62.9f, 194, 173, 0}, {63, 105, 194, 0}, {100, 105, 194, 0}};
  for (const auto& b : bands) {
    const engine2d::ccColor3B c = TKPetChooseProgressNode::colourOf(b.percentage);
    EXPECT_EQ(b.red, c.r) << b.percentage;
    EXPECT_EQ(b.green, c.g) << b.percentage;
    EXPECT_EQ(b.blue, c.b) << b.percentage;
  }
}

// By the table, a pick-up is a move of at least 10 to the right whose vertical part is no larger
// than the horizontal one. So (10,10) and (30,-29) pick up, while (9,0), (10,11), leftward and
// straight vertical moves do not.
TEST_F(BreedingRules, PickUpKeyAndWhoMayMate) {
  const struct {
    int dx, dy;
    bool pick;
  } moves[] = {{9, 0, false}, {10, 0, true},  {10, 10, true}, {10, -10, true},
               {10, 11, false}, {-12, 0, false}, {0, 12, false}, {30, -29, true}};
  for (const auto& m : moves) {
    EXPECT_EQ(m.pick, TKPetChoosePanel::isPickUp(m.dx, m.dy)) << m.dx << "," << m.dy;
  }
  // The rate key puts the smaller id first, so both orders of a pair give one key, and a pair of
  // one kind gives "7:7".
  EXPECT_EQ("5:12", TKPetChoosePanel::rateKey(12, 5));
  EXPECT_EQ("5:12", TKPetChoosePanel::rateKey(5, 12));
  EXPECT_EQ("7:7", TKPetChoosePanel::rateKey(7, 7));
  // (own farm, friend's partner, asking dirty, partner dirty)
  const struct {
    bool own, friendPartner, askingDirty, partnerDirty;
    Decision decision;
  } table[] = {
      {true, false, false, false, Decision::Mate},   {true, false, true, false, Decision::Refuse},
      {true, false, false, true, Decision::Refuse},  {true, true, false, false, Decision::Mate},
      {true, true, false, true, Decision::Confirm},  {true, true, true, false, Decision::Refuse},
      {false, false, false, false, Decision::Mate},  {false, false, true, false, Decision::Confirm},
      {false, false, false, true, Decision::Refuse}, {false, false, true, true, Decision::Refuse},
  };
  // On the own farm with an own partner, any dirt refuses. With a friend's partner, a dirty
  // partner asks for confirmation, but a dirty asker still refuses. Away from the own farm it is
  // the reverse: a dirty asker asks for confirmation and a dirty partner refuses.
  for (const auto& t : table) {
    EXPECT_EQ(t.decision,
              TKPetChoosePanel::decide(t.own, t.friendPartner, t.askingDirty, t.partnerDirty))
        << t.own << t.friendPartner << t.askingDirty << t.partnerDirty;
  }
}

// -- the dialog on a logged-in farm ---------------------------------------------------------

class BreedingDialog : public treestest::ServerTest {
 protected:
  // The first login makes the farm. The server's control request then sets level 14 and 100 cash,
  // and the second login loads those values into the model. The feature calls and the recharge
  // count are cleared so each case counts from zero.
  void SetUp() override {
    treestest::ServerTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(login());
    ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":14,\"points\":100}"));
    ASSERT_TRUE(login());
    gamekit::featureCalls().clear();
    gamekit::resetRechargeLayer();
  }
  void TearDown() override {
    // Popups close first. Then each animal view leaves its parent and the manager's list, taken
    // from the end so the indices that remain stay valid. Only then are the manager stopped and
    // its pet data cleared.
    gamekit::resetPopupManager();
    PetManger* manager = PetManger::shared();
    CCArray* views = manager->getAnimalList();
    while (views->count() > 0) {
      static_cast<engine2d::CCNode*>(views->lastObject())->removeFromParentAndCleanup(true);
      views->removeLastObject();
    }
    manager->stop();
    manager->clearMyPetData();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    treestest::ServerTest::TearDown();
  }

  // The farm's house with these animal texts; the view of animal `index`.
  TKIsoNewAnimal* houseWith(const std::vector<std::string>& animals, int index) {
    // The house model is the one the last load put in the player's entity list, and the animals
    // are added to it before the view is built. The views the manager lists after initSkin are
    // searched for one whose animal's data id equals `index`. The result is null when there is no
    // house or no such view.
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    if (model == nullptr) return nullptr;
    for (const std::string& a : animals) model->addAnimal(a);
    house_ = TKIsoNewAnimalHouse::create();
    house_->initData(model);
    house_->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(house_);
    CCArray* views = PetManger::shared()->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
      if (view != nullptr && view->getNewAnimal()->dataId == index) return view;
    }
    return nullptr;
  }

  // The dialog open for `asking` with `partners` as its candidates.
  TKPetChoosePanel* open(TKIsoNewAnimal* asking, const std::vector<TKNewAnimal*>& partners) {
    // The candidates go to the panel in the order given. The panel is a shared instance, so a
    // second open in one case reuses the same object.
    CCArray* candidates = CCArray::create();
    for (TKNewAnimal* p : partners) candidates->addObject(p);
    TKPetChoosePanel* panel = TKPetChoosePanel::shared();
    panel->setPetData(asking, candidates, 1.0f, CCPoint(0, 0));
    panel->setUserType("Home");
    TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
    return panel;
  }

  // The mating the server was asked for, once it has read it: "doMate(twin,
  // rate bonus, cash, friend's partner or own, bath)"; "" when none came.
  std::string lastMating() {
    // Every captured request is rescanned on each pump, and the last body naming "doMate" wins. If
    // nothing arrives before pumpUntil gives up, body stays empty and the result is "".
    std::string body;
    gamekit::pumpUntil([&] {
      for (const auto& request : server.captured()) {
        if (request.body.find("\"doMate\"") != std::string::npos) body = request.body;
      }
      return !body.empty();
    });
    const std::size_t action = body.find("\"doMate\"");
    if (action == std::string::npos) return "";
    // The request's own fields follow its action (the animals come before it).
    auto value = [&](const std::string& key) {
      // Search starts at the action, so keys of the same name among the animals before it are not
      // picked up. The added `key.size() + 3` skips the opening quote, the key, the closing quote
      // and the colon. For example, in "getTwin":2 the value read is "2".
      std::size_t p = body.find("\"" + key + "\":", action);
      if (p == std::string::npos) return std::string();
      p += key.size() + 3;
      if (body[p] == '"') return body.substr(p + 1, body.find('"', p + 1) - p - 1);
      std::size_t end = p;
      while (end < body.size() && body[end] != ',' && body[end] != '}') ++end;
      return body.substr(p, end - p);
    };
    const std::string fgameuid = value("fgameuid");
    // A missing or zero fgameuid reads as the own farm; any other value reads as a friend's.
    return "doMate(" + value("getTwin") + ", " + value("addRate") + ", " + value("s_points") + ", " +
           (fgameuid.empty() || fgameuid == "0" ? "own" : "friend") + ", " + value("takeBathe") +
           ")";
  }

  static std::string label(engine2d::CCNode* node) {
    auto* l = dynamic_cast<engine2d::CCLabelTTF*>(node);
    return l != nullptr ? l->getString() : "<none>";
  }

  // The house view that houseWith adds to the building layer; TearDown removes it.
  TKIsoNewAnimalHouse* house_ = nullptr;
};

// The hint shown until a partner is chosen keeps clear of the partner's
// empty slot and of the texts above it, on one line inside the panel.
TEST_F(BreedingDialog, TheDragHintKeepsClearOfThePartnersSlot) {
  TKIsoNewAnimal* asking = houseWith({"10020:1:1:5:0:1", "10024:1:1:5:0:2"}, 0);
  ASSERT_NE(nullptr, asking);
  TKPetChoosePanel* panel = open(asking, {});
  ASSERT_EQ(gamekit::currentPopup(), panel);
  // The panel's members are looked up by their layout names. A null result fails the case here,
  // before any box is measured.
  auto* hint = dynamic_cast<engine2d::CCLabelTTF*>(panel->member("m_tiplabel"));
  ASSERT_NE(nullptr, hint);
  ASSERT_TRUE(hint->isVisible());
  ASSERT_FALSE(std::string(hint->getString()).empty());
  engine2d::CCNode* slots = panel->member("m_leftAnimalLayer");
  ASSERT_NE(nullptr, slots);
  ASSERT_EQ(1u, slots->getChildrenCount());
  auto* slot = static_cast<engine2d::CCNode*>(slots->getChildren()->objectAtIndex(0));
  // Both in the panel's space.
  engine2d::CCRect slotBox = slot->boundingBox();
  // The slot's box is in its holder's space. Shifting it by the holder's position moves it into
  // the panel's space, where the hint's box already is, as the next assertion requires.
  slotBox.origin = slotBox.origin + slots->getPosition();
  ASSERT_EQ(hint->getParent(), slots->getParent());
  const engine2d::CCRect hintBox = hint->boundingBox();
  EXPECT_FALSE(hintBox.intersectsRect(slotBox))
      << "hint y " << hintBox.getMinY() << ".." << hintBox.getMaxY() << ", slot y "
      << slotBox.getMinY() << ".." << slotBox.getMaxY();
  engine2d::CCNode* above = panel->member("m_chooseMsg");
  ASSERT_NE(nullptr, above);
  EXPECT_FALSE(hintBox.intersectsRect(above->boundingBox()));
  // The text fits its box: no line cut away.
  engine2d::CCLabelTTF* measure = engine2d::CCLabelTTF::create(hint->getString(),
                                                               hint->getFontName(),
                                                               hint->getFontSize());
  EXPECT_LE(measure->getContentSize().width, hint->getDimensions().width);
}

TEST_F(BreedingDialog, APartnerShowsThePairsYoungAndRaisedRatesGoWithTheMating) {
  // A grown, fully petted pink pig asks; a spotted pig is its partner.
  TKIsoNewAnimal* asking = houseWith({"10020:1:1:5:0:1", "10024:1:1:5:0:2"}, 0);
  ASSERT_NE(nullptr, asking);
  TKNewAnimal* partner = nullptr;
  CCArray* views = PetManger::shared()->getAnimalList();
  // The last view other than the asker becomes the partner. The same search opens the other dialog
  // cases.
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view != asking) partner = view->getNewAnimal();
  }
  ASSERT_NE(nullptr, partner);
  treestest::session()->updatePackageItemCountById(kRateItem, 2);
  TKPetChoosePanel* panel = open(asking, {partner});
  ASSERT_EQ(gamekit::currentPopup(), panel);
  EXPECT_EQ(1u, panel->getCurData()->count());
  EXPECT_FALSE(panel->member("m_chooseTwinLayer")->isVisible());
  // With no partner chosen, the item count reads "x2". Once a partner is chosen it reads "2", as
  // checked below.
  EXPECT_EQ("x2", label(panel->member("m_useItemLabel")));
  EXPECT_EQ(0, panel->getRing(1)->getAnimalID());

  panel->choosePartner(partner);
  EXPECT_TRUE(panel->member("m_chooseTwinLayer")->isVisible());
  EXPECT_FALSE(panel->member("m_tiplabel")->isVisible());
  EXPECT_EQ("2", label(panel->member("m_useItemLabel")));
  // 10020:3|10024:3|10028:2|10032:1; the twins cost 6.
  const int young[] = {10020, 10024, 10028, 10032, 0, 0};
  const int steps[] = {3, 3, 2, 1, 0, 0};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(young[k - 1], panel->getRing(k)->getAnimalID()) << k;
    EXPECT_EQ(steps[k - 1], panel->getRing(k)->getNowPercent()) << k;
  }
  EXPECT_EQ("6", label(panel->member("m_pointLabel")));
  EXPECT_EQ("", panel->rateBonusText());

  // Two raises from the package, the third bought for the item's cash price.
  panel->onDoAddRate(102, false);
  panel->onDoAddRate(102, false);
  EXPECT_EQ("0", label(panel->member("m_useItemLabel")));
  const int cash = treestest::player()->points;
  const int price = TillKeep::TKModelRows::item(kRateItem)->cash_cost;
  // The third raise is bought. Cash drops by exactly the item's price, and the package counts
  // three, because the used items stay counted there until the mating takes them (0 afterwards).
  panel->onDoAddRate(104, true);
  EXPECT_EQ(cash - price, treestest::player()->points);
  EXPECT_EQ(3, treestest::session()->getItemCountInPackageById(kRateItem));
  EXPECT_EQ(3, panel->getusedItemCount());
  EXPECT_EQ("0", label(panel->member("m_useItemLabel")));
  EXPECT_EQ("10024:2|10032:1", panel->rateBonusText());
  // The purchase is sent once, as its own BuyItemCommand, before any mating request.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("BuyItemCommand") == 1; }));

  // Twins: the mating takes their price and the used items.
  panel->onChooseTwoClick(nullptr, 0);
  EXPECT_TRUE(panel->getWantTwin());
  panel->onfreePushHanderClick(nullptr, 0);
  EXPECT_TRUE(PetManger::shared()->getIsMating());
  EXPECT_EQ(cash - price - 6, treestest::player()->points);
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(kRateItem));
  EXPECT_NE(gamekit::currentPopup(), panel);
  EXPECT_EQ("doMate(2, 10024:2|10032:1, 6, own, 0)", lastMating());
}

TEST_F(BreedingDialog, FriendsAreAskedAboutAndTheirAnimalsOfTheBreedJoinTheList) {
  // 15 life friends and 10 social-network friends: the first 20 are asked.
  TillKeep::TKGameSession* s = treestest::session();
  // Fifteen life friends come first, then ten social-network friends. The expected fuids are all
  // 15 life friends followed by the first 5 network friends, twenty in all.
  for (int i = 0; i < 15; ++i) {
    TillKeep::TKPlayer* p = TillKeep::TKPlayer::create();
    p->gameuid = 1001 + i;
    s->lifeFriendList->addObject(p);
  }
  for (int i = 0; i < 10; ++i) {
    TillKeep::TKPlayer* p = TillKeep::TKPlayer::create();
    p->gameuid = 2001 + i;
    s->fbFriendList->addObject(p);
  }
  TKIsoNewAnimal* asking = houseWith({"10020:1:1:5:0:1", "10024:1:1:5:0:2"}, 0);
  ASSERT_NE(nullptr, asking);
  TKNewAnimal* own = nullptr;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view != asking) own = view->getNewAnimal();
  }
  TKPetChoosePanel* panel = open(asking, {own});
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !lastBodyWith("getFriendsMateInfo").empty(); }));
  EXPECT_NE(std::string::npos,
            lastBodyWith("getFriendsMateInfo")
                .find("\"fuids\":[1001,1002,1003,1004,1005,1006,1007,1008,1009,1010,1011,1012,"
                      "1013,1014,1015,2001,2002,2003,2004,2005]"));
  // The local server knows none of them: the list keeps the own animal.
  gamekit::pumpFrames(10);
  EXPECT_EQ(1u, panel->getCurData()->count());

  // An answer with a pig, a rabbit (another breed) and a second pig.
  auto record = [](const char* feed, const char* index) {
    engine2d::CCDictionary* r = engine2d::CCDictionary::create();
    r->setObject(engine2d::CCString::create(feed), "feed_info");
    r->setObject(engine2d::CCString::create(index), "itemindex");
    r->setObject(engine2d::CCString::create("1003"), "gameuid");
    r->setObject(engine2d::CCString::create("77"), "dataid");
    return r;
  };
  engine2d::CCDictionary* info = engine2d::CCDictionary::create();
  info->setObject(record("10028:1:1:5:5:1:1", "0"), "0");
  info->setObject(record("10021:1:1:5:0:1:0", "1"), "1");
  info->setObject(record("10020:1:1:5:0:2:0", "2"), "2");
  engine2d::CCDictionary* data = engine2d::CCDictionary::create();
  data->setObject(info, "mateInfoAry");
  engine2d::CCDictionary* reply = engine2d::CCDictionary::create();
  reply->setObject(data, "data");
  reply->setObject(engine2d::CCString::create("1"), "status");
  TillKeep::TKNetResult* result = TillKeep::TKNetResult::create(0, reply);
  ASSERT_NE(nullptr, result->getResultData());
  panel->onActiveCallBack(result);
  // Of the three records only the two of the asker's breed join the list, so the own animal and
  // two pigs make three. The rabbit is left out.
  ASSERT_EQ(3u, panel->getCurData()->count());
  // A friend's dirty pig as the partner: the bath confirmation takes over.
  TKNewAnimal* theirs = panel->getDateByIndex(1);
  ASSERT_NE(nullptr, theirs);
  EXPECT_TRUE(panel->isFriendPartner());
  EXPECT_EQ(1003, theirs->getFgameuid());
  EXPECT_EQ(77, theirs->getHomeDataId());
  EXPECT_TRUE(theirs->getIsDirty());
  // The friend's pig is dirty, so mating does not start and no feature is called. The confirmation
  // dialog takes over with its bath part shown.
  panel->choosePartner(theirs);
  panel->onfreePushHanderClick(nullptr, 0);
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());
  EXPECT_FALSE(PetManger::shared()->getIsMating());
  EXPECT_EQ(gamekit::currentPopup(), TKNewAnimalConfirmLayer::shared());
  EXPECT_TRUE(TKNewAnimalConfirmLayer::shared()->getGumLayer()->isVisible());
  // An answer after the dialog closed changes nothing.
  panel->onActiveCallBack(result);
  EXPECT_EQ(nullptr, panel->getAskingAnimal());
  // The friend lists the case filled in the session are emptied again.
  s->lifeFriendList->removeAllObjects();
  s->fbFriendList->removeAllObjects();
}

// What the dialog posts on the two notifications the guide and the mate
// house follow.
class Posts : public engine2d::CCObject {
 public:
  // Registered for both notifications for the object's whole life. The destructor removes every
  // observer this object holds, so a Posts on the stack unhooks itself when it goes out of scope.
  Posts() {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(Posts::onGuide),
                                                "NEW_TUTORIALNOTIFY", nullptr);
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(Posts::onMarkers),
                                                "updateInRut1Visible", nullptr);
  }
  ~Posts() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void onGuide(engine2d::CCObject* o) {
    auto* text = dynamic_cast<engine2d::CCString*>(o);
    // A notification posted without the expected object type is recorded as "?", so it still shows
    // up in the order of posts.
    seen.push_back(text != nullptr ? text->getCString() : "?");
  }
  void onMarkers(engine2d::CCObject* o) {
    auto* n = dynamic_cast<engine2d::CCInteger*>(o);
    // The marker notification's integer is recorded as "markers N", where N is the posted value.
    seen.push_back("markers " + (n != nullptr ? std::to_string(n->getValue()) : "?"));
  }
  std::vector<std::string> seen;
};

TEST_F(BreedingDialog, TheNewbieGuidesStepsAndFreeTwins) {
  TKIsoNewAnimal* asking = houseWith({"10020:1:1:5:0:1", "10024:1:1:5:0:2"}, 0);
  ASSERT_NE(nullptr, asking);
  TKNewAnimal* own = nullptr;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view != asking) own = view->getNewAnimal();
  }
  Posts posts;
  // Turning on the guide flag makes the dialog post to the guide and offer the twins for free.
  treestest::session()->useGuide1 = 1;
  TKPetChoosePanel* panel = open(asking, {own});
  panel->choosePartner(own);
  EXPECT_EQ(std::vector<std::string>{"dragPigFin"}, posts.seen);
  // While the guide waits for the twin choice, a node tagged 101 sits on the twin layer. Choosing
  // twins removes it.
  EXPECT_NE(nullptr, panel->member("m_chooseTwinLayer")->getChildByTag(101));
  // The twins are free while the guide runs.
  EXPECT_FALSE(panel->member("m_point")->isVisible());
  panel->onChooseTwoClick(nullptr, 0);
  EXPECT_EQ((std::vector<std::string>{"dragPigFin", "chooseTwo"}), posts.seen);
  EXPECT_EQ(nullptr, panel->member("m_chooseTwinLayer")->getChildByTag(101));
  // The close button waits for the guide.
  panel->onCloseButtonClickd(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), panel);
  const int cash = treestest::player()->points;
  panel->onfreePushHanderClick(nullptr, 0);
  EXPECT_TRUE(PetManger::shared()->getIsMating());
  // Cash is unchanged after the mating, so the guide's twins cost nothing.
  EXPECT_EQ(cash, treestest::player()->points);
  // A mating started: the guide hears of it and the markers stay hidden.
  EXPECT_EQ((std::vector<std::string>{"dragPigFin", "chooseTwo", "ZooMate", "markers 0"}),
            posts.seen);
  // The guide flag is turned off before the dialog is reopened, so the second close is an ordinary
  // one.
  treestest::session()->useGuide1 = 0;
  // Closed without a mating, the animals waiting show their markers again.
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
  panel = open(asking, {own});
  ASSERT_EQ(gamekit::currentPopup(), panel);
  panel->onCloseButtonClickd(nullptr, 0);
  // A close with no mating posts the marker notification with 1, the opposite of the 0 posted when
  // a mating starts.
  EXPECT_EQ("markers 1", posts.seen.back());
}

TEST_F(BreedingDialog, TwinsBeyondThePurseOpenTheRechargeDialogAndDirtyAnimalsAreRefused) {
  TKIsoNewAnimal* asking = houseWith({"10020:1:1:5:0:1", "10024:1:1:5:5:2"}, 0);
  ASSERT_NE(nullptr, asking);
  TKNewAnimal* partner = nullptr;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view != asking) partner = view->getNewAnimal();
  }
  ASSERT_NE(nullptr, partner);
  // The partner's animal text makes it dirty. Because it is the own farm's animal, the decision
  // table refuses it.
  ASSERT_TRUE(partner->getIsDirty());
  TKPetChoosePanel* panel = open(asking, {partner});
  panel->choosePartner(partner);
  // The own partner is dirty: refused, the dialog stays.
  panel->onfreePushHanderClick(nullptr, 0);
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());
  EXPECT_FALSE(PetManger::shared()->getIsMating());
  EXPECT_EQ(gamekit::currentPopup(), panel);
  // Twins at 6 with 5 cash: the recharge dialog, nothing paid.
  treestest::player()->points = 5;
  panel->onChooseTwoClick(nullptr, 0);
  panel->onfreePushHanderClick(nullptr, 0);
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());
  EXPECT_FALSE(PetManger::shared()->getIsMating());
  EXPECT_EQ(5, treestest::player()->points);
}

TEST_F(BreedingDialog, TheBathConfirmationPaysTheBathWithTheTwins) {
  TKIsoNewAnimal* asking = houseWith({"10020:1:1:5:0:1", "10024:1:1:5:5:2"}, 0);
  ASSERT_NE(nullptr, asking);
  TKNewAnimal* dirty = nullptr;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view != asking) dirty = view->getNewAnimal();
  }
  ASSERT_NE(nullptr, dirty);
  TKNewAnimalConfirmLayer* confirm = TKNewAnimalConfirmLayer::shared();
  TillKeep::TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
  // A friend's dirty partner, twins at 20: 25 cash are needed.
  confirm->initData2(asking, dirty, 2, "10024:1", 0, 20, 1, true, 1);
  EXPECT_FALSE(confirm->isAskingDirty());
  EXPECT_TRUE(confirm->getGumLayer()->isVisible());
  // 24 is one short of the 25. The recharge dialog opens once, and neither cash nor the single
  // rate item is taken.
  treestest::player()->points = 24;
  treestest::session()->updatePackageItemCountById(kRateItem, 1);
  confirm->onConfirmButtonClick(nullptr, 0);
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());
  EXPECT_FALSE(PetManger::shared()->getIsMating());
  EXPECT_EQ(24, treestest::player()->points);
  EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(kRateItem));

  // The confirmation is shown again on an emptied popup stack and set up afresh after the partner
  // is made the friend's.
  gamekit::resetPopupManager();
  TillKeep::TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
  dirty->setFgameuid(1003);  // the friend's
  confirm->initData2(asking, dirty, 2, "10024:1", 0, 20, 1, true, 1);
  treestest::player()->points = 25;
  // Exactly 25 cash is enough and leaves 0. The request sends 25 paid, the friend's partner and
  // the bath flag 1.
  confirm->onConfirmButtonClick(nullptr, 0);
  EXPECT_TRUE(PetManger::shared()->getIsMating());
  EXPECT_EQ(0, treestest::player()->points);
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(kRateItem));
  EXPECT_EQ("doMate(2, 10024:1, 25, friend, 1)", lastMating());
  // The 25 cash fly onto the asking animal.
  engine2d::CCNode* flights = TillKeep::UIUtil::getContainerByTag(1400);
  ASSERT_NE(nullptr, flights);
  EXPECT_NE(nullptr, flights->getChildByTag(TillKeep::UIUtil::flightTag(100020, 25)));
}

}  // namespace
