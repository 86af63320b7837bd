#pragma once
// The view of a decoration on the farm stage: plain pictures, skeleton
// decorations, pieces that join their neighbours (fences, roads), the two
// storage barns with their level looks and fill tips, the winnower, the
// click-animated and mischief decorations and those animals play at. A tap
// bounces or squashes it; put back into storage it flies home and the
// server is told.

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKBuildingDefault;
class TKBuildingSpineNode;
class TKDecorationNode;

class TKIsoDecoration : public TKIsoEntity {
 public:
  static constexpr int kSeedBarn = 230001;
  static constexpr int kMaterialBarn = 230002;
  static constexpr int kWinnower = 230093;
  static constexpr int kFireworks = 230095;
  static constexpr int kBirdHouse = 230096;
  static constexpr int kMischief = 230105;
  /// Tag of the winnower's mail bubble.
  static constexpr int kBubbleTag = 999;

  static TKIsoDecoration* create();
  TKIsoDecoration();
  ~TKIsoDecoration() override;

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void dispose() override;
  void onClick() override;
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  bool canMove() override { return true; }
  bool isLinkIso() override;
  void getIsoRect2(TKRect& rect) override;
  bool checkRes() override;
  bool isOverMyContent() override { return false; }
  virtual bool getIsDoingInteraction() { return isDoingInteraction; }
  virtual void setIsDoingInteraction(bool doing) { isDoingInteraction = doing; }

  /// The bounce: a hop of 20 points and back.
  void doOnClickAction();
  void misChiefClicked();
  void misChiefClickedCallBack(engine2d::CCObject* sender);
  void _setCanScale();
  /// Calls a free pig to play here (only for "pig" decorations).
  void doInteraction();
  /// Plays the click animation when the last one has finished.
  void doTwoDecClickState(int unused);
  /// Plays the "_play" animation (an animal started playing here).
  void runInteraction();
  /// Does the cell lie in front of the decoration (drawing order of animals)?
  bool checkfront(int gx, int gy);
  /// Puts the decoration back into storage and tells the server.
  void onDecorationRecover();
  /// Flies the purchase experience to the HUD.
  void addBuyExp();
  /// Applies joining look 0..3.
  void changeSkin(int skin);

  // Barns and winnower.
  void initCapacityInfo(const std::string& itemIdText, int level);
  void addBuildingTip();
  void updateCapacityShow(engine2d::CCObject* sender);
  void updateWinnower(engine2d::CCObject* obj);

  int getLinkSkin() const { return m_linkSkin; }
  bool getCanScale() const { return m_canScale; }
  int getMischiefState() const { return m_mischiefState; }
  int getInteractionCountdown() const { return m_interactionCountdown; }
  void setInteractionCountdown(int seconds) { m_interactionCountdown = seconds; }
  engine2d::CCSprite* getSprite() { return m_sprite; }
  TKDecorationNode* getDecorationNode() { return m_decorationNode; }
  TKBuildingSpineNode* getBuildingSpineNode() { return m_buildingSpineNode; }
  engine2d::CCDictionary* getCapacityInfo() { return m_capacityInfo; }
  static int getFireworksTickCount() { return s_fireworksTickCount; }
  static int getBirdTickCount() { return s_birdTickCount; }
  static void resetTickCounts() { s_fireworksTickCount = s_birdTickCount = 0; }

 protected:
  TKBuildingDefault* row();
  int itemId();
  std::string rowName();
  // Entry i of the row's "assetposinfo" as a number, 0 when missing.
  float assetPos(int i);
  void initSpriteSkin();
  void initSpineSkin();
  void initMaterialBarnSkin();
  // Puts the decoration node over the footprint at grid (x, y): this view at
  // the footprint's near corner, the node at its far corner, and the
  // display rectangle and content offset from the footprint and the node's
  // height (the row's "height" when it has one).
  void placeDecorationNode(TKDecorationNode* node, int x, int y);
  // Opens the storage dialog or the winnower's dialogs.
  void openStorage();
  void openWinnower();
  // The flight of `reward` to the HUD, crediting it on arrival.
  void flyReward(engine2d::CCDictionary* reward);

  TKDecorationNode* m_decorationNode = nullptr;
  TKBuildingSpineNode* m_buildingSpineNode = nullptr;
  engine2d::CCSprite* m_sprite = nullptr;
  engine2d::CCDictionary* m_capacityInfo = nullptr;
  bool m_canScale = true;
  int m_linkSkin = 0;
  int m_interactionCountdown = 0;
  int m_mischiefState = 0;
  bool isDoingInteraction = false;

  static int s_fireworksTickCount;
  static int s_birdTickCount;
};

}  // namespace TillKeep
