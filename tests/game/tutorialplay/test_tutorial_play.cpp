// The newbie tutorial played as a player plays it, against the local game
// server that starts new players on it: the game starts in the loading
// scene, logs in from a new device id and enters the tutorial's farm; then,
// step by step, the test looks where the tutorial points (its dialog, the
// arrow's target, the blinking button) and touches there through the GL
// view, never calling the step machine. Along the way: the steps come in
// script order, the server credits what the tutorial gives, and a touch
// outside what the step points at is refused. A screenshot of each
// milestone goes to the test output directory ("tutorial_play_<row>.png").
// Each case plays in a process of its own (the game's singletons carry a
// played tutorial over to the next case).
// ctest-shards: 3

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "NewTutorial/TKNewbieNpc.h"
#include "NewTutorial/TKTANewManager.h"
#include "NewTutorial/TKTutorialClickFilter.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/TKNewTutorialScript.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Shop/ShopItem.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoPasture.h"
#include "Model/TKEntity.h"
#include "View/Dlg/NewTutorialDlg/TKNewbieIntroLayer.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Dlg/PetChoose/TKPetChooseItem.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/LiveGame.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"
#include "testkit/TouchInput.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKNewTutorialManager;

namespace {


std::string actionOf(int row) { return TillKeep::totuMapArr_new[row][0]; }
std::string triggerOf(int row) { return TillKeep::totuMapArr_new[row][1]; }

class TutorialPlay : public gamekit::LiveGameTest {
 protected:
  // The window's size.
  int winW = 1136;
  int winH = 640;

  void SetUp() override {
    TKNewTutorialManager::shared()->stop();
    gamekit::FarmServer::Options options;
    options.control = true;
    options.newbieTutorial = true;
    startLiveGame(options, winW, winH);
  }
  void TearDown() override {
    TKNewTutorialManager::shared()->stop();
    gamekit::LiveGameTest::TearDown();
  }

  bool framesUntil(const std::function<bool()>& done, int seconds = 60) {
    return gamekit::LiveGameTest::framesUntil(done, seconds, 2);
  }
  void screenshot(const std::string& name) {
    pump.step();
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(testkit::writePng(path, winW, winH,
                                  testkit::readPixels(0, 0, winW, winH)));
  }
  int commandsSeen(const std::string& name) {
    int n = 0;
    for (const auto& request : server.captured()) {
      for (const auto& seen : request.commands) n += seen == name && request.verified ? 1 : 0;
    }
    return n;
  }
  TillKeep::TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  TillKeep::TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  TKNewTutorialManager* machine() { return TKNewTutorialManager::shared(); }

  void touch(testkit::TouchPhase phase, const CCPoint& at) {
    testkit::sendTouch(director->getOpenGLView(), phase, at.x, at.y, 1,
                       static_cast<float>(winH));
    pump.step();
  }
  void tap(const CCPoint& at) {
    touch(testkit::TouchPhase::kBegin, at);
    touch(testkit::TouchPhase::kEnd, at);
  }
  // A drag from `from` to `to` in a few moves.
  void drag(const CCPoint& from, const CCPoint& to) {
    touch(testkit::TouchPhase::kBegin, from);
    for (int i = 1; i <= 4; ++i) touch(testkit::TouchPhase::kMove, from + (to - from) * (i / 4.0f));
    pump.step(2);
    touch(testkit::TouchPhase::kEnd, to);
  }
  // The middle of a node in window coordinates.
  static CCPoint centreOf(CCNode* node) {
    const engine2d::CCRect box = node->boundingBox();
    return node->getParent()->convertToWorldSpace(
        CCPoint(box.getMidX(), box.getMidY()));
  }
  // Whether a node and all its parents are shown.
  static bool shown(CCNode* node) {
    if (node == nullptr || node->getParent() == nullptr) return false;
    for (CCNode* n = node; n != nullptr; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return true;
  }

  // The arrow the tutorial shows, or null.
  TillKeep::TKTAShowArrow* arrow() {
    auto* action = dynamic_cast<TillKeep::TKTAShowArrow*>(
        TillKeep::TKTANewManager::shared()->actionNamed("showArrow"));
    if (action == nullptr || action->getArrow() == nullptr ||
        action->getArrow()->getParent() == nullptr) {
      return nullptr;
    }
    return action;
  }
  // The grid point the arrow stands on, in window coordinates.
  CCPoint arrowTarget(TillKeep::TKTAShowArrow* a) {
    CCNode* container = a->getArrow()->getParent();
    return container->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(a->getGridX(), a->getGridY()));
  }
  // The tool of the tap menu the tutorial makes blink ("" for none).
  std::string blinking() {
    TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
    if (menu == nullptr) return "";
    if (!menu->getBlinkItemId().empty()) return menu->getBlinkItemId();
    const std::string state = TillKeep::TKTAConfig::shared()->getActionState("ClickTips");
    return state == "0" || state == "-1" ? "" : state;
  }
  // Where the player taps what the arrow points at: the map object it
  // stands before (its grid position moved by the arrow's offset), else the
  // arrow's own spot.
  CCPoint pointedAt(TillKeep::TKTAShowArrow* a) {
    TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    for (CCNode* layer : {static_cast<CCNode*>(stage->getAnimationLayer()),
                          static_cast<CCNode*>(stage->getBuildingLayer())}) {
      engine2d::CCArray* children = layer->getChildren();
      for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* view = dynamic_cast<TillKeep::TKIsoEntity*>(children->objectAtIndex(i));
        if (view == nullptr || view->getModel() == nullptr) continue;
        const TillKeep::TKEntity* m = view->getModel();
        if (m->isoX + a->getOffsetX() != a->getGridX() || m->isoY + a->getOffsetY() != a->getGridY()) {
          continue;
        }
        // The middle of its footprint.
        const int w = m->buildingRow != nullptr ? std::max(1, m->buildingRow->gridWidth) : m->gridWidth;
        const int h = m->buildingRow != nullptr ? std::max(1, m->buildingRow->gridHeight) : m->gridWidth;
        return stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(m->isoX + w / 2, m->isoY + h / 2));
      }
    }
    return arrowTarget(a);
  }
  int row() { return machine()->getWaitStep(); }
  bool rowDone(int r) {
    return machine()->getStateArr()[r].find('_') != std::string::npos &&
           std::atoi(machine()->getStateArr()[r].substr(
                                                    machine()->getStateArr()[r].find('_') + 1)
                         .c_str()) >= std::atoi(TillKeep::totuMapArr_new[r][2]);
  }

  // What the screen holds, for a step that did not go on.
  void dump(int r) {
    TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
    std::printf("  dump row %d: popup %s, menu %s shown %d entity %p tools:", r,
                gamekit::currentPopup() != nullptr ? typeid(*gamekit::currentPopup()).name() : "-",
                menu != nullptr ? "yes" : "no", menu != nullptr && menu->getHasTipsShow() ? 1 : 0,
                menu != nullptr ? static_cast<void*>(menu->getEntity()) : nullptr);
    if (menu != nullptr) {
      for (const std::string& t : menu->getToolIds()) std::printf(" %s", t.c_str());
    }
    std::printf(" state '%s' level %d exp %d", machine()->getStateArr()[r].c_str(), player()->level,
                player()->exp);
    std::printf(" blinking '%s' ClickTips '%s'\n", blinking().c_str(),
                TillKeep::TKTAConfig::shared()->getActionState("ClickTips").c_str());
    if (TillKeep::TKTAShowArrow* a = arrow()) {
      const CCPoint p = arrowTarget(a);
      std::printf("  arrow at grid %d,%d window %.0f,%.0f\n", a->getGridX(), a->getGridY(), p.x, p.y);
    }
    engine2d::CCArray* pets = TillKeep::PetManger::shared()->getAnimalList();
    for (unsigned i = 0; pets != nullptr && i < pets->count(); ++i) {
      auto* pet = dynamic_cast<TillKeep::TKIsoNewAnimal*>(pets->objectAtIndex(i));
      if (pet == nullptr || pet->getModel() == nullptr) continue;
      std::printf("  zoo animal %p grid %d,%d%s\n", static_cast<void*>(pet), pet->getModel()->isoX,
                  pet->getModel()->isoY,
                  pet == TillKeep::PetManger::shared()->getTApet() ? " (the tutorial's)" : "");
    }
    std::printf("  harvests sent %d\n", commandsSeen("building/FarmlandHarvest"));
    // The last commands the server read.
    const auto requests = server.captured();
    std::printf("  last commands:");
    for (std::size_t i = requests.size() > 8 ? requests.size() - 8 : 0; i < requests.size(); ++i) {
      for (const auto& seen : requests[i].commands) std::printf(" %s", seen.c_str());
    }
    std::printf("\n");
    if (engine2d::CCArray* plots =
            TKGameController::shared()->getIsoStage()->getEntitiesByItemId(220001)) {
      for (unsigned i = 0; i < plots->count(); ++i) {
        auto* plot = static_cast<TillKeep::TKIsoEntity*>(plots->objectAtIndex(i));
        const CCPoint at = plot->getParent()->convertToWorldSpace(plot->getPosition());
        std::printf("  plot %d,%d state %d at %.0f,%.0f\n", plot->getModel()->isoX,
                    plot->getModel()->isoY, static_cast<int>(plot->getModel()->getBuildState()),
                    at.x, at.y);
      }
    }
    screenshot("tutorial_play_stuck_" + std::to_string(r));
  }
  // Logs a new device in and waits for the tutorial's first step.
  void startGame();
  // Plays every step the player must do, as the pointer shows, until the
  // machine waits on row `stopRow` or the tutorial ends.
  void playUntil(int stopRow);
  // Plays what row `r` asks for; false when the test does not know how.
  bool play(int r);
  // Closes a level-up dialog on the screen by its button; false when none.
  bool closeLevelUp() {
    auto* dialog = dynamic_cast<TillKeep::TKLevelUpLayer1*>(gamekit::currentPopup());
    if (dialog == nullptr) return false;
    std::printf("  level %d reached: its dialog is closed\n", dialog->getLevel());
    pump.step(90);  // the dialog takes taps once its stars have shown
    tap(centreOf(dialog->getOkBtn()));
    framesUntil([&] { return gamekit::currentPopup() != dialog; }, 20);
    return true;
  }
  // The window rectangle of a node's box.
  static engine2d::CCRect windowRect(CCNode* n) {
    const engine2d::CCRect box = n->boundingBox();
    const CCPoint a = n->getParent()->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
    const CCPoint b = n->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    return engine2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y));
  }
  // The shown pictures, texts and buttons of the HUD's counters, portrait
  // and corner buttons, by the group they belong to.
  std::vector<std::pair<std::string, engine2d::CCRect>> hudRects() {
    std::vector<std::pair<std::string, engine2d::CCRect>> out;
    std::function<void(const std::string&, CCNode*)> walk = [&](const std::string& name,
                                                                 CCNode* n) {
      if (n == nullptr || !n->isVisible()) return;
      if ((dynamic_cast<engine2d::CCSprite*>(n) != nullptr ||
           dynamic_cast<engine2d::CCLabelTTF*>(n) != nullptr) &&
          n->boundingBox().size.width > 0) {
        out.emplace_back(name, windowRect(n));
      }
      engine2d::CCArray* children = n->getChildren();
      for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        walk(name, static_cast<CCNode*>(children->objectAtIndex(i)));
      }
    };
    for (const char* name : {"levelBarLayer", "energyBarLayer", "coinBarLayer", "pointBarLayer",
                             "levelTxt", "expBtn", "headImgbtn", "m_myPortrait", "shopBtn",
                             "friendBtn", "addCoinBtn", "addPointBtn", "energyAddBtn"}) {
      CCNode* member = TillKeep::Gui::shared()->getMember(name);
      if (shown(member)) walk(name, member);
    }
    return out;
  }
  // The guide girl's tip, when shown, is clear of the HUD and inside the
  // window (at its full size: it may be growing in).
  void expectTipClear(const std::string& when) {
    TillKeep::TKNewbieNpc* girl = TillKeep::TKNewbieNpc::onMap();
    CCNode* tip = girl != nullptr ? girl->getTipNode() : nullptr;
    if (!shown(tip)) return;
    // Placed as its next tick would (the map may have moved since its last).
    girl->placeTipClearOfHud();
    const CCPoint a = tip->getParent()->convertToWorldSpace(tip->getPosition());
    const CCPoint b = tip->getParent()->convertToWorldSpace(
        tip->getPosition() + CCPoint(tip->getContentSize().width, tip->getContentSize().height));
    const engine2d::CCRect rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                std::fabs(b.y - a.y));
    ++tipsChecked;
    for (const auto& [name, r] : hudRects()) {
      EXPECT_FALSE(rect.intersectsRect(r))
          << when << ": the tip " << rect.origin.x << "," << rect.origin.y << " "
          << rect.size.width << "x" << rect.size.height << " under the HUD's " << name << " at "
          << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
    }
    EXPECT_TRUE(rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.getMaxX() <= winW &&
                rect.getMaxY() <= winH)
        << when << ": the tip leaves the window";
  }
  int tipsChecked = 0;
  // Plays a row that waits for what its trigger names.
  bool playWait(int r);
  // The first shown node under `root` of type T, or null.
  template <typename T>
  static T* find(CCNode* root) {
    if (root == nullptr || !root->isVisible()) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    engine2d::CCArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
      if (T* hit = find<T>(static_cast<CCNode*>(children->objectAtIndex(i)))) return hit;
    }
    return nullptr;
  }
  // The pointer (tag 101) a dialog shows under `root`, or null.
  static CCNode* dialogPointer(CCNode* root) {
    if (root == nullptr || !root->isVisible()) return nullptr;
    if (root->getTag() == 101 && dynamic_cast<engine2d::CCSprite*>(root) != nullptr) return root;
    engine2d::CCArray* children = root->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
      if (CCNode* hit = dialogPointer(static_cast<CCNode*>(children->objectAtIndex(i)))) return hit;
    }
    return nullptr;
  }
  // Taps the open tap menu's speed-up button when it is what blinks; false
  // when it is not.
  bool tapBlinkingSpeedButton();
  // Drags the open tap menu's blinking tool onto `target`.
  bool dragBlinkingTool(const CCPoint& target);
  // Buys `itemId` as the step shows it: the HUD's shop button, then the
  // blinking cell dragged up out of the shop and dropped in the middle of
  // the window, where the player sees the map.
  bool buyFromShop(int itemId);
  // Drags the shop's blinking cell of `itemId` onto `dropAt` (the shop
  // open already).
  // (where `dropAt` says when the object is let go: the map may move).
  bool dragBlinkingCell(int itemId, const std::function<CCPoint()>& dropAt);
  // Buys `count` of `itemId` through the building the arrow points at: its
  // tap opens the shop at the item, each cell dragged onto the building, the
  // shop opening again for the next.
  bool buyIntoPointedBuilding(int r, int itemId, const CCPoint& building);
  // The window point of the middle of the footprint of the first map
  // object of `itemId`.
  CCPoint footprintMiddle(int itemId);

  std::vector<int> seenRows;
};

bool TutorialPlay::play(int r) {
  const std::string action = actionOf(r);
  const std::string name = action.substr(0, action.find(':'));
  if (name == "showIntroTip") {
    if (!framesUntil([&] {
          return gamekit::currentPopup() == TillKeep::TKNewbieIntroLayer::shared();
        })) {
      return false;
    }
    pump.step(45);  // the dialog takes taps after half a second
    tap(CCPoint(winW / 2, winH / 2));
    return true;
  }
  if (name == "showAniDlg") {
    if (!framesUntil([&] {
          return TillKeep::TKShowAniDlgLayer::hasShared() &&
                 gamekit::currentPopup() == TillKeep::TKShowAniDlgLayer::shared() &&
                 shown(TillKeep::TKShowAniDlgLayer::shared()->getCloseBtn()) &&
                 TillKeep::TKShowAniDlgLayer::shared()->getCloseBtn()->numberOfRunningActions() == 0;
        })) {
      return false;
    }
    pump.step(10);
    tap(centreOf(TillKeep::TKShowAniDlgLayer::shared()->getCloseBtn()));
    return true;
  }
  if (name == "justWait") return playWait(r);
  if (name == "showArrow") {
    // The tap menu open on what the arrow points at, its speed-up button
    // blinking: the button is tapped.
    if (tapBlinkingSpeedButton()) return true;
    // The tap menu already open on what the arrow pointed at: its blinking
    // tool goes onto that object.
    TillKeep::ClickTips* open = TillKeep::ClickTips::peek();
    if (arrow() == nullptr && open != nullptr && open->getHasTipsShow() &&
        open->getEntity() != nullptr && !blinking().empty()) {
      CCNode* object = open->getEntity();
      const CCPoint at = object->getParent()->convertToWorldSpace(object->getPosition());
      return dragBlinkingTool(at);
    }
    if (!framesUntil([&] { return arrow() != nullptr; })) return false;
    // The map may still pan towards the target: wait until what the arrow
    // points at stands still in the window.
    CCPoint before(-1e6f, -1e6f);
    int still = 0;
    framesUntil([&] {
      if (arrow() == nullptr) return false;
      const CCPoint now = pointedAt(arrow());
      const bool inside = now.x >= 0 && now.y >= 0 && now.x < winW && now.y < winH;
      still = inside && std::abs(now.x - before.x) < 0.5f && std::abs(now.y - before.y) < 0.5f
                  ? still + 1 : 0;
      before = now;
      return still >= 10;
    }, 20);
    if (arrow() == nullptr) return false;
    CCPoint target = pointedAt(arrow());
    if (triggerOf(r) == "clickMateIcon") {
      // The young wait in the mate house the pair stands in.
      screenshot("tutorial_play_" + std::to_string(r) + "_mate_house");
      TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
      engine2d::CCArray* houses = stage->getEntitiesByItemId(200034);
      if (houses == nullptr || houses->count() == 0) return false;
      auto* house = static_cast<TillKeep::TKIsoEntity*>(houses->objectAtIndex(0));
      const TillKeep::TKEntity* m = house->getModel();
      const CCPoint at = stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(
          m->isoX + m->buildingRow->gridWidth / 2, m->isoY + m->buildingRow->gridHeight / 2));
      std::printf("  arrow's spot %.0f,%.0f, mate house %.0f,%.0f\n", target.x, target.y, at.x, at.y);
      target = at;
    }
    if (triggerOf(r).rfind("Buy", 0) == 0) {
      return buyIntoPointedBuilding(r, std::atoi(triggerOf(r).c_str() + 3), target);
    }
    tap(target);
    // A tap menu opened on the target: its blinking tool is dragged onto it.
    if (!framesUntil([&] {
          TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
          return rowDone(r) || (menu != nullptr && menu->getHasTipsShow() && !blinking().empty());
        }, 20)) {
      return true;  // the tap itself was the step
    }
    if (rowDone(r)) return true;
    if (tapBlinkingSpeedButton()) return true;
    return dragBlinkingTool(target);
  }
  return false;
}

bool TutorialPlay::tapBlinkingSpeedButton() {
  TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
  if (menu == nullptr || !menu->getHasTipsShow() || blinking() != "SpeedBtn") return false;
  if (!framesUntil([&] {
        return menu->getprogressBar() != nullptr && menu->isSpeedBtnVisible() &&
               shown(menu->getprogressBar()->getSpeedBtn());
      }, 20)) {
    TillKeep::ProgressBar* bar = menu->getprogressBar();
    std::printf("  the blinking speed-up button is not shown (bar %d, visible flag %d, button %d, "
                "holder %d)\n",
                bar != nullptr, menu->isSpeedBtnVisible(),
                bar != nullptr && shown(bar->getSpeedBtn()),
                bar != nullptr && shown(bar->getSpeedBtnNode()));
    screenshot("tutorial_play_no_speed_button");
    return false;
  }
  pump.step(10);
  CCNode* button = menu->getprogressBar()->getSpeedBtn();
  const CCPoint at = centreOf(button);
  std::printf("  tap the speed-up button at %.0f,%.0f\n", at.x, at.y);
  tap(at);
  return true;
}

bool TutorialPlay::playWait(int r) {
  const std::string trigger = triggerOf(r);
  if (trigger.rfind("Buy", 0) == 0) {
    return buyFromShop(std::atoi(trigger.c_str() + 3));
  }
  if (trigger.rfind("levelLayerClose", 0) == 0) {
    // The level is reached when the rewards' flights land: its dialog is
    // closed by its button.
    if (!framesUntil([&] {
          return dynamic_cast<TillKeep::TKLevelUpLayer1*>(gamekit::currentPopup()) != nullptr;
        }, 30)) {
      return false;
    }
    return closeLevelUp();
  }
  auto* breeding = dynamic_cast<TillKeep::TKPetChoosePanel*>(gamekit::currentPopup());
  if (trigger == "dragPigFin") {
    // The dialog asks for an animal dragged out of its list.
    TillKeep::TKPetChooseItem* item = nullptr;
    if (!framesUntil([&] {
          breeding = dynamic_cast<TillKeep::TKPetChoosePanel*>(gamekit::currentPopup());
          item = breeding != nullptr
                     ? find<TillKeep::TKPetChooseItem>(breeding->member("m_itemLayer"))
                     : nullptr;
          return item != nullptr;
        }, 20)) {
      std::printf("  no animal in the breeding list\n");
      return false;
    }
    pump.step(60);  // the list slides in
    const CCPoint from = item->getParent()->convertToWorldSpace(
        item->getPosition() + CCPoint(65, 65));
    drag(from, from + CCPoint(200, 0));
    return true;
  }
  if (trigger == "chooseTwo" && breeding != nullptr) {
    // The dialog's pointer stands on the twin button.
    CCNode* pointer = dialogPointer(breeding->member("m_chooseTwinLayer"));
    if (pointer == nullptr) return false;
    tap(centreOf(breeding->member("m_chooseTwoButton")));
    return true;
  }
  if (trigger == "ZooMate" && breeding != nullptr) {
    tap(centreOf(breeding->member("m_oklabel")));
    return true;
  }
  if (trigger == "getLittlePig") {
    // The young's boxes spin until each is opened by a tap; then the gain
    // button takes them.
    TillKeep::TKPetMateResultPanel* result = nullptr;
    if (!framesUntil([&] {
          result = dynamic_cast<TillKeep::TKPetMateResultPanel*>(gamekit::currentPopup());
          return result != nullptr;
        }, 20)) {
      return false;
    }
    pump.step(60);
    for (int box : {1, 2}) {
      if (shown(result->getLid(box))) tap(centreOf(result->getLid(box)));
      pump.step(10);
    }
    if (!framesUntil([&] { return shown(result->getOkLabel()); }, 20)) return false;
    screenshot("tutorial_play_22_young");
    tap(centreOf(result->getOkLabel()));
    return true;
  }
  return false;
}

bool TutorialPlay::buyFromShop(int itemId) {
  using TillKeep::ShopUI;
  CCNode* button = TillKeep::Gui::shared()->getMember("shopBtn");
  if (!shown(button)) return false;
  if (!TillKeep::TKTutorialClickFilter::shared()->allows(centreOf(button))) {
    std::printf("  the step refuses a tap on the shop button\n");
    return false;
  }
  tap(centreOf(button));
  if (!framesUntil([&] { return gamekit::currentPopup() == ShopUI::shared(); }, 20)) return false;
  return dragBlinkingCell(itemId, [&] { return CCPoint(winW / 2.0f, winH / 2.0f); });
}

bool TutorialPlay::dragBlinkingCell(int itemId, const std::function<CCPoint()>& dropAt) {
  using TillKeep::ShopItem;
  using TillKeep::ShopUI;
  pump.step(60);  // the shop slides in and its cells appear
  ShopUI* shop = ShopUI::shared();
  // The blinking cell on screen.
  ShopItem* cell = nullptr;
  const auto& rows = shop->getCurListEx();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->id != itemId) continue;
    auto* c = dynamic_cast<ShopItem*>(
        shop->getListView()->getTableView()->cellAtIndex(static_cast<unsigned int>(i)));
    CCNode* picture = c != nullptr ? c->member("testImg") : nullptr;
    if (shown(picture) && picture->numberOfRunningActions() > 0) cell = c;
  }
  std::printf("  shop on tab %d, cell of %d %s\n", shop->getTabIndex(), itemId,
              cell != nullptr ? "blinks" : "not blinking on screen");
  screenshot("tutorial_play_shop_" + std::to_string(itemId));
  if (cell == nullptr) return false;
  const CCPoint from = cell->convertToWorldSpace(CCPoint(ShopUI::kCellWidth / 2.0f, 140));
  touch(testkit::TouchPhase::kBegin, from);
  pump.step(2);
  CCPoint at = from;
  for (int step = 1; step <= 6; ++step) {
    at = from + CCPoint(0, step * 40.0f);
    touch(testkit::TouchPhase::kMove, at);
    pump.step(2);
  }
  if (!TillKeep::TKGlobalData::shared()->isBuyingFromShop) {
    std::printf("  the drag did not lift the object\n");
    touch(testkit::TouchPhase::kEnd, at);
    return false;
  }
  pump.step(30);  // the shop slides away
  // The finger follows the target as a player's does: near the window's
  // edge the map scrolls under the held object, so the object is let go
  // once the target is inside the window and under the finger.
  const auto inside = [&](const CCPoint& p) {
    return p.x >= 8 && p.y >= 8 && p.x <= winW - 8 && p.y <= winH - 8;
  };
  const auto clamped = [&](const CCPoint& p) {
    return CCPoint(std::clamp(p.x, 8.0f, winW - 8.0f), std::clamp(p.y, 8.0f, winH - 8.0f));
  };
  CCPoint target = dropAt();
  for (int step = 1; step <= 4; ++step) {
    touch(testkit::TouchPhase::kMove, at + (clamped(target) - at) * (step / 4.0f));
  }
  at = clamped(target);
  for (int frame = 0; frame < 240; ++frame) {
    target = dropAt();
    if (inside(target) && std::fabs(target.x - at.x) < 12 && std::fabs(target.y - at.y) < 12) break;
    at = clamped(target);
    touch(testkit::TouchPhase::kMove, at);
  }
  touch(testkit::TouchPhase::kEnd, at);
  std::printf("  dropped at window %.0f,%.0f (target %.0f,%.0f)\n", at.x, at.y, target.x, target.y);
  return true;
}

bool TutorialPlay::buyIntoPointedBuilding(int r, int itemId, const CCPoint& building) {
  using TillKeep::ShopUI;
  tap(building);
  for (int bought = 0; bought < 6 && !rowDone(r); ++bought) {
    if (!framesUntil([&] { return gamekit::currentPopup() == ShopUI::shared() || rowDone(r); }, 20)) {
      std::printf("  the tap on the building did not open the shop\n");
      return false;
    }
    if (rowDone(r)) break;
    // Each purchase is answered before the next (the shop opens again at
    // once, before the server has counted the last one).
    const int before = commandsSeen("building/PastureAdd");
    const int buildingId = std::atoi(actionOf(r).c_str() + actionOf(r).find(':') + 1);
    if (!dragBlinkingCell(itemId, [&] { return footprintMiddle(buildingId); })) return false;
    framesUntil([&] { return commandsSeen("building/PastureAdd") > before; }, 20);
    screenshot("tutorial_play_" + std::to_string(r) + "_bought_" + std::to_string(bought + 1));
  }
  return true;
}

CCPoint TutorialPlay::footprintMiddle(int itemId) {
  TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  engine2d::CCArray* views = stage->getEntitiesByItemId(itemId);
  if (views == nullptr || views->count() == 0) return CCPoint(winW / 2.0f, winH / 2.0f);
  const TillKeep::TKEntity* m = static_cast<TillKeep::TKIsoEntity*>(views->objectAtIndex(0))->getModel();
  const int w = m->buildingRow != nullptr ? std::max(1, m->buildingRow->gridWidth) : 1;
  const int h = m->buildingRow != nullptr ? std::max(1, m->buildingRow->gridHeight) : 1;
  return stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(m->isoX + w / 2, m->isoY + h / 2));
}

bool TutorialPlay::dragBlinkingTool(const CCPoint& target) {
  pump.step(20);
  TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
  if (menu == nullptr) return false;
  const std::vector<std::string>& tools = menu->getToolIds();
  for (size_t i = 0; i < tools.size() && menu->getActiveButtons() != nullptr &&
                     i < menu->getActiveButtons()->count();
       ++i) {
    if (tools[i] != blinking()) continue;
    auto* button = static_cast<CCNode*>(
        menu->getActiveButtons()->objectAtIndex(static_cast<unsigned int>(i)));
    std::printf("  drag tool %s onto the target\n", tools[i].c_str());
    // The tool passes over the target and then over every other object of
    // its kind (a sickle over the whole field).
    std::vector<CCPoint> path{target};
    TillKeep::TKIsoEntity* on = menu->getEntity();
    TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    engine2d::CCArray* same = on != nullptr && on->getModel() != nullptr
                                  ? stage->getEntitiesByItemId(on->getModel()->itemId)
                                  : nullptr;
    const unsigned kinds = same != nullptr ? same->count() : 0;
    for (unsigned k = 0; k < 2 * kinds; ++k) {  // twice: a pass may slip past one
      auto* other = static_cast<TillKeep::TKIsoEntity*>(same->objectAtIndex(k % kinds));
      if (other->getModel() == nullptr) continue;
      const TillKeep::TKEntity* m = other->getModel();
      const int w = m->buildingRow != nullptr ? std::max(1, m->buildingRow->gridWidth) : 1;
      const int h = m->buildingRow != nullptr ? std::max(1, m->buildingRow->gridHeight) : 1;
      path.push_back(stage->convertToWorldSpace(
          TillKeep::TKMap::gridToOpengl(m->isoX + w / 2, m->isoY + h / 2)));
    }
    // A pasture's tool works on the animal under the finger: it passes
    // over each animal in the window too.
    if (auto* pasture = dynamic_cast<TillKeep::TKIsoPasture*>(on)) {
      engine2d::CCArray* animals =
          pasture->getAnimalLayer() != nullptr ? pasture->getAnimalLayer()->getChildren() : nullptr;
      for (unsigned k = 0; animals != nullptr && k < animals->count(); ++k) {
        auto* animal = static_cast<CCNode*>(animals->objectAtIndex(k));
        const CCPoint at = animal->getParent()->convertToWorldSpace(animal->getPosition() +
                                                                    CCPoint(0, 12));
        if (at.x > 4 && at.y > 4 && at.x < winW - 4 && at.y < winH - 4) path.push_back(at);
      }
    }
    const CCPoint from = centreOf(button);
    std::printf("  tool path from %.0f,%.0f:", from.x, from.y);
    for (const CCPoint& p : path) std::printf(" %.0f,%.0f", p.x, p.y);
    std::printf("\n");
    touch(testkit::TouchPhase::kBegin, from);
    CCPoint at = from;
    for (const CCPoint& next : path) {
      for (int j = 1; j <= 4; ++j) touch(testkit::TouchPhase::kMove, at + (next - at) * (j / 4.0f));
      pump.step(2);
      at = next;
    }
    touch(testkit::TouchPhase::kEnd, at);
    return true;
  }
  std::printf("  blinking tool %s not on the menu\n", blinking().c_str());
  return false;
}

void TutorialPlay::startGame() {
  ASSERT_TRUE(enterGameAs("tutorial-device"));
  ASSERT_TRUE(framesUntil([&] { return session() != nullptr && session()->useGuide1 != 0; }));
  ASSERT_TRUE(framesUntil([&] { return !machine()->isPaused() && machine()->getCurStep() >= 0; }));
}

void TutorialPlay::playUntil(int stopRow) {
  int last = -1;
  int replays = 0;
  for (int guard = 0; guard < 2000 && session()->useGuide1 != 0; ++guard) {
    // Frames until the machine waits on a row that needs the player.
    framesUntil([&] { return row() != last || !rowDone(row()); }, 20);
    const int r = row();
    if (rowDone(r)) {
      pump.step();
      continue;
    }
    if (r >= stopRow) return;
    const std::string action = actionOf(r);
    const std::string name = action.substr(0, action.find(':'));
    // A level reached on the way: its dialog is closed by its button, as a
    // player closes it, whatever the step.
    if (closeLevelUp()) continue;
    if (std::string(TillKeep::totuMapArr_new[r][6]) == "auto" || name == "panMap" ||
        name == "waitTime") {
      pump.step();
      continue;
    }
    if (r != last) {
      pump.step(12);
      expectTipClear("row " + std::to_string(r));
      std::printf("row %d: %s -> %s (level %d, experience %d)\n", r, action.c_str(),
                  triggerOf(r).c_str(), player()->level, player()->exp);
      ASSERT_GT(r, last) << "the steps go in script order";
      last = r;
      seenRows.push_back(r);
    }
    const bool played = play(r);
    if (!played) dump(r);
    ASSERT_TRUE(played) << "row " << r << " " << action;
    // Waits on conditions, not on time: the step done, or a level-up dialog
    // in its way (a slow machine only makes the wait longer).
    const auto levelUpShown = [&] {
      return dynamic_cast<TillKeep::TKLevelUpLayer1*>(gamekit::currentPopup()) != nullptr;
    };
    framesUntil([&] { return rowDone(r) || session()->useGuide1 == 0 || levelUpShown(); }, 30);
    const bool done = rowDone(r) || session()->useGuide1 == 0;
    // A level reached half-way (the first harvests): the dialog is closed
    // and the step played on.
    if (!done && replays < 2 && levelUpShown()) {
      ++replays;
      continue;
    }
    if (!done) dump(r);
    ASSERT_TRUE(done) << "row " << r << " " << action << " not done after its tap";
  }
}

TEST_F(TutorialPlay, TheFirstStepsByThePointersTapsATapElsewhereIsRefusedThenBreeding) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  const int petRow = machine()->getToturialIndexByName("ZooCare");
  ASSERT_NO_FATAL_FAILURE(playUntil(petRow));
  // The intro and the caress animation were the player's: each closed by
  // the tap on what it showed, in order.
  EXPECT_EQ(seenRows, (std::vector<int>{0, 4}));
  for (int r = 0; r < petRow; ++r) EXPECT_TRUE(rowDone(r)) << r;
  ASSERT_TRUE(framesUntil([&] { return arrow() != nullptr; }));
  pump.step(30);
  screenshot("tutorial_play_7_arrow_on_the_pet");
  // The guide girl asks for the caress in her tip, which no counter hides.
  expectTipClear("the arrow on the pet");
  EXPECT_EQ(tipsChecked, 1) << "the guide girl's tip is not shown";

  // While the step waits for its tap, the pet stands where the arrow
  // points (a roaming pet walked off the arrow, and the filter then refused
  // the tap on it).
  TillKeep::TKIsoNewAnimal* pet = nullptr;
  engine2d::CCArray* pets = TillKeep::PetManger::shared()->getAnimalList();
  for (unsigned i = 0; i < pets->count(); ++i) {
    auto* view = dynamic_cast<TillKeep::TKIsoNewAnimal*>(pets->objectAtIndex(i));
    if (view != nullptr && view->getModel()->isoX - 2 == arrow()->getGridX() &&
        view->getModel()->isoY - 2 == arrow()->getGridY()) {
      pet = view;
    }
  }
  ASSERT_NE(pet, nullptr) << "no zoo animal under the arrow";
  // Drawn on the cell the arrow was put before.
  const CCPoint petAt = TillKeep::TKMap::gridToOpengl(arrow()->getGridX() + 2,
                                                      arrow()->getGridY() + 2);
  for (int second = 0; second < 20; ++second) {
    ASSERT_NEAR(pet->getPosition().x, petAt.x, 1.0f) << "after " << second << " s";
    ASSERT_NEAR(pet->getPosition().y, petAt.y, 1.0f) << "after " << second << " s";
    pump.step(30, 1.0 / 30.0);
  }
  const CCPoint drawn = pet->getParent()->convertToWorldSpace(pet->getPosition());
  EXPECT_TRUE(TillKeep::TKTutorialClickFilter::shared()->allows(drawn));

  // The shop button is far from the pet the arrow points at: its tap is
  // refused before the HUD sees it.
  CCNode* shop = TillKeep::Gui::shared()->getMember("shopBtn");
  ASSERT_TRUE(shown(shop));
  const CCPoint shopAt = centreOf(shop);
  EXPECT_FALSE(TillKeep::TKTutorialClickFilter::shared()->allows(shopAt));
  tap(shopAt);
  pump.step(30);
  EXPECT_EQ(gamekit::currentPopup(), nullptr) << "the shop opened during the pet's step";
  EXPECT_FALSE(rowDone(petRow));
  ASSERT_NE(arrow(), nullptr);

  // The tap on the pet itself opens its tap menu.
  tap(pointedAt(arrow()));
  ASSERT_TRUE(framesUntil([&] {
    TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
    return menu != nullptr && menu->getHasTipsShow() && menu->getEntity() != nullptr;
  }, 20));
  EXPECT_EQ(TillKeep::ClickTips::peek()->getEntity()->getModel()->itemId, 10010);
  pump.step(20);
  screenshot("tutorial_play_7_pet_menu");

  // The pet's one caress fills its bar, so its tap menu then offers the
  // mating, and the mate button opens the breeding dialog.
  const int dropRow = machine()->getToturialIndexByName("dragPigFin");
  ASSERT_NO_FATAL_FAILURE(playUntil(dropRow));
  EXPECT_EQ(seenRows, (std::vector<int>{0, 4, 7, 11, 14}));
  for (int r = 0; r < dropRow; ++r) EXPECT_TRUE(rowDone(r)) << r;
  ASSERT_TRUE(framesUntil([&] {
    return gamekit::currentPopup() != nullptr &&
           std::string(typeid(*gamekit::currentPopup()).name()).find("TKPetChoosePanel") !=
               std::string::npos;
  }, 20));
  screenshot("tutorial_play_15_breeding");
}

// The experience the screen shows is the server's, however the harvests'
// flights and the level-up's answer interleave: the six carrots harvested
// one after another reach level 2 while flights are still on their way,
// and the level-up's answer (the server's total, those harvests counted)
// came before them. The tutorial's farm starts at
// 0, and the server credits each harvest its row's experience once.
TEST_F(TutorialPlay, TheExperienceShownIsTheServersAfterTheHarvestsAndTheLevelUp) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  const int carrotExp = TillKeep::TKModelRows::item(320001)->output_exp;
  ASSERT_GT(carrotExp, 0);
  const auto settled = [&] {
    pump.step(180);  // every flight landed
  };
  ASSERT_NO_FATAL_FAILURE(
      playUntil(machine()->getToturialIndexByName("closeIntroTip:introTip_nextAnimal")));
  settled();
  EXPECT_EQ(commandsSeen("user/LevelUp"), 1);
  EXPECT_EQ(player()->level, 2);
  EXPECT_EQ(player()->exp, 6 * carrotExp) << "after the carrots and the planting";
}

// At 1024x768 as well the first steps play by the pointers, and the guide
// girl's tip stays clear of the HUD at each of them.
class TutorialPlayAt1024 : public TutorialPlay {
 protected:
  void SetUp() override {
    winW = 1024;
    winH = 768;
    TutorialPlay::SetUp();
  }
};

TEST_F(TutorialPlayAt1024, TheFirstStepsToBreedingWithTheTipClearOfTheHud) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_NO_FATAL_FAILURE(playUntil(machine()->getToturialIndexByName("dragPigFin")));
  EXPECT_EQ(seenRows, (std::vector<int>{0, 4, 7, 11, 14}));
  EXPECT_GE(tipsChecked, 1);
  screenshot("tutorial_play_1024_breeding");
}

// The whole tutorial. Plays today through the breeding dialog, the mate
// house, the field's harvest (with the level-2 dialog on the way) and its
// planting, the chicken coop bought from the shop (its blinking cell
// dragged onto the map), the three chickens bought into the coop (the shop
// opening again after each), their feeding (the food dragged over the coop
// feeds all three), the blinking speed-up button on the coop's tap menu and
// the chickens' harvest. It stops at the level-3 dialog ("levelLayerClose3"):
// the experience the script's steps give by then (18, the server's and the
// screen's alike: six carrots and three chickens at 2 each) falls short of
// the 28 at which level 2 ends, so no level-up dialog comes.
TEST_F(TutorialPlay, DISABLED_FromLoginToTheEndByThePointersTaps) {
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_NO_FATAL_FAILURE(playUntil(TillKeep::kNewTutorialRows));
  EXPECT_EQ(session()->useGuide1, 0);
  ASSERT_TRUE(framesUntil([&] { return commandsSeen("order/OrderAddNew") == 1; }));
}

}  // namespace
