#pragma once
// One fish of a fishpond: a shadow that swims between random points of the
// water and splashes now and then, flees when bait is cast and, when the pond
// chooses it, swims to the bait, nibbles and bites. A caught fish reports the
// catch, plays its last animation and lets the pond start its cool-down.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKFishNode;
class TKIsoFishpond;
class TKItemDefault;

class TKIsoFish : public engine2d::CCNodeRGBA {
 public:
  static TKIsoFish* create();
  ~TKIsoFish() override;
  bool init() override;
  /// Stops the fish and drops the animation callbacks that hold it.
  void cleanup() override;

  virtual TKIsoFishpond* getFishpond() { return fishpond; }
  virtual void setFishpond(TKIsoFishpond* pond) { fishpond = pond; }
  virtual bool getHasBait() { return hasBait; }
  virtual void setHasBait(bool value) { hasBait = value; }
  virtual bool getHooked() { return hooked; }
  virtual void setHooked(bool value) { hooked = value; }
  virtual bool getHasWaitOneSec() { return hasWaitOneSec; }
  virtual void setHasWaitOneSec(bool value) { hasWaitOneSec = value; }

  /// Binds the species row of `itemId` (null when there is none).
  void initData(int itemId);
  void initSkin();
  void noBaitFishMove();
  void fishMoveEscape();
  void hasBaitFishMove();
  /// One frame of approach towards `target`.
  void move(float dt, engine2d::CCPoint target);
  void fishMoveWaitForDie();
  void dispose();

  void setFishShadow();
  void setFishNormal();
  void fishMoveFreeStyle();
  void fishMoveBigSplash();
  void afterSplashCB();
  void fishHide();
  engine2d::CCPoint findEscapePosition();
  void fishMoveFindBait();
  void waitOneMinCB();
  /// Faces the fish towards `target`; the seconds the way takes at `speed`.
  float setMoveProperty(engine2d::CCPoint target, float speed);

  TKItemDefault* getSpeciesRow() { return speciesRow; }
  TKFishNode* getShadowNode() { return shadowNode; }
  TKFishNode* getBodyNode() { return bodyNode; }
  float getSwimTime() const { return swimTime; }
  void setSwimTime(float seconds) { swimTime = seconds; }
  const std::string& getSkeletonName() const { return skeletonName; }

 protected:
  TKIsoFish() = default;

 private:
  void createFishShadowNode();
  void createFishNormalNode();

  TKIsoFishpond* fishpond = nullptr;
  bool hasBait = false;
  bool hooked = false;
  bool hasWaitOneSec = false;
  TKFishNode* shadowNode = nullptr;
  TKFishNode* bodyNode = nullptr;
  TKItemDefault* speciesRow = nullptr;
  float swimSpeed = 20.0f;
  float seekSpeed = 100.0f;
  float escapeTime = 1.0f;
  float freeSwimLimit = 5.0f;
  std::string skeletonName = "Dog";
  float swimTime = 0.0f;
};

}  // namespace TillKeep
