#pragma once
// The game's one road to its layout files: one prepared loader library (the
// game's sprite, nine-slice, button, confirm-button and web-image loaders),
// the kept bytes of every layout, a tree built against an owner that binds
// its members and callbacks by name, white labels outlined in black.

#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

/// The engine's shared loader library with the game's loaders in place;
/// prepared on the first call.
engine2d::extension::CCNodeLoaderLibrary* getSharedCCNodeLoaderLibrary();

/// The root (autoreleased) of the layout, or null; null without reading
/// anything when `owner` is null. With the small-layout flag the file name
/// gets the prefix "mini_".
engine2d::CCNode* readCCBFile(const char* fileName, engine2d::CCObject* owner);

/// readCCBFile, with one extra reference to the root for the caller. With a
/// container: modal, the root goes into a new backdrop (TKRoundnessLayer of
/// `maskType`) added under `tag`/`zOrder` unless the container already has
/// a child of that tag (then nothing is attached); not modal, the root goes
/// into the container under `tag`/`zOrder`.
engine2d::CCNode* CCBLoadFile(const char* fileName, engine2d::CCNode* container,
                              engine2d::CCObject* owner, int tag, int zOrder, bool modal,
                              int maskType);

/// A crop layout's root and its timeline manager (both null for no tree).
struct TKCropAnimation {
  engine2d::CCNode* root = nullptr;
  engine2d::extension::CCBAnimationManager* animationManager = nullptr;
};
TKCropAnimation readCropAnimation(const std::string& fileName, engine2d::CCNode* owner);

/// True when the touch lies inside the node's bounding box (edges
/// included); false for a null node or one without a parent.
bool isTouchInside(engine2d::CCNode* node, engine2d::CCTouch* touch);

}  // namespace TillKeep
