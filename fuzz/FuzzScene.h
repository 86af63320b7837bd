#pragma once
// A plain game scene for fuzz targets: dialogs, flights and notices an input
// brings go into empty containers of a scene made once. Without a GL view
// the game's own scene cannot be made, and trying again for every input (the
// stage reads its whole background first) would cost most of each run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/TKTextureController.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetController.h"
#include "Util/UIUtil.h"
#include "View/Scene/TKGameScene.h"
#include "View/Widget/TKRoundnessLayer.h"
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
///
/// The software renderer draws on the calling thread: with drawing threads
/// of its own it freed a round's label pictures there after the round had
/// ended, so every round that drew looked like a leak to libFuzzer and was
/// run again, followed by a scan of the whole heap.
inline void useHeadlessGL() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "0", 1);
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

/// One round of a reply reader's target: the input, turned into
/// dictionaries by the reply converter, is handed to `read`, and so is the
/// dictionary found under `inner` (a path of keys, "data" by default) when
/// there is one; `after(reply)` runs last in the round (null for an input
/// that is no reply). Returns the value libFuzzer expects.
template <typename Read, typename After>
int readReply(const std::uint8_t* data, std::size_t size, Read read,
              std::initializer_list<const char*> inner, After after) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TillKeep::TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    read(reply);
    engine2d::CCDictionary* found = reply;
    for (const char* key : inner) {
      found = found != nullptr ? dynamic_cast<engine2d::CCDictionary*>(found->objectForKey(key))
                               : nullptr;
    }
    if (found != nullptr && found != reply) read(found);
  }
  after(reply);
  endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}

template <typename Read>
int readReply(const std::uint8_t* data, std::size_t size, Read read,
              std::initializer_list<const char*> inner = {"data"}) {
  return readReply(data, size, read, inner, [](engine2d::CCDictionary*) {});
}

/// Lets the actions started on the fuzz scene run to their end, as the
/// game's frames would: a closed dialog's backdrop fades for a moment and
/// then removes itself, but the fuzz scene never runs (its actions wait
/// paused) and no frame comes, so each round's backdrop stayed on it for good.
inline void finishSceneActions(float seconds = 60.0f) {
  engine2d::CCActionManager* actions = engine2d::CCDirector::sharedDirector()->getActionManager();
  auto resume = [actions](engine2d::CCNode* node, auto& self) -> void {
    if (actions->numberOfRunningActionsInTarget(node) > 0) actions->resumeTarget(node);
    engine2d::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      self(static_cast<engine2d::CCNode*>(children->objectAtIndex(i)), self);
    }
  };
  engine2d::CCScene* scene = TillKeep::TKGameScene::scene();
  if (scene == nullptr) return;
  resume(scene, resume);
  actions->update(seconds);
}

/// Once per program, before anything asks for the writable directory: a
/// fresh one in memory (/dev/shm when there is one), removed at exit. The
/// game writes its settings store through at once (synced to disk) whenever
/// a reply sets one of them; on the developer's own store that cost a disk
/// sync every round and left fuzzed values in the game's settings.
/// With `signingKey`, the directory holds a request signing key of its own,
/// so the commands a round sends are signed as on a player's machine.
/// Returns the directory (ending in "/").
inline const std::string& useScratchWritablePath(bool signingKey = false) {
  static std::string dir;
  if (!dir.empty()) return dir;
  for (const char* base : {"/dev/shm", "/tmp"}) {
    std::string path = std::string(base) + "/tillkeep-fuzz-XXXXXX";
    if (mkdtemp(path.data()) != nullptr) {
      dir = path + "/";
      break;
    }
  }
  if (dir.empty()) std::abort();
  engine2d::CCFileUtilsLinux::setWritablePath(dir);
  if (signingKey) std::ofstream(dir + "signing.key") << "FuzzSigningKey012345\n";
  std::atexit([] {
    // The stored settings are written out first: written at exit after the
    // directory went, they made it again.
    engine2d::CCUserDefault::purgeSharedUserDefault();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
  return dir;
}

/// Delivers what the game's thread-safe notification queue holds, as the
/// game does once a frame. A dialog that opens queues a notice holding a
/// reference to itself; no frame comes here, so each round's dialog stayed
/// alive in the queue for good.
inline void deliverQueuedNotifications() {
  TillKeep::CCNotificationQueueTS::shared()->postNotifications(0.0f);
}

/// Settles what closed dialogs leave behind. A closed modal dialog's
/// backdrop fades out and then takes itself away, but nothing on the fuzz
/// scene runs, so every backdrop (with its fade) stayed on the popup layer
/// for good; and the notices queued for the next frame ("a modal dialog
/// opened") were never delivered. Both grew the heap on every round that
/// showed a dialog, and libFuzzer ran each such round a second time to look
/// for a leak.
inline void settleClosedDialogs() {
  deliverQueuedNotifications();
  engine2d::CCNode* popups = TillKeep::UIUtil::getContainerByTag(2400);
  engine2d::CCArray* children = popups != nullptr ? popups->getChildren() : nullptr;
  for (unsigned int i = children != nullptr ? children->count() : 0; i > 0; --i) {
    auto* node = static_cast<engine2d::CCNode*>(children->objectAtIndex(i - 1));
    if (node->getTag() == engine2d::kCCNodeTagInvalid &&
        dynamic_cast<TillKeep::TKRoundnessLayer*>(node) != nullptr) {
      popups->removeChild(node, true);
    }
  }
}

}  // namespace fuzzkit
