#pragma once
// A zoo animal of the animal house: a walking animal that wears its age
// ("Big_" grown, "Little_" young) on every animation, roams around its house
// at the pace and within the radius of its temperament, runs home when
// called and offers the tap menu its care tools and production status. It
// blinks a bubble when hungry or ready to mate, shows flies while dirty,
// waits or mates at the mate house, and is caressed, fed, harvested, sped
// up, sold and bathed; the server decides each of these, and a refusal
// undoes exactly the refused one.

#include <functional>
#include <string>

#include "View/Iso/TKIsoPet.h"

namespace TillKeep {

class TKHeadImgNode;
class TKNetCommand;
class TKNetResult;
class TKNewAnimal;

class TKIsoNewAnimal : public TKIsoPet {
 public:
  static TKIsoNewAnimal* create();

  bool init() override;
  /// Binds the model, then reads the temperament's paces and radius.
  void initData(TKEntity* model) override;
  bool canMove() override;
  engine2d::CCArray* currentActionTools() override;
  engine2d::CCArray* getStatusTips() override;
  int getLeftTime() override;
  int getTotalTime() override;

  std::string getState() override;
  /// A roaming step: walk (1), run (3) or rest (5); below 0 the pace comes
  /// from a roll against the temperament's two thresholds.
  void runFree(int mode) override;
  /// A candidate target within "moveDis_single" cells of the animal (of the
  /// feeding place while hungry outside the rail).
  engine2d::CCPoint runFreeTarget() override;
  /// Runs to a free cell five rings around the house at (x, y).
  void runToHouse(int x, int y) override;
  /// Stands beside the house (the guide's animal).
  void setFixedPos();

  // -- play at the pool, on the boat and on a decoration (own file) -------------
  /// Each only while roaming: the animal runs there with a bubble showing
  /// where it goes; on arrival it jumps in, plays and jumps back out.
  void runToSwim() override;
  void runToPlay(const std::string& decId, int decDataId) override;
  void runToBoatPlay(const std::string& decId, int decDataId) override;
  /// The bubble: 0 decoration, 1 pool, 2 boat.
  void addActionTip(int kind) override;
  void removeActionTip() override;
  /// Where an animal leaves the boat (a fixed point without a boat).
  int getBoatEndGridx();
  int getBoatEndGridy();
  void startSwim() override;
  /// One swim or float step; the steps left are the object's value.
  void goSwim(engine2d::CCObject* steps) override;
  void playSplashWater(engine2d::CCObject* entering);
  void setGridOnThePool();
  void addSplashingWater();
  void removeSplashingWater(engine2d::CCObject* node);
  void setSwimState(const std::string& name);
  void endSwim() override;
  void startJumpToBoat() override;
  void setGridOnBoat();
  void playBoatShakeAni(engine2d::CCObject* rocks) override;
  void endBoatPlay() override;
  void startInteractionJump() override;
  void setGridOnTheDec();
  void playInteractionJump(engine2d::CCObject* bounces) override;
  void endInteractionJump() override;
  /// A swim target in the pool at (px, py) of size (pw, ph) other than
  /// `here`, from the draws of `next`; false when the pool has none.
  static bool swimTarget(int px, int py, int pw, int ph, const GridPoint& here,
                         const std::function<int()>& next, GridPoint& out);
  /// The model as a zoo animal, or null.
  TKNewAnimal* getNewAnimal();
  /// The largest distance a roaming target may have from the house: a draw
  /// between the temperament's two radii (the smaller one when they agree).
  static int roamLimit(int roll, int radiusMin, int radiusMax);
  /// The pace of a roll in [0, 10): walk below `walkRate`, run up to
  /// `runRate`, rest above (a run again right after a rest).
  static int paceOf(float roll, int walkRate, int runRate, bool wasIdle);

  // -- marks, taps and the second tick ------------------------------------------
  // Tags of the marks the animal wears.
  static constexpr int kMateBubbleTag = 101;
  static constexpr int kBowlTag = 102;
  static constexpr int kHungryBubbleTag = 444;
  static constexpr int kDirtTag = 555;
  static constexpr int kLeaveMateHouseTag = 777;
  static constexpr int kCaressEffectTag = 888;

  ~TKIsoNewAnimal() override;
  void dispose() override;
  void constructor() override;
  /// During the newbie tutorial: moves the animal to a spot around the
  /// house `kGuideSpacing` cells from the others (it stays if none is).
  void keepApartForGuide();
  /// Cells (the larger of the two axes) between this and the nearest other
  /// zoo animal; very large when there is none.
  int distanceToOtherZooAnimal();
  /// During the newbie tutorial no zoo animal stands fewer than this many
  /// cells from another.
  static constexpr int kGuideSpacing = 4;
  /// Own farm: by state (menu, harvest, out of the mate house); a friend's
  /// animal tells whose it is; nothing else on a friend's farm.
  void onClick() override;
  /// Own farm: a caress without the menu; a friend's animal: visit its owner.
  void onDoubleClick() override;
  /// A tap-menu tool dragged over the animal: feed (20) or caress (17).
  void onFingerOver() override;
  void doToolUpAction(engine2d::CCNode* /*tool*/) override {}
  /// Once a second: the hungry and mating bubbles blink every 30th tick
  /// their condition holds; a friend's visitor leaves when its time is up.
  void onGameTick() override;
  void toResetAction() override;
  /// Asleep with the product (the bowl goes). From the end of a meal the
  /// product is set; a reset only shows the sleep.
  void sleep(engine2d::CCObject* sender) override;
  /// The hungry and mating bubbles and the mate-house button, once.
  void initNpcTip();
  void addDirtyNode();
  void removeDirtyNode();
  /// Hides the hungry and mating bubbles.
  void hideUnNeededTip();
  /// Holds the animal still (a tutorial), unless it is mating.
  void stopForGuide();
  /// The in-rut state v: 0 roams, 1 waits alone at the mate house, 2 and 3
  /// mate there (asking animal, partner).
  void setInRut(int v);
  /// The friend's mating animal's place at the mate house.
  void setFMateAniState();
  /// The mate house was tapped: an adult waiting there opens breeding.
  void onMateHouseClick();
  /// Runs out through the open animal door (only while roaming).
  void runOutToPlay();
  /// Where a run out goes: x 15..44 by `draw` in [0, 1), y by temperament.
  static void getTargetTime(float draw, const std::string& temperament, int* x, int* y);
  // Notices observed.
  void onCloseTip(engine2d::CCObject* sender);
  void setDisplayObjVisible(engine2d::CCObject* value);
  void inrut1Leave(engine2d::CCObject* sender);
  void onAnimalDoorClick(engine2d::CCObject* sender);
  bool isTipOpen() const { return tipOpen; }
  int getTipTick() const { return tipTick; }
  void setTipTick(int ticks) { tipTick = ticks; }

  // -- care and production (each command undone exactly when refused) ---------
  /// A caress: visit energy, "doCaress"; `quiet` from a double tap.
  void doCareless(bool quiet);
  void careCompleteCallBack(engine2d::CCObject* sender);
  /// Eats its food (from the package, or bought with cash): "doProduce".
  void animalEat(int useCash);
  /// The food was bought with cash.
  void buyNeedSourceBack() override;
  /// Room in the material storage for the product.
  bool canHarvest();
  /// Collects the product on screen (it flies; experience and coins are
  /// credited when they land) and tells the server.
  void doNewHarvestCommand();
  void speedUpProducing(int cash) override;
  /// Sold for its "sell_cost" coins: off the farm.
  void sell();
  /// Bathed in the pool: clean again (own farm, dirty animals only).
  void beClean();
  /// Takes the animal waiting at the mate house out again.
  void moveOut();
  /// The breeding entry: refused with a message, or the breeding dialog.
  void showChoosePanel();
  /// The breeding dialog with `candidates` ("Home" or "Friend"); the map
  /// zooms towards the mate house.
  void openMatePanel(engine2d::CCArray* candidates, const std::string& userType);
  /// The visit energy a caress costs (what the server charges).
  static int caressCost();

  int getRoamRadiusMin() const { return roamRadiusMin; }
  int getRoamRadiusMax() const { return roamRadiusMax; }
  int getWalkRate() const { return walkRate; }
  int getRunRate() const { return runRate; }

 protected:
  TKIsoNewAnimal() = default;
  /// The house's grid and footprint.
  void houseOf(int& x, int& y, int& w, int& h);

  int tipTick = 0;
  int roamRadiusMin = 0;
  int roamRadiusMax = 10;
  int walkRate = 0;
  int runRate = 0;

  // -- marks and the tap menu --
  bool tipOpen = false;
  bool keepTipOpen = false;
  TKHeadImgNode* headImgNode = nullptr;
  /// The place of the mate house ("iso_pos" of its row); false without one.
  static bool mateHouseAnchor(int& x, int& y);
  /// Shows `bubble` blinking over the skeleton.
  void blink(engine2d::CCNode* bubble);

  // -- what each command changed, to undo exactly it --
  class Change;
  class Feeding;
  class Harvest;
  /// Sends `command` carrying `change`: `undo` runs when it is refused,
  /// `reply` (may be empty) with the server's answer.
  void sendWith(TKNetCommand* command, Change* change, std::function<void()> undo,
                std::function<void(TKNetResult*)> reply);
  /// The "itemindex", "itemtype", "itemid", "dataid" parameters.
  void addAnimalParams(TKNetCommand* command, bool withType);
  void undoCaress(Change* change);
  void undoEat(Feeding* feeding);
  void undoHarvest(Harvest* harvest);
  void undoSpeedUp(Change* change);
  void undoSale(Change* change);
  void undoBath(Change* change);
  void undoMoveOut(Change* change);
  void flyIn(const std::string& entry);
  /// The feeding the animal eats or sleeps from, or null.
  Feeding* lastFeeding = nullptr;
};

}  // namespace TillKeep
