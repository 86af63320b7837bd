#pragma once
// A zoo animal of the animal house: a walking animal that wears its age
// ("Big_" grown, "Little_" young) on every animation, roams around its house
// at the pace and within the radius of its temperament, runs home when
// called and offers the tap menu its care tools and production status.

#include <functional>
#include <string>

#include "View/Iso/TKIsoPet.h"

namespace TillKeep {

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
  // Care steps the play uses (the bath in the pool).
  void hideUnNeededTip();
  void beClean();

  /// The model as a zoo animal, or null.
  TKNewAnimal* getNewAnimal();
  /// The largest distance a roaming target may have from the house: a draw
  /// between the temperament's two radii (the smaller one when they agree).
  static int roamLimit(int roll, int radiusMin, int radiusMax);
  /// The pace of a roll in [0, 10): walk below `walkRate`, run up to
  /// `runRate`, rest above (a run again right after a rest).
  static int paceOf(float roll, int walkRate, int runRate, bool wasIdle);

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
};

}  // namespace TillKeep
