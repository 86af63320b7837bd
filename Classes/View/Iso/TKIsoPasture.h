#pragma once
// The view of a pasture on the farm stage: a base picture, a layer of
// animals standing on the pasture's stand points and a front fence drawn
// over them. It keeps the animals in depth order, hands taps and dragged
// tools to the animal under the finger, takes animals bought in the shop,
// answers the tap menu for the selected animal and plays the animal sounds.

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKAnimalDefault;
class TKIsoPastureAnimal;

class TKIsoPasture : public TKIsoEntity {
 public:
  static TKIsoPasture* create();
  ~TKIsoPasture() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onFingerOver() override;
  void doToolUpAction(engine2d::CCNode* node) override;
  engine2d::CCArray* getStatusTips() override;
  void onEnterFrame() override;
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  int getLeftTime() override;
  int getTotalTime() override;
  void speedUpProducing(int cash) override;
  engine2d::CCObject* getCurProduct() override;
  bool canMove() override { return true; }
  void harvestCallBack(engine2d::CCObject* result) override;

  int getAnimalCount();
  bool isAllHarvestable();
  bool isAllHungry();
  bool hasHarvestableAnimal();
  bool hasFeedableAnimal();
  int getHarvestableAnimalNum();
  TKIsoPastureAnimal* getOneNeedSpeedAnimal();
  engine2d::CCString* getAnimalFoodId();
  engine2d::CCString* getHarvestId();
  TKIsoPastureAnimal* getSAnimal() { return sAnimal; }
  engine2d::CCPointArray* getAllPtArr() { return allPtArr; }
  engine2d::CCArray* getUnusedPtArr() { return unusedPtArr; }
  void setUnusedPtArr(int index, int value);
  /// Restores the depth order: higher animals first, equal heights from left
  /// to right.
  void _sortAnimals();

  /// The item id of the animal kind the pasture houses (0 when unknown).
  int getAnimalItemId();
  TKAnimalDefault* getAnimalRow();
  engine2d::CCNode* getAnimalLayer() { return m_animalLayer; }
  float getHitOffsetX() const { return m_hitOffsetX; }
  float getHitOffsetY() const { return m_hitOffsetY; }
  int getChickSoundTicks() const { return m_chickSoundTicks; }
  int getCowSoundTicks() const { return m_cowSoundTicks; }
  int getSheepSoundTicks() const { return m_sheepSoundTicks; }

  void _initHittest();
  void _initHittest3(const std::string& name);
  void initAnimals();
  /// The feed times of an animal list ("itemid:feed time", comma-separated,
  /// in animal order; a missing or unreadable time reads as 0, hungry).
  static std::vector<int> parseFeedInfo(const std::string& feedInfo);
  TKIsoPastureAnimal* _addOneAnimal(int index, int itemId, int feedTime);
  /// A free stand point, now taken; -1 when every point is taken.
  int _getOnePointIdx();
  void _adjustAnimalPosition(engine2d::CCPoint point, TKIsoPastureAnimal* animal);
  TKIsoPastureAnimal* _getSelectedAnimal(int kind, bool needHit);
  void onVisitFriendClick();
  void _onClickHanlder();
  void connectServeAddAnimal();
  void onAddAniamlBack(engine2d::CCObject* result);
  /// A refused "building/PastureAdd": the animal leaves the pasture again.
  void onAddAnimalRefused(engine2d::CCObject* result);
  void _addAnimalToModel();
  engine2d::CCArray* _speedStatusTips();
  void addEasteregg(engine2d::CCDictionary* reward);
  void playAnimalSound();
  void reSetCanPlaySound(float dt);

 protected:
  void openShop(bool scroll);
  void buyAnimal(int itemId);
  // The touch point of the stage in the animal layer's space.
  engine2d::CCPoint touchInAnimalLayer();

  engine2d::CCNode* m_skinNode = nullptr;
  engine2d::CCNode* m_animalLayer = nullptr;
  TKIsoPastureAnimal* sAnimal = nullptr;
  engine2d::CCPointArray* allPtArr = nullptr;
  engine2d::CCArray* unusedPtArr = nullptr;
  float m_hitOffsetX = 0;
  float m_hitOffsetY = 0;
  int m_readyChickCount = 0;
  int m_chickSoundTicks = 0;
  int m_cowSoundTicks = 0;
  int m_sheepSoundTicks = 0;
  bool m_canPlaySound = true;
  engine2d::CCArray* m_playedSounds = nullptr;
  int m_soundDelayMs = 0;
  // Coins paid for animals whose "building/PastureAdd" is unanswered, oldest
  // first.
  std::vector<int> m_pendingAddCoins;
};

}  // namespace TillKeep
