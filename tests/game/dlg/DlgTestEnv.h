#pragma once
// Dialog tests: the director running one scene (see game/ui/UiTestEnv.h)
// with the game's layouts and pictures (Resources/) first
// on the search path and the UI fixtures of tests/data/ui after them; a
// popup container (2400) and a floating-text container (2500) in the scene;
// the popup manager emptied before and after each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlg.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "View/Dlg/SpeTree/TKSpeTreePop.h"
#include "View/Dlg/RareForest/TKRareForestLayer.h"
#include "View/Dlg/VersionUpdate/TKVersionUpdateLayer.h"
#include "Ext/TKLocalization.h"
#include "game/ui/UiTestEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/Pixels.h"

namespace dlgtest {

using TillKeep::CCNotificationQueueTS;

inline std::string resourceDir() { return std::string(FARM_SOURCE_DIR) + "/Resources/"; }

// The English texts for the life of one object (tests that read no language
// file see the keys), then none again.
struct EnglishTexts {
  EnglishTexts() {
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(resourceDir() +
                                                                        "text_en.xml");
  }
  ~EnglishTexts() {
    static const char kNone[] = "<texts><list/></texts>";
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationData(kNone, sizeof kNone - 1,
                                                                         "none");
  }
};

class DlgTest : public uitest::SceneUiTest {
 protected:
  void SetUp() override {
    SceneUiTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::useGameResources();  // and a fresh settings store
    useGameFiles();
    // The popup manager keeps the container it found first, as the game's
    // never-rebuilt UI layer allows: one container for the whole program.
    static engine2d::CCNode* s_popups = [] {
      engine2d::CCNode* node = engine2d::CCNode::create();
      node->retain();
      return node;
    }();
    popups = s_popups;
    popups->removeAllChildrenWithCleanup(true);
    scene->addChild(popups, 5);
    floating = engine2d::CCNode::create();
    scene->addChild(floating, 6);
    gamekit::setContainer(2400, popups);
    gamekit::setContainer(2500, floating);
    TillKeep::TKTextureController::shared();
    gamekit::resetPopupManager();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(15, 1.0 / 60);
    drainQueue();
    // The dialogs keep their layouts between shows; a layout built for one
    // test's GL state must not be drawn in the next.
    purgeDialogs();
    gamekit::resetContainers();
    popups->removeAllChildrenWithCleanup(true);
    popups->removeFromParentAndCleanup(false);
    SceneUiTest::TearDown();
  }
  /// Resources/ before the UI fixtures.
  void useGameFiles(const std::string& first = "") {
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths;
    if (!first.empty()) paths.push_back(first);
    paths.push_back(resourceDir());
    paths.push_back(uitest::uiDataDir());
    files->setSearchPaths(paths);
  }
  std::string screenshot(const char* name, int w, int h) {
    drawScene();
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name;
    EXPECT_TRUE(testkit::writePng(path, w, h, testkit::readPixels(0, 0, w, h)));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }
  /// Delivers what waits in the thread-safe queue (its per-frame drain is
  /// scheduled on the director of the program's first scene only).
  static void drainQueue() { CCNotificationQueueTS::shared()->postNotifications(0); }
  static void purgeDialogs() {
    TillKeep::TKConfirmLayer::shared()->purgePopup();
    TillKeep::TKConfirmCashLayer::shared()->purgePopup();
    TillKeep::TKChooseGenderConfirmDlg::shared()->purgePopup();
    TillKeep::TKSpeTreePop::shared()->purgePopup();
    TillKeep::TKRareForestLayer::shared()->purgePopup();
    TillKeep::TKLevelOpenLayer::shared()->purgePopup();
    TillKeep::TKVersionUpdateLayer::shared()->purgePopup();
    TillKeep::loadScreen::shared()->purgePopup();
  }
  TillKeep::TKPopupManager* manager() { return TillKeep::TKPopupManager::shared(); }

  engine2d::CCNode* popups = nullptr;
  engine2d::CCNode* floating = nullptr;
};

}  // namespace dlgtest
