#pragma once
// The view of a fishpond on the farm stage. The water belongs to the
// scenery; the view adds what lives on it: three swimming fish on an open
// pond, a single lap-swimming fish while the pond rests after a catch,
// nothing on a locked pond. Dragging the bait onto an open pond turns the
// tool into the rod: the bait is cast, a fish bites, the line pulls it and a
// shrinking ring around the bite point catches it.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKFishpond;
class TKIsoFish;

class TKIsoFishpond : public TKIsoEntity {
 public:
  /// Tags: the cast bait in the fish container, the resting fish, the rod
  /// node in the cursor container and the rod sprite in it.
  static constexpr int kBaitTag = 999;
  static constexpr int kCoolingFishTag = 1000;
  static constexpr int kCursorContainer = 2600;
  static constexpr int kRodNodeTag = 2601;
  static constexpr int kRodSpriteTag = 24;
  static constexpr int kBaitTool = 23;
  static constexpr int kRodTool = 24;
  static constexpr int kBaitItem = 520001;
  static constexpr float kRingStart = 150.0f;
  static constexpr float kRingCatch = 50.0f;
  /// The ring shrinks by 3 points a frame at 60 frames a second.
  static constexpr float kRingShrinkPerSecond = 180.0f;

  enum RingColour { kRingRed, kRingWhite, kRingGreen };

  static TKIsoFishpond* create();
  TKIsoFishpond() = default;
  ~TKIsoFishpond() override;

  // -- node --------------------------------------------------------------------
  void update(float dt) override;
  bool init() override;
  void draw() override;
  void cleanup() override;

  // -- map object --------------------------------------------------------------
  void initData(TKEntity* model) override;
  void initSkin() override;
  void onClick() override;
  void onFingerOver() override;
  void doToolUpAction(engine2d::CCNode* tool) override;
  engine2d::CCArray* currentActionTools() override;
  /// A resting pond shows its fish again once its rest has ended.
  void onGameTick() override;
  int getLeftTime() override;
  int getTotalTime() override;
  void speedUpProducing(int cash) override;
  engine2d::CCObject* getCurProduct() override;

  virtual bool getHook() { return hook; }
  virtual void setHook(bool value) { hook = value; }
  virtual int getBaitId() { return baitId; }
  virtual void setBaitId(int id) { baitId = id; }

  TKFishpond* getModel();
  /// The middle of the footprint relative to the view.
  engine2d::CCPoint getCenterPt();
  /// A random point of the water, in the view's coordinates.
  engine2d::CCPoint getRandPosInEllipse();
  /// The middle of the water and its reach at angle `theta`.
  engine2d::CCPoint getWaterCentre();
  float getWaterReach(float theta);
  /// The calm-down's reply: the server's price and the pond's start.
  void onCalmDownReply(int cash, engine2d::CCObject* result);
  /// Opens the pond (no cool-down) and stocks it.
  void unlockFishPond();
  /// A locked pond's tap: below its level the level dialog, short of its
  /// coins the coin offer, else the question that opens it for its coins.
  void askToUnlock();
  /// The question's OK: the coins go at once and the server is asked; a
  /// refusal gives them back, the reply opens the pond.
  void sendUnlock();
  void cancelUnlock() { unlockPending = false; }
  bool isUnlockPending() const { return unlockPending; }
  /// Starts the cool-down after a catch.
  void switchScence();
  /// The caught fish reported its catch: a refusal gives back this start.
  int noteCatchSent();
  /// The caught fish's report: the server's answer or its refusal.
  void onCatchAnswered(engine2d::CCObject* result);
  void onCatchRefused(int plantTime);
  /// A refused calm-down: its cash back; the rest from `before` again when
  /// the pond still starts at `sped`.
  void undoCalmDown(int before, int sped, int cash);

  // -- fishing -----------------------------------------------------------------
  void allFishEscape();
  void fishShowAll();
  void oneFishFindBait();
  void fishBaitActCB();
  /// What the line holds: the hooked fish, else the cast bait, else null.
  engine2d::CCNode* getFishBait();
  engine2d::CCPoint getBaitPosition();
  void adjustFishPosition();
  /// A new rod node: the rod sprite (tag 24) left of the node's origin.
  engine2d::CCNode* getFishRod();

  TKIsoFish* getFish(int tag);
  engine2d::CCNode* getFishContainer() { return fishContainer; }
  int getFishCount() const { return fishCount; }
  bool getBaitCast() const { return baitCast; }
  int getChosenFish() const { return chosenFish; }
  float getRingRadius() const { return ringRadius; }
  float getPreviousRingRadius() const { return previousRingRadius; }
  bool getHookPointTaken() const { return hookPointTaken; }
  engine2d::CCPoint getHookPoint() const { return hookPoint; }
  bool getCaught() const { return caught; }
  RingColour getRingColour() const { return ringColour; }
  bool isUpdating() const { return updating; }

 private:
  void initFish();
  void clearLook();
  void ringStep(float dt);
  /// The rod sprite in the cursor container, or null.
  engine2d::CCNode* rodSprite();
  engine2d::CCPoint toPond(engine2d::CCNode* node);
  bool onOwnFarm();

  engine2d::CCNode* fishContainer = nullptr;
  bool hook = false;
  int baitId = 0;
  int fishCount = 3;
  bool baitCast = false;
  int chosenFish = -1;
  float ringRadius = kRingStart;
  float previousRingRadius = 0.0f;
  bool hookPointTaken = false;
  engine2d::CCPoint hookPoint;
  bool caught = false;
  RingColour ringColour = kRingRed;
  bool updating = false;
  bool catchSwitched = true;
  bool catchRefused = false;
  bool unlockPending = false;
};

}  // namespace TillKeep
