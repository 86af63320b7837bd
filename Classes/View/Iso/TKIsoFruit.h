#pragma once
// The view of a fruit tree on the farm stage: the tree's stage picture (a
// skeleton while it lives, a picture once withered), the fruit hanging on a
// ripe tree, picking them one by one with the harvest tool (one server
// command per fruit), a friend's steal, the paid speed-up, the sign of a
// withered tree, asking friends for a revival, a friend's revival, the
// owner's acceptance and felling the tree with its destroy item.
//
// Every command changes the screen at once; a refused command puts the tree
// back as the server kept it.

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKFruit;
class TKNetCommand;
class TKNetResult;
class TKFruitNode;
class TKHeadImgNode;
class TKStandaloneProgressAnimation;

class TKIsoFruit : public TKIsoEntity {
 public:
  static TKIsoFruit* create();
  TKIsoFruit();
  ~TKIsoFruit() override;

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onFingerOver() override;
  engine2d::CCArray* getStatusTips() override;
  void onEnterFrame() override {}
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  int getLeftTime() override;
  int getTotalTime() override;
  void speedUpProducing(int cash) override;
  engine2d::CCObject* getCurProduct() override;
  void buyNeedSourceBack() override;
  bool canMove() override { return true; }
  void harvestCallBack(engine2d::CCObject* result) override;

  /// The tree's model, or null.
  TKFruit* getFruit();
  /// The look name: "1".."3", "1HALF".."3HALF" or "Wither".
  std::string getTreeState();
  /// The skeleton state of a look name: 1..6, 0 for any other name.
  static int parseNodeFruitState(const std::string& look);
  /// The picture stem of the withered tree; remembers the look name.
  std::string getCacheKey();
  void initFruit();
  void readyToUpdateFarmPer();
  void refresh();
  void showTip();
  void showProgressBar();
  bool isNotFriend();

  // picking and speed-up
  engine2d::CCNode* getSelectFruit();
  bool canHarvestToSeedPackage();
  void showHarvestProgressBar();
  void onMerchantsBack(engine2d::CCObject* result);
  void speedtoHarvest(int cash);
  void swayActionCallback();

  // withering, revival and felling
  void readyToUpdateBrand();
  void initBrand();
  void friendHelpTree();
  void onMerchantsBackPlant(engine2d::CCObject* result);
  void treeRelive();
  void treeThank();
  void destroytree(int useCash);
  void showDestroyProgressBar();
  void destroyCollect();
  void onMerchantsDelTree(engine2d::CCObject* result);
  /// A refused felling: the item returns and the tree stands again.
  void onDestroyRefused(engine2d::CCObject* result);


  engine2d::CCNode* getFruitLayer() { return fruitLayer; }
  engine2d::CCNode* getRootNode() { return rootNode; }
  engine2d::CCNode* getBrandLayer() { return brandLayer; }
  const std::string& getTreeStateName() const { return treeStateName; }
  int getAssetOriginX() const { return assetOriginX; }
  int getAssetOriginY() const { return assetOriginY; }
  TKStandaloneProgressAnimation* getDestroyAnimation() { return destroyAnimation; }
  bool getIsDestroying() const { return isDestroying; }
  bool getIsSwaying() const { return isSwaying; }
  TKFruitNode* getFruitNode() { return fruitNode; }

 protected:
  // The touch point of the stage in this view's parent space.
  engine2d::CCPoint stageTouch();
  void pickFruit(int slot);
  void flyInput(const std::string& entry);
  void flyReward(engine2d::CCDictionary* reward);

  engine2d::CCNode* fruitLayer = nullptr;
  engine2d::CCNode* rootNode = nullptr;
  engine2d::CCNode* brandLayer = nullptr;
  std::string treeStateName;
  int assetOriginX = 0;
  int assetOriginY = 0;
  TKStandaloneProgressAnimation* destroyAnimation = nullptr;
  bool isDestroying = false;
  bool isSwaying = false;
  TKFruitNode* fruitNode = nullptr;
  TKHeadImgNode* friendHeadNode = nullptr;
  enum Felling { kNotFelling, kFellingWithPackageItem, kFellingBought };
  Felling felling = kNotFelling;


 private:
  class Cycle;
  class Pick;
  class Revival;
  // The cycle the tree shows, made for a tree the screen did not start.
  Cycle* currentCycle();
  void setCycle(Cycle* cycle);
  // Starts a revival on the screen and sends `command` with its undo.
  void sendRevival(TKNetCommand* command);
  // Each command's own undo, run by its fail callback, and its reply.
  void undoPick(Pick* pick);
  void onPickReply(Pick* pick, TKNetResult* result);
  void undoSpeedUp(Cycle* cycle, int cash);
  void onSpeedUpReply(Cycle* cycle, int cash, TKNetResult* result);
  void undoRevivalAsked();
  void undoRevival(Revival* revival);
  void onRevivalReply(Revival* revival, TKNetResult* result);
  // Shows the model again after an undo.
  void redraw();

  // The cycle the commands act on; shared with the commands on their way.
  Cycle* m_cycle = nullptr;
};

}  // namespace TillKeep
