#pragma once
// The view of an event mushroom tree on the farm stage: cut by the owner
// with its item for three of the event's product, or cut by a visiting
// friend who was asked for help (one product and charm for the friend),
// after which the owner collects two products with a tap. Its placement
// search finds a free spot for a new one.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKActivityGarbages;
class TKHeadImgNode;
class TKStandaloneProgressAnimation;

class TKIsoActivityGarbage : public TKIsoEntity {
 public:
  static TKIsoActivityGarbage* create();
  TKIsoActivityGarbage();
  ~TKIsoActivityGarbage() override;

  /// A free cell for a new event tree, in grid coordinates; (54, -8) when
  /// no spot fits.
  static engine2d::CCPoint getActivityGarbagePosition();
  /// Tests hand out the cells instead of the search (null: the search).
  static void setPositionSource(engine2d::CCPoint (*source)());
  /// 1 when the placement footprint fits at `cell`, -1 otherwise.
  static int checkPosition(engine2d::CCPoint cell);
  /// The footprint the placement search fits.
  static void placementFootprint(int& width, int& height);

  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onFingerOver() override;
  void onEnterFrame() override {}
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  void buyNeedSourceBack() override;
  virtual void collect(int mode);

  TKActivityGarbages* getGarbage();
  void readyToUpdateBrand();
  void initBrand();
  void doDestroyGarbageAction(int useCash);
  void showDestroyProgressBar();
  void destroyCollect();
  void clearDisplayObject();
  void onMerchantsBackPlant(engine2d::CCObject* result);
  void swayActionCallback();

  engine2d::CCNode* getBrandLayer() { return brandLayer; }
  bool getIsSwaying() const { return isSwaying; }
  bool getIsDestroying() const { return isDestroying; }
  TKStandaloneProgressAnimation* getDestroyAnimation() { return destroyAnimation; }

 protected:
  bool isOwnTool();
  void flyReward(engine2d::CCDictionary* reward);

  engine2d::CCNode* brandLayer = nullptr;
  bool isSwaying = false;
  bool isDestroying = false;
  TKStandaloneProgressAnimation* destroyAnimation = nullptr;
  TKHeadImgNode* friendHeadNode = nullptr;

 private:
  // Each command's own undo, run by its fail callback.
  void undoAskForHelp();
  void undoCut(bool itemFromPackage);
};

}  // namespace TillKeep
