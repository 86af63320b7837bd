#pragma once
// The scene's layer stack by number, and label fitting and dressing.
//
// Containers: 1000 to 1501 on the farm stage, 2000 to 2601 on the UI layer
// (2400 the popup container, 2500 the loot layer above the dialogs, 2600 the
// cursor layer, 2601 the floating tip in it); any other number is none.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class UIUtil {
 public:
  /// The container of that number, or null when it or the scene is missing.
  static engine2d::CCNode* getContainerByTag(int tag);
  /// Replaces the container's child of that tag with `node` (z-order `z`).
  static void addChildToLayer(int containerTag, engine2d::CCNode* node, int tag, int z);
  /// Removes (with cleanup) the container's child of that tag, when the
  /// container exists.
  static void removeChildFromLayer(int containerTag, int childTag);
  /// Does nothing.
  static void removePopupChildren(bool, bool);

  /// Sets the text and shrinks the font (or cuts the text, `cut`) until it
  /// fits the label's width.
  static void fitLabelText(engine2d::CCLabelTTF* label, std::string text, bool cut);
  /// Sets the text and shrinks the font until it fits the label's height.
  static void fitlabelForHeight(engine2d::CCLabelTTF* label, std::string text);
  /// A black outline of font size / 10 on every white label under `node`.
  static void embedStroke(engine2d::CCNode* node, const char* fontName, engine2d::ccColor3B colour);
  /// Sets the font; "SecOrigBB.ttf" gets white with a black outline, other
  /// fonts the colour.
  static void standardLabelTTF(engine2d::CCLabelTTF* label, const char* fontName,
                               engine2d::ccColor3B colour);
};

}  // namespace TillKeep
