#pragma once
// The view of an animal that walks about the farm: a pet of a pet house, and
// the base of the zoo animals and the herding dog. It shows its model with a
// pet skeleton, keeps a state text, roams the walkable cells along A* paths,
// walks a hungry pet to a filled bowl, sleeps with its product after eating
// and collects the product when the owner taps it. Also the drag cursor of a
// pet being bought in the shop.

#include <functional>
#include <string>

#include "Util/Map/GridPoint.h"
#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKAstar;
class TKCommandUndo;
class TKIsoDecoration;
class TKIsoExpandArch;
class TKIsoPetHouse;
class TKIsoUnmoveable2;
class TKPet;
class TKPetNode;

class TKIsoPet : public TKIsoEntity {
 public:
  // The state texts every walking animal and its manager share.
  static const std::string READYHARVEST;  ///< "readyHarvest": asleep with a product
  static const std::string RUNFREE;       ///< "runFree": roaming
  static const std::string RUNEAT;        ///< "runToEat": walking to a bowl, then eating
  static const std::string EAT;           ///< "eat"
  static const std::string RUNHOUSE;      ///< "runhouse": walking home after a call
  static const std::string WAITCLICK;     ///< "waitclick"
  static const std::string RUNMATE;       ///< "runmate"
  static const std::string MATEING;       ///< "mateing"
  static const std::string GOHOME;        ///< "gohome": leaving the farm
  static const std::string RUNTOPLAY;     ///< "runToPlay"
  static const std::string RUNTOBOAT;     ///< "runToBoat"
  static const std::string RUNTOSWIM;     ///< "runToSwim"
  static const std::string INRUT;         ///< "inRut"
  static const std::string MOVING_STATE;  ///< "moving_state": moved by the player
  static const std::string RUNOUT;        ///< "runout"

  // Speeds in stage points per second.
  static constexpr int kWalkSpeed = 75;
  static constexpr int kRunSpeed = 150;

  static TKIsoPet* create();
  ~TKIsoPet() override;

  /// True for the states that walk to the pool, a decoration or the boat.
  static bool isPlayingState(const std::string& state);
  /// The source of the random draws (rand()-like, 0 to 2^31 - 1); null
  /// restores rand().
  static void setRandomSource(std::function<int()> source);
  /// The next draw of that source (the zoo's play and buildings use it too).
  static int nextRandom();

  // -- overrides of the map-object view ----------------------------------------
  bool init() override;
  bool isInViewPort() override;
  void initSkin() override;
  void dispose() override;
  using TKIsoEntity::checkOver;
  bool checkOver(int gx, int gy) override;
  void onClick() override;
  void onFingerOver() override {}
  void onEnterFrame() override {}
  void harvestCallBack(engine2d::CCObject* response) override;
  void clearTiles() override;
  void setMapTileOwnership() override;
  void getIsoRect(TKRect& rect) override;

  // -- what kinds of animal change ---------------------------------------------
  /// Walks home to the house at cell (x, y) (only while roaming).
  virtual void runToHouse(int x, int y);
  /// Play at a decoration, the boat or the pool: nothing here.
  virtual void runToPlay(const std::string& decId, int decDataId);
  virtual void runToBoatPlay(const std::string& decId, int decDataId);
  virtual void runToSwim();
  /// Roams: mode 1 walk, 3 run, 5 idle pause, below 0 a random choice; any
  /// other mode walks on at the current pace.
  virtual void runFree(int mode);
  /// The animation prefix ("" here; zoo animals give their age).
  virtual std::string getState();
  /// The end of a mating: back to roaming, or off the farm.
  virtual void endMate();
  /// Stops, then sleeps with a ready product or roams.
  virtual void toResetAction();
  /// True when the animal stands outside the zoo's rail.
  virtual bool isOutAnimalRail();
  virtual bool getIsSelected() { return isSelected; }
  virtual void setIsSelected(bool selected) { isSelected = selected; }
  virtual bool getCanMove() { return canMoveFlag; }
  virtual void setCanMove(bool can) { canMoveFlag = can; }
  /// A random point within 15 cells of the animal.
  virtual engine2d::CCPoint runFreeTarget();
  /// Falls asleep after eating, with the product ready.
  virtual void sleep(engine2d::CCObject* sender);
  /// The first position on the farm.
  virtual void constructor();
  /// A random walkable cell of the ring at distance r around the rectangle
  /// [x, x + w) x [y, y + h); the two sides nearer the viewer alone when
  /// `farSidesFirst` and they hold one. Null when the ring has none.
  virtual TKTile* getPositionAround(int x, int y, int w, int h, int r, bool farSidesFirst);
  /// A tile of the animal zone an animal may land on: between the rails,
  /// walkable, and no animal standing or landed on it.
  static bool isFreeZoneTile(int x, int y);
  /// Where an animal coming into the zone at the rectangle [x, x + w) x
  /// [y, y + h) lands: the spot itself when `spotItself` and it is free,
  /// else the first free tile of the rings around it, the sides nearer the
  /// viewer first. False when none lies near.
  static bool zoneLanding(int x, int y, int w, int h, bool spotItself, GridPoint& out);
  /// A walkable tile of the first ring around the house that has one.
  GridPoint aroundHouse(int hx, int hy, int hw, int hh);
  virtual std::string getInteractionDecId() { return interactionDecId; }
  virtual void setInteractionDecId(const std::string& id) { interactionDecId = id; }
  virtual int getInteractionDecDataId() { return interactionDecDataId; }
  virtual void setInteractionDecDataId(int id) { interactionDecDataId = id; }
  // Playing at a decoration, on the boat and in the pool: the zoo animals'.
  virtual void startInteractionJump() {}
  virtual void endBoatPlay() {}
  virtual void startJumpToBoat() {}
  virtual void playInteractionJump(engine2d::CCObject* /*sender*/) {}
  virtual void playBoatShakeAni(engine2d::CCObject* /*sender*/) {}
  virtual void endInteractionJump() {}
  virtual void startSwim() {}
  virtual void goSwim(engine2d::CCObject* /*sender*/) {}
  virtual void endSwim() {}
  virtual void addActionTip(int /*kind*/) {}
  virtual void removeActionTip() {}

  // -- binding -----------------------------------------------------------------
  /// Binds the model (retained), builds the skeleton, places the animal and
  /// starts it: asleep with a ready product on the own farm, else roaming.
  void initData(TKEntity* model) override;
  /// The drag cursor of pet `itemId` bought in the shop: a fresh model and
  /// the idle animation.
  void initCursor(int itemId);
  /// The model as a pet, or null.
  TKPet* getanimalItem();

  // -- walking -----------------------------------------------------------------
  /// Stops every action, settles on the cell under the view and claims its
  /// tiles; with `notify`, the arrival handling of the state follows.
  void stop(bool notify);
  /// What the state does when a walk or an idle pause ends.
  void onEventHandler();
  void idleOver(engine2d::CCObject* sender);
  void walkToGrid(int x, int y);
  void calculateNextMovement();
  void nextMovement();
  void travelToGrid(int x, int y);
  void tweenToGrid(int x, int y);
  void updateDirection(int x, int y);
  void updateSwimDirection(int toX, int toY, int fromX, int fromY);
  /// Mirrors the skeleton for "S", "W", "NW" and "SW".
  void setDirection(const std::string& dir);
  /// The direction of a step (dx, dy) on the grid; "" for no step.
  static std::string directionOf(int dx, int dy);

  // -- eating and the product --------------------------------------------------
  /// Reserves bowl `bowl` of `house` and runs there; false (nothing changed)
  /// while busy or without a house.
  bool runToEat(TKIsoPetHouse* house, int bowl);
  /// The server did not feed the pet from bowl `bowl` of `house`: the bowl
  /// holds its food again and the pet is hungry (eat time `feedTime`).
  void undoEat(TKIsoPetHouse* house, int bowl, int feedTime, bool hadProduct);
  bool canHarvest();
  /// Collects the product on screen: experience flies to the HUD.
  void showHarvest();
  /// Tells the server; a refusal takes the collection back.
  void doHarvestCommand();
  /// The rewards of a harvest reply's data ("rand_reward" entries with
  /// "item_id" and "num"), each ready to fly: {"coin": n} or
  /// {"packageReward": {id: n}}; entries without whole positive figures
  /// are left out.
  static engine2d::CCArray* harvestRewards(engine2d::CCDictionary* data);
  /// The new update time of pet `petIndex` of house `houseId` in a harvest
  /// reply's data ("harvest_result", "pet_status" "a:b:time"); false when
  /// the reply has none for it.
  static bool harvestUpdateTime(engine2d::CCDictionary* data, int houseId, int petIndex, int& time);
  /// The collected experience lands in the HUD (unless refused meanwhile).
  void landHarvestExp(engine2d::CCNode* icon, void* data);

  // -- places the play states walk to ------------------------------------------
  TKIsoDecoration* getInteractionBuilding();
  TKIsoExpandArch* getBoatIsoBuilding();
  TKIsoUnmoveable2* getPoolBuilding();

  // -- state -------------------------------------------------------------------
  const std::string& getStateText() const { return state; }
  void setStateText(const std::string& text) { state = text; }
  TKPetNode* getSkinNode() { return skinNode; }
  const std::string& getSkinName() const { return skinName; }
  int getSpeed() const { return speed; }
  void setSpeed(int pointsPerSecond) { speed = pointsPerSecond; }
  bool getWasIdle() const { return wasIdle; }
  void setWasIdle(bool idle) { wasIdle = idle; }
  bool getLeavesFarm() const { return leavesFarm; }
  void setLeavesFarm(bool leaves) { leavesFarm = leaves; }
  TKIsoPetHouse* getEatHouse() { return eatHouse; }
  int getEatBowl() const { return eatBowl; }
  /// The final cell of a directed walk, or null.
  const GridPoint* getTargetPoint() const { return targetPoint; }
  /// The cells still to walk.
  engine2d::CCArray* getPath() { return path; }

 protected:
  TKIsoPet();
  /// The pet house's model and its footprint (w, h) the pet belongs to.
  void houseFootprint(int& x, int& y, int& w, int& h);
  void playAction(int action, bool loop, engine2d::SEL_CallFuncO callback);
  void setTargetPoint(int x, int y);
  void clearTargetPoint();

  TKPetNode* skinNode = nullptr;
  std::string skinName;
  std::string state;
  bool leavesFarm = false;
  bool isSelected = false;
  bool canMoveFlag = true;
  int speed = kWalkSpeed;
  bool wasIdle = false;
  int prevGridX = 0;
  int prevGridY = 0;
  TKIsoPetHouse* eatHouse = nullptr;
  int eatBowl = 0;
  GridPoint* targetPoint = nullptr;
  engine2d::CCArray* path = nullptr;
  TKAstar* astar = nullptr;
  std::string interactionDecId;
  int interactionDecDataId = 0;
  /// The collection shown by showHarvest that doHarvestCommand sends.
  engine2d::CCObject* pendingHarvest = nullptr;
};

}  // namespace TillKeep
