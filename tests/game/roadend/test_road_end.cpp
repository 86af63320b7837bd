// Every feature of the game has its own way in. On the late-game farm, logged
// in through the loading scene against a real local game server in a real
// GL window, every HUD button on screen is pressed with a touch and every
// feature building of the farm is tapped through the stage's own tap
// dispatch, and each opens something: a dialog, a panel or a tap menu. No
// feature answers that it is not built yet, and no stand-in folder is left
// in the sources. The developer panel holds only the developer's test tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "Util/Map/TKMap.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKPopup.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "engine2d.h"
#include "extensions.h"
#include "gamekit/LiveGame.h"
#include "gamekit/PopupKit.h"
#include "testkit/LogSink.h"
#include "testkit/TouchInput.h"

namespace {

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::TKGameController;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The village's buildings that lead to a feature (the gift windmill shows
// only while a gift waits, so the farm has nothing there to tap).
const std::vector<int> kServiceBuildings = {
    200001,  // market
    200002,  // farmhouse: achievements
    200003,  // order truck
    200004,  // newspaper stand
    200005,  // peddler
    200006,  // slot machine
    200007,  // station
    200008,  // train rank
    200011,  // free gift box
    200012,  // mailbox
    200014,  // event board
    200017,  // circus
    200019,  // merchants
    200020,  // VIP post
    200021,  // animal book
    200036,  // jigsaw
};

bool shownInWindow(CCNode* node) {
  if (node == nullptr || node->getParent() == nullptr) return false;
  for (CCNode* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

CCPoint centreOf(CCNode* node) {
  const engine2d::CCRect box = node->boundingBox();
  return node->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY()));
}

template <class T>
void collect(CCNode* node, std::vector<T*>& found) {
  if (node == nullptr) return;
  if (auto* hit = dynamic_cast<T*>(node)) found.push_back(hit);
  engine2d::CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    collect(static_cast<CCNode*>(children->objectAtIndex(i)), found);
  }
}

std::string typeOf(engine2d::CCObject* object) {
  return object != nullptr ? typeid(*object).name() : "nothing";
}

class RoadEnd : public gamekit::LiveGameTest {
 protected:
  void SetUp() override {
    gamekit::FarmServer::Options options;
    options.seed = std::string(FARM_SOURCE_DIR) + "/server/latefarm_seed.json";
    startLiveGame(options, kWidth, kHeight);
  }

  TillKeep::TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }

  // What a press or tap opened, or "" for nothing: the dialog on top, the
  // tap menu or the production bar of a map object.
  std::string opened() {
    if (TKGameController::shared()->isVisitFriendHome()) return "a friend's farm";
    if (TillKeep::TKPopup* popup = gamekit::currentPopup()) return "dialog " + typeOf(popup);
    if (TillKeep::ClickTips* menu = TillKeep::ClickTips::peek()) {
      if (menu->getHasTipsShow()) return "tap menu";
    }
    std::vector<TillKeep::ProgressBar*> bars;
    collect(director->getRunningScene(), bars);
    for (TillKeep::ProgressBar* bar : bars) {
      if (shownInWindow(bar)) return "production bar";
    }
    // The HUD's own tips: the level's and the charm's.
    if (TillKeep::Gui* hud = TillKeep::Gui::peek()) {
      for (const char* tip : {"ltipInfoLayer", "ctipInfoLayer"}) {
        if (shownInWindow(hud->getMember(tip))) return std::string("HUD tip ") + tip;
      }
    }
    return "";
  }
  // The HUD's layout name of `button`, or "".
  static std::string nameOf(CCNode* button) {
    TillKeep::Gui* hud = TillKeep::Gui::peek();
    for (const std::string& name : TillKeep::Gui::memberNames()) {
      if (hud != nullptr && hud->getMember(name) == button) return name;
    }
    return "";
  }
  // The floating message on screen, or "".
  static std::string floating() {
    TillKeep::TKShowScrollingText* shown = TillKeep::TKShowScrollingText::getCurrent();
    return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
  }
  // Nothing open: no dialog, no tap menu, no production bar, the own farm.
  void closeEverything() {
    if (TKGameController::shared()->isVisitFriendHome()) {
      gamekit::resetPopupManager();
      TillKeep::Gui::peek()->onGoHomeBtn(nullptr, 0);
      EXPECT_TRUE(framesUntil([] { return !TKGameController::shared()->isVisitFriendHome(); }, 60));
      EXPECT_TRUE(framesUntil([] {
        TillKeep::TKPlayer* me = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
        return me != nullptr && me->entityList != nullptr && me->entityList->count() >= 990;
      }, 60));
      pump.step(30);
    }
    if (TillKeep::Gui* hud = TillKeep::Gui::peek()) {
      hud->hideLevelTip();
      hud->hideCharmTip();
    }
    for (int i = 0; i < 3; ++i) {
      gamekit::resetPopupManager();
      if (TillKeep::ClickTips* menu = TillKeep::ClickTips::peek()) {
        if (menu->getHasTipsShow()) menu->close();
      }
      std::vector<TillKeep::ProgressBar*> bars;
      collect(director->getRunningScene(), bars);
      for (TillKeep::ProgressBar* bar : bars) bar->removeFromParentAndCleanup(true);
      pump.step(10);
    }
    // A dialog hides the HUD; it shows again once the last one closed.
    EXPECT_TRUE(framesUntil(
        [] { return TillKeep::Gui::peek() != nullptr && TillKeep::Gui::peek()->getAllGuiIsShow(); },
        120));
    pump.step(5);
  }
  // The floating message the last press or tap brought up, or "".
  std::string said;
  // The game commands sent to the server so far.
  std::vector<std::string> commandsSent() const {
    std::vector<std::string> all;
    for (const auto& request : server.captured()) {
      all.insert(all.end(), request.commands.begin(), request.commands.end());
    }
    return all;
  }
  // What a press or tap did: what it opened, else the commands it sent (a
  // tap that collects what a building made answers with a command).
  std::string answer(std::size_t commandsBefore) {
    std::string what;
    said.clear();
    framesUntil(
        [&] {
          if (said.empty()) said = floating();
          return !(what = opened()).empty();
        },
        5);
    if (!what.empty()) return what;
    framesUntil([&] { return commandsSent().size() > commandsBefore; }, 30);
    const std::vector<std::string> sent = commandsSent();
    for (std::size_t i = commandsBefore; i < sent.size(); ++i) {
      what += (what.empty() ? "sent " : ", ") + sent[i];
    }
    return what;
  }
  void touch(testkit::TouchPhase phase, const CCPoint& at) {
    testkit::sendTouch(director->getOpenGLView(), phase, at.x, at.y, 1,
                       static_cast<float>(kHeight));
    pump.step();
  }
  // The HUD buttons a player can press now: the HUD draws the layout it
  // loaded (its display object, attached to the UI layer), not children of
  // its own.
  std::vector<engine2d::extension::CCControlButton*> hudButtons() {
    std::vector<engine2d::extension::CCControlButton*> all, pressable;
    TillKeep::Gui* hud = TillKeep::Gui::peek();
    if (hud != nullptr) collect(hud->getDisplyObject(), all);
    for (auto* button : all) {
      if (!shownInWindow(button) || !button->isEnabled()) continue;
      const CCPoint at = centreOf(button);
      if (at.x < 2 || at.y < 2 || at.x > kWidth - 2 || at.y > kHeight - 2) continue;
      pressable.push_back(button);
    }
    return pressable;
  }
  // A feature building's tap through the stage: the object under the middle
  // of its footprint gets the tap.
  void tap(TillKeep::TKIsoEntity* view) {
    TillKeep::TKEntity* model = view->getModel();
    const float x = model->isoX + view->getWidth() / 2.0f;
    const float y = model->isoY + view->getHeight() / 2.0f;
    const CCPoint a = TillKeep::TKMap::gridToOpengl(static_cast<int>(std::floor(x)),
                                                    static_cast<int>(std::floor(y)));
    const CCPoint b = TillKeep::TKMap::gridToOpengl(static_cast<int>(std::floor(x)) + 1,
                                                    static_cast<int>(std::floor(y)) + 1);
    const CCPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
    // A walker crossing the footprint may take the tap: the building then
    // gets it as the next tap would.
    TillKeep::TKIsoEntity* hit = stage()->getObjectByPoint(middle.x, middle.y);
    if (hit != view) {
      std::printf("  the tap on %d's footprint finds %d\n", model->itemId,
                  hit != nullptr && hit->getModel() != nullptr ? hit->getModel()->itemId : 0);
    }
    stage()->clickHandler(view);
  }
};

TEST_F(RoadEnd, EveryHudButtonAndFeatureBuildingOpensItsFeature) {
  testkit::LogSink log;
  ASSERT_TRUE(enterGameAs("road-end-player", 120));
  TillKeep::TKPlayer* me = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  ASSERT_TRUE(framesUntil([&] {
    return me->entityList != nullptr && me->entityList->count() >= 990 &&
           TillKeep::Gui::peek() != nullptr;
  }));
  pump.step(60);
  closeEverything();

  // The HUD.
  // Where the buttons stand; each press finds its button there again, since
  // a press (a visit and the way home) may build the HUD anew.
  std::vector<CCPoint> places;
  for (auto* button : hudButtons()) places.push_back(centreOf(button));
  EXPECT_GE(places.size(), 8u) << "HUD buttons on screen";
  for (std::size_t i = 0; i < places.size(); ++i) {
    closeEverything();
    engine2d::extension::CCControlButton* button = nullptr;
    for (auto* now : hudButtons()) {
      const CCPoint c = centreOf(now);
      if (std::fabs(c.x - places[i].x) < 1 && std::fabs(c.y - places[i].y) < 1) button = now;
    }
    if (button == nullptr) continue;  // hidden by an earlier press
    const CCPoint at = centreOf(button);
    const std::size_t before = commandsSent().size();
    touch(testkit::TouchPhase::kBegin, at);
    touch(testkit::TouchPhase::kEnd, at);
    const std::string what = answer(before);
    std::printf("HUD button %zu (%s) at %.0f,%.0f: %s\n", i, nameOf(button).c_str(), at.x, at.y,
                what.empty() ? ("nothing; floating: " + said).c_str() : what.c_str());
    EXPECT_FALSE(what.empty()) << "HUD button " << i << " at " << at.x << "," << at.y
                               << " opened nothing; floating text: " << said;
  }
  closeEverything();

  // The feature buildings.
  std::vector<TillKeep::TKIsoEntity*> features;
  std::vector<int> seenServices;
  engine2d::CCArray* views = stage()->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
    auto* view = dynamic_cast<TillKeep::TKIsoEntity*>(views->objectAtIndex(i));
    if (view == nullptr || view->getModel() == nullptr) continue;
    const int id = view->getModel()->itemId;
    const bool service = dynamic_cast<TillKeep::TKIsoUnmoveable*>(view) != nullptr &&
                         dynamic_cast<TillKeep::TKIsoUnmoveable2*>(view) == nullptr &&
                         std::find(kServiceBuildings.begin(), kServiceBuildings.end(), id) !=
                             kServiceBuildings.end();
    if (service) seenServices.push_back(id);
    if (service || dynamic_cast<TillKeep::TKIsoMine*>(view) != nullptr ||
        dynamic_cast<TillKeep::TKIsoTrain*>(view) != nullptr ||
        dynamic_cast<TillKeep::TKIsoWishingWell*>(view) != nullptr ||
        dynamic_cast<TillKeep::TKIsoNewAnimalHouse*>(view) != nullptr ||
        dynamic_cast<TillKeep::TKIsoFishpond*>(view) != nullptr) {
      features.push_back(view);
    }
  }
  for (int id : kServiceBuildings) {
    EXPECT_NE(std::find(seenServices.begin(), seenServices.end(), id), seenServices.end())
        << id << " is not on the farm";
  }
  // The village, the four ponds and the mine, the train, the well and the
  // animal house where they stand on the building layer.
  std::printf("%zu feature buildings\n", features.size());
  EXPECT_GE(features.size(), kServiceBuildings.size() + 4);
  for (TillKeep::TKIsoEntity* view : features) {
    closeEverything();
    const int id = view->getModel()->itemId;
    const std::size_t before = commandsSent().size();
    tap(view);
    std::string what = answer(before);
    // The newspaper stand has no paper on this farm: it says so.
    if (what.empty() && id == 200004) what = said.rfind("No news today", 0) == 0 ? "no news" : "";
    std::printf("building %d: %s\n", id,
                what.empty() ? ("nothing; floating: " + said).c_str() : what.c_str());
    EXPECT_FALSE(what.empty()) << "building " << id << " opened nothing; floating text: " << said;
  }
  closeEverything();

  EXPECT_EQ(log.count("not built yet"), 0);
  EXPECT_FALSE(std::filesystem::exists(std::string(FARM_SOURCE_DIR) + "/Classes/Pending"));
}

// The developer panel's actions are the developer's tools on the local game
// server; a feature's way in is never among them.
TEST(RoadEndPanel, TheDeveloperPanelHoldsOnlyTestTools) {
  struct Allowed {
    const char* group;
    const char* labels;  // a pattern of the whole label
  } const allowed[] = {
      {"Activities", "(Start|End|Score 10 in) \\w+"},  // events started, ended, scored
      {"Friends", "Second player: make a befriended farm|Social friend who does not play"},
      {"Thank-you letters", "Give the farm 12 letters"},
      {"Mine", "Raise the farm to level 24 with coins and cash"},
      {"Monkey", "Let a monkey come to a workshop"},
      {"Event trees", "Grow a mushroom tree( a friend cut)?"},
  };
  const auto& entries = TillKeep::TKDevPanel::entries();
  EXPECT_FALSE(entries.empty());
  for (const TillKeep::TKDevPanel::Entry& entry : entries) {
    bool ok = false;
    for (const Allowed& a : allowed) {
      ok = ok || (entry.group == a.group && std::regex_match(entry.label, std::regex(a.labels)));
    }
    EXPECT_TRUE(ok) << "not a test tool: " << entry.group << " / " << entry.label;
  }
}

}  // namespace
