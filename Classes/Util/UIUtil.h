#pragma once
// The scene's layers by number, the flights of reward and cost icons, and
// the fitting of texts into labels and buttons.
//
// Containers (tags) of the game scene, resolved from its root layer (the
// scene's child 88888):
//   1000                         the farm stage
//   1100 1200 1300 1400 1500     the stage's background, grid, building,
//                                animation and movable layers
//   1501                         the object being moved (child of 1500)
//   2000                         the interface layer
//   2100 2300 2400 2500 2501 2600  its layers: popups 2400, loot 2500 and
//                                2501, cursor 2600
//   2401 2402 2403 2404 2467     children of the popup layer
//   2601                         the child of the cursor layer
// Every other number is no container (null).
//
// Flights are engine actions: they move with the director's frames.
// Main thread only.

#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

/// Whether the map cursor (a dragged tool or object) is being dragged.
extern bool cursorDragging;

class UIUtil {
 public:
  // -- containers -------------------------------------------------------------
  static bool getCursorDragging();
  /// Stops or allows the farm's scrolling and keeps the flag (also in the
  /// global record's touch flags).
  static void setCursorDragging(bool dragging);
  /// The container of `tag`, or null (see above).
  static engine2d::CCNode* getContainerByTag(int tag);
  /// The end of a reward flight into the loot container (tag 2500): the
  /// callback removes the flown icon tagged `tag` from it. The tag travels in
  /// the callback's data pointer, so nothing is left to free when a flight
  /// never ends.
  static engine2d::CCCallFuncND* lootFlightEnd(int tag);
  /// The end of a flight that only shows a reward (nothing is credited at
  /// its arrival): the icon that arrived goes away.
  static engine2d::CCCallFuncND* flownIconRemover();
  /// Adds `node` to the container with `childTag` and `zOrder`, first
  /// removing the container's child of that tag; for the movable layer
  /// (1500) the stage first ends any move in progress. The container must
  /// exist.
  static void addChildToLayer(int containerTag, engine2d::CCNode* node, int childTag, int zOrder);
  /// Removes every child of the container (which must exist).
  static void removeChildren(int containerTag);
  /// Removes the container's child of `childTag`, when the container exists.
  static void removeChildFromLayer(int containerTag, int childTag);
  /// Does nothing.
  static void removePopupChildren(bool, bool);

  // -- flights ----------------------------------------------------------------
  /// Flies the reward icon `image` with "+count" from `start` (world space)
  /// in the container of `containerTag` (loot layer 2500 usually): to the
  /// HUD element of `hudKey`, or off the top (type 1) or bottom (type 2)
  /// edge at `fraction` of the screen width when the key is empty; off the
  /// left edge (type 4) or past the map's right end (type 8) at `fraction`
  /// of the screen height. The icon is scaled to twice `halfScale` and
  /// tagged `tag`; on arrival `callback` runs with the icon as its node (it
  /// removes the icon); without one the icon stays at the end.
  /// The tag of a flown icon: an item id plus a count. Counts come from the
  /// server and may be anything, so the sum wraps round instead of
  /// overflowing; the flight and whatever takes its icon away compute it
  /// alike.
  static int flightTag(int itemId, int count) {
    return static_cast<int>(static_cast<unsigned int>(itemId) + static_cast<unsigned int>(count));
  }
  static void playRewardAni(engine2d::CCPoint start, int flightType, float fraction,
                            const char* image, float halfScale, int unused, std::string hudKey,
                            int count, int tag, engine2d::CCCallFuncND* callback,
                            int containerTag);
  /// Sinks the cost icon `image` with "-count" onto `end` (world space) in
  /// the stage's animation layer while it shrinks and fades (1.5 s), then
  /// runs `callback` (may be null). A gem ("100020.png") also bursts.
  static void playInputAni(engine2d::CCPoint end, const char* image,
                           engine2d::CCCallFuncND* callback, float scale, int tag, int count);
  /// The burst "explosion.plist" at `point` moved by (160, -180); removes
  /// itself when done.
  static void playSpendGemEffect(engine2d::CCNode* parent, engine2d::CCPoint point);

  // -- geometry ---------------------------------------------------------------
  /// Of the design width / 1024 and height / 768, the larger or the smaller.
  static float getResolutionRate(bool larger);
  /// The stage position that brings stage point `point` to the screen
  /// centre at the current zoom.
  static engine2d::CCPoint moveToCenterPostion(engine2d::CCPoint point);
  /// Whether `outer` contains `inner`, edges included.
  static bool containsRect(const engine2d::CCRect& outer, const engine2d::CCRect& inner);
  /// Places the marker (child 1) of a two-part bar along its track (child 2)
  /// at value / maximum of the track's width (0 to 1; a maximum of 0 or less
  /// counts as 0). A marker anchored at its right end is a fill: its x scale
  /// makes it span from the track's start to that point.
  static void updateNewProgressBar(engine2d::CCLayer* layer, float value, float maximum);
  /// Shows or hides the HUD's button groups.
  static void setButtonsVisible(int unused, bool visible);

  // -- labels -----------------------------------------------------------------
  /// Sets the text and makes it fit the label's width: cut (a whole UTF-8
  /// character at a time, "..." appended) or, in shrink mode, a smaller
  /// font, one point at a time and at most 10 times.
  static void fitLabelText(engine2d::CCLabelTTF* label, std::string text, bool cut);
  /// Sets the text and lowers the font one point at a time (never below 1)
  /// until the text fits the label's height.
  static void fitlabelForHeight(engine2d::CCLabelTTF* label, std::string text);
  /// The same with the text already set on the label when its box is taken.
  static void fitTextForHeight(engine2d::CCLabelTTF* label, const std::string& text);
  /// Sets `title` on the button's normal, highlighted and disabled states
  /// with a font size that fits the preferred size times (wf, hf); with
  /// `cap` never above 26.
  static void setButtonTitle(engine2d::extension::CCControlButton* button, const char* title,
                             float wf, float hf, bool keepScale, bool cap);
  /// A black stroke (font size / 10) on every white TTF label under `node`.
  static void embedStroke(engine2d::CCNode* node, const char* fontName,
                          engine2d::ccColor3B colour);
  /// Sets the font; "SecOrigBB.ttf" is drawn white with a black stroke,
  /// every other font in `colour`.
  static void standardLabelTTF(engine2d::CCLabelTTF* label, const char* fontName,
                               engine2d::ccColor3B colour);

  /// How far (whole points) `rect`, in `node`'s space, reaches outside the
  /// window: the shift that brings it back in; (0, 0) when it is inside.
  static engine2d::CCPoint offsetOutsideWindow(engine2d::CCNode* node, const engine2d::CCRect& rect);

 private:
  UIUtil() = delete;
};

}  // namespace TillKeep
