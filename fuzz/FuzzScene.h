#pragma once
// A plain game scene for fuzz targets: dialogs, flights and notices an input
// brings go into empty containers of a scene made once. Without a GL view
// the game's own scene cannot be made, and trying again for every input (the
// stage reads its whole background first) would cost most of each run.

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "Ext/TKTextureController.h"
#include "Util/Net/TKNetController.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "gamekit/CallLog.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace fuzzkit {

/// Once per program: no log echo (millions of rounds would write gigabytes)
/// and, with `gameResources`, the game's Resources/ as the file root.
inline void quietStart(bool gameResources = true) {
  static const bool ready = [gameResources] {
    engine2d::CCLogSetEchoToStderr(false);
    if (gameResources) {
      engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    }
    return true;
  }();
  (void)ready;
}

/// A headless GL view (SDL's offscreen driver) for targets whose inputs open
/// dialogs: pictures become textures that the cache keeps, instead of being
/// decoded again on every use.
inline void useHeadlessGL() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  view->setFrameSize(960, 640);
  view->makeCurrent();
  engine2d::CCDirector::sharedDirector()->setOpenGLView(view);
}

inline void useLightGameScene() {
  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCNode* root = engine2d::CCNode::create();
  scene->addChild(root, 0, TillKeep::TKGameScene::kRootLayerTag);
  auto add = [](engine2d::CCNode* parent, int tag) {
    engine2d::CCNode* node = engine2d::CCNode::create();
    parent->addChild(node, 0, tag);
    return node;
  };
  engine2d::CCNode* stage = add(root, 1000);
  for (int tag : {1100, 1200, 1300, 1400, 1500}) add(stage, tag);
  engine2d::CCNode* ui = add(root, 2000);
  for (int tag : {2100, 2300, 2500, 2501}) add(ui, tag);
  engine2d::CCNode* popups = add(ui, 2400);
  for (int tag : {2401, 2402, 2403, 2404, 2467}) add(popups, tag);
  add(add(ui, 2600), 2601);
  TillKeep::TKGameScene::useScene(scene);
}

/// Keeps the sheets of these frames for the whole run: a dialog that closes
/// lets go of its unused pictures, and decoding them again for every input
/// would cost far more than the reply the input holds.
inline void keepSheetsOf(std::initializer_list<const char*> frames) {
  for (const char* name : frames) {
    engine2d::CCSpriteFrame* frame =
        TillKeep::TKTextureController::shared()->createSpriteFrameFromSheet(name);
    if (frame == nullptr) continue;
    frame->retain();
    if (frame->getTexture() != nullptr) frame->getTexture()->retain();
  }
}

/// Keeps every picture a round loads for the rest of the run: dialogs that
/// close and farms loaded again drop their unused sheets, and decoding them
/// again on every input cost most of a round.
inline void keepLoadedPictures() { TillKeep::TKTextureController::shared()->setKeepsUnusedTextures(true); }

/// Drops the commands an input sent. No reply ever comes here, so after the
/// first request every command waits in the send queue for good: kept across
/// inputs they grew the heap on every run, and libFuzzer, seeing more
/// allocations than frees, ran each such input a second time to look for a
/// leak.
inline void dropUnsentCommands() { TillKeep::TKNetController::shared()->discardSendQueue(); }

/// Ends a round: unsent commands go, and the calls the recording doubles
/// (standing in for classes not built yet) logged are forgotten, for the
/// same reason.
inline void endRound() {
  dropUnsentCommands();
  gamekit::CallLog::clearAll();
}

/// Once per program: a writable directory of the run's own, removed when the
/// program ends. The player's directory may hold a statistics key, and with
/// one every missing picture posts a log line whose answer then waits for a
/// frame that never runs (a few allocations kept per round, and requests sent
/// to whatever listens on the gateway's port); the settings the game saves
/// there would be overwritten by fuzzed values too.
inline void useOwnWritableDirectory() {
  static const bool ready = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tillkeep-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string made = pattern;
    engine2d::CCFileUtilsLinux::setWritablePath(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return true;
  }();
  (void)ready;
}

}  // namespace fuzzkit
