#pragma once
// A fixed building of the animal zone, chosen by its item id: the four
// railing pieces (200022, 200023, 200025, 200026), the four animal
// achievement boards (200027-200030), the animal door (200031), the bell
// (200032), the pool (200033), the mate house (200034) and the laps toy
// floating in the pool (200035). None is bought, moved or sold.
//
// The bell calls the zoo animals to it and opens the door for them; the
// last one to arrive closes it again. The pool sends the least-swum free
// animal swimming now and then; the toy slides away from every swimmer that
// touches it and from a touch that ends next to it. Taps on a zoo building
// go first to an animal standing in rut in front of it.

#include <string>

#include "Util/Map/GridPoint.h"
#include "View/Iso/TKIsoUnmoveable.h"

namespace TillKeep {

class TKAnimalSwimmingNode;
class TKDecorationNode;
class TKUserPicture;

class TKIsoUnmoveable2 : public TKIsoUnmoveable {
 public:
  static constexpr int kRailingNorth = 200022;
  static constexpr int kRailingEast = 200023;
  static constexpr int kRailingSouth = 200025;
  static constexpr int kRailingWest = 200026;
  static constexpr int kBoardFirst = 200027;
  static constexpr int kBoardLast = 200030;
  static constexpr int kDoor = 200031;
  static constexpr int kBell = 200032;
  static constexpr int kPool = 200033;
  static constexpr int kMateHouse = 200034;
  static constexpr int kLaps = 200035;
  /// Ticks a ring lasts before the melody ends.
  static constexpr int kBellTicks = 6;
  /// While this many animals swim, the pool sends none on its own.
  static constexpr int kPoolBusySwimmers = 5;

  static TKIsoUnmoveable2* create();
  ~TKIsoUnmoveable2() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  void onClick() override;
  void onFingerOver() override;
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  bool canMove() override { return false; }

  /// Binds the building row of `itemId` (model, tiles owned).
  virtual void initDataById(int itemId);
  virtual void initDataById(engine2d::CCString* itemId);

  // -- railing -----------------------------------------------------------------
  void initRailingSkin();
  /// Lays the railing's pieces again (also after the house grew).
  void initRailingSkin(engine2d::CCObject* object);
  /// 0 the end piece, 1 a middle piece, else "".
  static std::string getRailingSkinByLevel(int level);

  // -- door --------------------------------------------------------------------
  void initDoorSkin();
  /// Opens a closed door (its tiles freed) or closes an open one.
  void refreshDoorState(engine2d::CCObject* object);
  void onAnimalDoorClick();
  /// The door is open on the farm shown.
  static bool isDoorOpen();
  /// The settings key of the door on the farm shown.
  static const char* doorKey();

  // -- bell --------------------------------------------------------------------
  void onBellClick();
  bool getIsBellRinging() const { return isBellRinging; }
  int getBellTicks() const { return bellTicks; }

  // -- achievement boards ------------------------------------------------------
  void initAnimalAchiSkin(engine2d::CCObject* achievementId);
  /// Collected entries of the album page, with the pages 50005 and 50006 of
  /// the player's own album counting for pages 50001 to 50003.
  int hasGetIndex(TKUserPicture* picture);
  void onAnimalAchiClick();

  // -- mate house --------------------------------------------------------------
  void initMateHouseSkin();
  void onPlayerDataUpdate(engine2d::CCObject* object);
  void onMateHouseClick();
  void onMateHouseOver();

  // -- pool and laps toy -------------------------------------------------------
  /// The swimming range of the pool row: [minX, maxX] x [minY, maxY].
  struct PoolRange {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
  };
  static PoolRange poolRange();
  /// The cell lies between the zone's side rails, behind its front fence
  /// (read from the rails' configuration rows).
  static bool isInsideZone(int x, int y);
  void initPoolSkin();
  void initLapsSkin();
  /// Sends the least-swum free animal swimming (clean ones only when asked).
  void callToGoSwiming(bool onlyClean);
  /// Kicks the toy from `cell` when the cell is next to it.
  virtual void doLapsAction(const GridPoint& cell);
  /// How far `target` lies beyond the pool range in `direction`; 0 inside.
  static int outOfPoolRange(const GridPoint& target, const std::string& direction);
  /// The kick of a toy at `toy` from `cell`: its direction ("" for none).
  static std::string kickDirection(const GridPoint& toy, const GridPoint& cell);
  int getSwimCountdown() const { return swimCountdown; }
  void setSwimCountdown(int ticks) { swimCountdown = ticks; }
  TKAnimalSwimmingNode* getLapsNode() { return lapsNode; }

 protected:
  TKIsoUnmoveable2() = default;

 private:
  void bellTick();
  void poolTick();
  void lapsTick();
  void stopMelody();
  void mateHouseCommand(class TKNewAnimal* animal, const char* action);
  void showMateResult();

  bool isBellRinging = false;
  int bellTicks = 0;
  int swimCountdown = 0;
  engine2d::CCParticleSystem* melodyParticles[3] = {nullptr, nullptr, nullptr};
  TKAnimalSwimmingNode* lapsNode = nullptr;
  TKDecorationNode* mateNode = nullptr;
};

}  // namespace TillKeep
