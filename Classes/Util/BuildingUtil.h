#pragma once
// What the player sees when a map object pays out or takes in goods: every
// reward of a server answer flies as an icon with "+n" from the object to
// its place on the HUD, with a pickup sound, and package items go into the
// package; a consumed item's icon sinks with "-n" onto the object.
//
// The caller's callback runs on each icon's arrival with the icon as its
// node; it applies the amount (the tag is the amount plus the icon's item
// id) and removes the icon.
//
// Main thread only.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKHeadImgNode;

class TKIsoEntity;

class BuildingUtil {
 public:
  /// Flies every reward of `rewards` from the object (or from `start` when
  /// it is not (0, 0)), in this order: "exp", "coin", "football" (while the
  /// football event runs), "redCard", "points", "packageReward",
  /// "decoration" (its first entry, put back into the player's store),
  /// "trainScore", "visitEnerge", "energy", "charm", "giftcard",
  /// "easteractreward". With `applyPackage` the package items are added to
  /// the package (charm item 100037 to the player's charm).
  static void buildingCollect(TKIsoEntity* view, engine2d::CCDictionary* rewards,
                              engine2d::CCCallFuncND* callback, bool applyPackage,
                              engine2d::CCPoint start);
  /// The "packageReward" items of `rewards`: applied when `apply` is set,
  /// the storage notice shown, each flown to "ticket" or "storage"; then
  /// the pickup sound.
  static void processPackageReward(const engine2d::CCPoint& start, engine2d::CCDictionary* rewards,
                                   engine2d::CCCallFuncND* callback, bool apply);
  /// Sinks the first input ("itemid:count") onto the middle of the object's
  /// footprint; an entry without a count sinks nothing.
  static void buildingInput(TKIsoEntity* view, engine2d::CCArray* inputs,
                            engine2d::CCCallFuncND* callback);
  /// Highlights (or restores) the view's animated skin.
  static void buildingHighlighted(bool on, TKIsoEntity* view);
  /// `given` unless it is (0, 0); else the object's cell in world space;
  /// else the centre of the design resolution.
  static void getStartPosition(TKIsoEntity* view, engine2d::CCPoint& result,
                               engine2d::CCPoint given);

  // -- help signs over a map object (withered trees, event trees) ---------
  /// The head of the friend `uid` who helped, at `centre` of `layer`
  /// (scaled 0.6); `headNode` is made (and retained) on first use and
  /// drawn from the friend's picture. Nothing without a session.
  static void addHelperHead(engine2d::CCNode* layer, TKHeadImgNode*& headNode, int uid,
                            const engine2d::CCPoint& centre);
  /// The sign picture `name` + ".png" with its top left corner at `at`.
  static void addHelpSign(engine2d::CCNode* layer, const std::string& name,
                          const engine2d::CCPoint& at);

 private:
  BuildingUtil() = delete;
};

}  // namespace TillKeep
