#pragma once
// Helpers shared by the drawing benchmarks.

#include <cstdlib>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"

namespace bench {

/// The shared GL view on SDL's offscreen driver (unless the environment picks
/// another), 480 x 320 and current, handed to the director with a 2-D
/// projection. False when no GL context can be had.
inline bool openOffscreenDirector() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) return false;
  view->setFrameSize(480, 320);
  if (!view->makeCurrent()) return false;
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  return true;
}

#if __has_include("Controller/TKGameObjectManager.h") && __has_include("gamekit/GameSceneKit.h")
}  // namespace bench
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "engine2d.h"
#include "Ext/TKTextureController.h"
#include "gamekit/GameSceneKit.h"
namespace bench {

/// The game benchmarks' director: the offscreen one above, the game's
/// resources from the checkout, the sheet frames indexed, a game session, and
/// a running scene whose one child is the popup container of containerTag.
/// False when any of it cannot be had.
inline bool openGameDirector(int containerTag) {
  if (!openOffscreenDirector()) return false;
  engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(
      {std::string(FARM_SOURCE_DIR) + "/Resources/"});
  TillKeep::TKTextureController::shared()->reloadFrameIndex();
  if (TillKeep::TKGameObjectManager::shared()->getSession() == nullptr) return false;
  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCNode* popups = engine2d::CCNode::create();
  scene->addChild(popups);
  gamekit::setContainer(containerTag, popups);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->runWithScene(scene);
  director->drawScene();
  return true;
}
#endif

// Where sprite i is in frame f: the same cheap integer walk for every path,
// within the 480 x 320 window less a 16-pixel sprite.
inline float xOf(int i, int f) { return static_cast<float>((i * 37 + f * 3) % 464); }
inline float yOf(int i, int f) { return static_cast<float>((i * 53 + f * 2) % 304); }

}  // namespace bench
