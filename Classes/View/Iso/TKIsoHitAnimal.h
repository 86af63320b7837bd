#pragma once
// A pest on the map: hit it a few times (each hit makes it jump 3 or 4
// cells away); the last hit kills it, its reward flies to the HUD and the
// server is told the reward was taken.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKHitAnimalNode;

class TKIsoHitAnimal : public TKIsoEntity {
 public:
  static TKIsoHitAnimal* create();
  ~TKIsoHitAnimal() override;

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void addValueForPlayer(engine2d::CCNode* icon, void* data) override;

  /// Hides the hit bar 6 s after the last hit.
  virtual void onGameTick(float dt);
  using TKIsoEntity::onGameTick;
  virtual engine2d::CCDictionary* getRewardDic() const { return rewardDic; }
  virtual void setRewardDic(engine2d::CCDictionary* reward);

  /// Hides the hit bar, or shows it shrunk to the hits left.
  void updateTip(bool hide);
  /// The "Dead" animation ended.
  void animationCB(engine2d::CCObject* sender);
  void removeCB(engine2d::CCNode* node, void* data);
  /// Jumps 3 or 4 cells in one of the four grid directions.
  void moveAnimal();
  void moveCB();

  int getHitCount() const { return hitCount; }
  int getHitsNeeded() const { return hitsNeeded; }
  void setHitsNeeded(int hits) { hitsNeeded = hits; }
  bool getIsMoving() const { return isMoving; }
  TKHitAnimalNode* getAnimalNode() const { return animalNode; }
  engine2d::CCLayer* getHitBar() const { return hitBar; }

 protected:
  TKIsoHitAnimal() = default;

 private:
  // The server refused the claim: the reward credited on arrival goes back.
  void onClaimRefused(engine2d::CCObject* response);

  engine2d::CCDictionary* rewardDic = nullptr;
  // The reward in flight to the HUD, kept until the view goes.
  engine2d::CCDictionary* flownReward = nullptr;
  TKHitAnimalNode* animalNode = nullptr;
  int hitCount = 0;
  int lastHitTime = 0;
  engine2d::CCLayer* hitBar = nullptr;
  bool isMoving = false;
  int hitsNeeded = 0;
};

}  // namespace TillKeep
