#pragma once
// The view of a crop plot on the farm stage: tilled land on which a seed is
// planted, grows through five looks on the server clock and is harvested;
// on a friend's farm a ripe plot may be taken from once.

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace engine2d {
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine2d

namespace TillKeep {

class TKCropHarvestNode;
class TKFarm;
class TKItemDefault;
class TKNetResult;

class TKIsoFarm : public TKIsoEntity {
 public:
  /// One planting as this screen knows it, shared by the commands that act
  /// on it while they wait for their answers.
  class Crop;
  /// One harvest or take on its way: what it gave on screen and its effect.
  class Harvest;

  static TKIsoFarm* create();
  ~TKIsoFarm() override;

  bool init() override;
  void draw() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onFingerOver() override;
  void onClick() override;
  void onDoubleClick() override;
  engine2d::CCArray* getStatusTips() override;
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  int getLeftTime() override;
  int getTotalTime() override;
  void speedUpProducing(int cash) override;
  engine2d::CCObject* getCurProduct() override;
  void buyNeedSourceBack() override;
  bool canMove() override { return true; }
  void harvestCallBack(engine2d::CCObject* response) override;
  void setIsHighLight(bool on) override;
  void doHighLight() override;
  /// Places the harvest effect over the land.
  virtual void adjustAniPos();

  /// The plot's model as a crop plot, or null.
  TKFarm* getFarm();
  /// The look the crop should show now: 0 to 4 growing, 5 ripe.
  int getFarmStatueCacheKey();
  /// Shows the look the clock asks for when it changed.
  void readyToUpdateFarmPer();
  /// Shows look `lastStage`.
  void onFarmLoad();
  /// Empties the crop drawing.
  void clearFarmPerForm();
  /// The seeds the tap menu offers: (available, locked) pairs.
  engine2d::CCArray* getCropSeeds();
  /// Plants `plantIdString` and tells the server.
  void doPlantAction(int userCash);
  /// Plants the seed `seedId` from the package; false when the package holds
  /// none or the plot is not empty.
  bool plantFromPackage(int seedId);
  /// One harvest (own farm) or one take (friend's farm) of a ripe crop.
  void _harvestOne();
  /// The storage and friend-farm gate of a harvest.
  bool canHarvestToSeedPackage();
  /// Empties the plot's model and drawing.
  void collect();
  void friendHarvestCallBack(engine2d::CCObject* response);
  void showHarvestProgressBar();
  void stayHarvestedAnimation(engine2d::CCObject* sender);
  void onFinishedHarvest();
  void showNextAni(float dt);
  void doSpeedUpProducing(bool paid, int cash);
  void onMerchantsBack(engine2d::CCObject* response);
  void onModelChanged(engine2d::CCObject* sender);

  const std::string& getPlantIdString() const { return plantIdString; }
  /// The seed to plant once it is bought.
  void setPlantIdString(const std::string& id) { plantIdString = id; }
  int getLastStage() const { return lastStage; }
  engine2d::CCNode* getCropNode() { return cropNode; }
  TKCropHarvestNode* getHarvestNode() { return harvestNode; }
  /// The crop of the harvest whose effect is playing, or null.
  TKItemDefault* getHarvestedSeedRow();
  static int getHighlightId() { return m_highlightId; }

 protected:
  void onVisitFriendClick();
  void updatePerGameTick();
  void setCropAnimation();
  engine2d::CCNode* landSprite();
  // The crop on the plot, made from the model when the plot was loaded
  // planted; null for an empty plot.
  Crop* currentCrop();
  void setCrop(Crop* crop);
  // Each command's own undo, run by its fail callback, and its reply.
  void undoPlant(Crop* crop, int seedsTaken);
  void undoHarvest(Harvest* harvest);
  void undoSpeedUp(Crop* crop, int cash);
  void onHarvestReply(Harvest* harvest, TKNetResult* result);
  void onSpeedUpReply(Crop* crop, int cash, TKNetResult* result);
  // The reply's "plant_time" for `crop`; shown too when `onThePlot` and the
  // crop stands there.
  void takePlantTime(Crop* crop, TKNetResult* result, bool onThePlot);
  // The end of the experience flight of a harvest (data: the Harvest).
  // The input flight of `entries` and the flight of `reward` to the HUD.
  void flyInput(engine2d::CCArray* entries);
  void flyReward(engine2d::CCDictionary* reward);

  std::string plantIdString;
  TKCropHarvestNode* harvestNode = nullptr;
  int lastStage = -1;
  int stageWaitTicks = 0;
  int lastSwayTime = 0;
  bool swayEnabled = false;
  engine2d::extension::CCBAnimationManager* cropAnimationManager = nullptr;
  engine2d::CCNode* cropAnimationRoot = nullptr;
  engine2d::CCNode* cropNode = nullptr;
  engine2d::CCRect landRect;
  engine2d::CCPoint landOffset;
  Crop* m_crop = nullptr;        // retained
  Harvest* m_effect = nullptr;   // retained while its effect plays
  // The last canHarvestToSeedPackage refused for a full storage.
  bool m_storageFull = false;

  static int m_highlightId;
};

}  // namespace TillKeep
