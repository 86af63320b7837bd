#pragma once
// The view of a pet house: the house picture, one food bowl in front of it
// per pet, the pets themselves (made through the animal manager), the feed
// and whistle tools of the tap menu, filling a bowl when the feed is dropped
// on the house, and a pet bought in the shop dropped on it. The walking pets
// ask it for a filled bowl and tell it when they reserve, eat from and empty
// one.

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoBow;
class TKPetBuilding;

class TKIsoPetHouse : public TKIsoEntity {
 public:
  // The bowl events the walking pets send.
  static const int kBowlHidden = 1;    ///< a pet started eating
  static const int kBowlFilled = 2;
  static const int kBowlEaten = 3;     ///< a pet has eaten: empty again
  static const int kBowlReserved = 4;  ///< a pet is walking to it

  static TKIsoPetHouse* create();

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void onClick() override;
  void onFingerOver() override;
  void doToolUpAction(engine2d::CCNode* node) override;
  engine2d::CCArray* currentActionTools() override;
  void buyNeedSourceBack() override;
  bool canMove() override { return true; }

  /// Applies a bowl event to the bowl tagged `bowlTag`.
  virtual void changeBowState(int bowlTag, int code);
  /// The tag of the first filled bowl, -1 when none.
  virtual int toEattingBow();
  /// The bowl's origin in world space; (0, 0) without such a bowl.
  virtual engine2d::CCPoint getBowPoint(int bowlTag);
  /// Makes the pets of the model.
  virtual void initAnimals();
  /// Shows as many bowls filled as the model counts.
  virtual void initBowState();
  /// Fills one empty bowl and tells the server (feed paid with cash when
  /// `useCash`).
  virtual void doFillBow(int useCash);

  /// The bowl of slot `slot` and the pet of that slot.
  void addOneAnimal(int slot, engine2d::CCString* petString);
  /// A new pet of `itemId` in the first free slot; false when all are taken.
  bool addPet(int itemId, int unused1 = 0, int unused2 = 0);
  /// Buys pet `itemId` for this house; the pet goes again when refused.
  void connectServeAddAnimal(int itemId);
  void showTip();
  void onAddNewAniamlBack(engine2d::CCObject* result);
  /// Reads a pet text "itemId:eatTime:collectTime" (three whole numbers);
  /// false for anything else.
  static bool readPetText(const std::string& text, int& itemId, int& eatTime, int& collectTime);

  /// The model as a pet house, or null.
  TKPetBuilding* getPetModel();
  engine2d::CCNode* getImageNode() { return imageNode; }
  engine2d::CCNode* getBowlNode() { return bowlNode; }
  /// The bowl tagged `tag`, or null.
  TKIsoBow* getBowl(int tag);
  /// The feed's item id of the house row.
  int feedItemId();
  /// The tag of the first empty bowl while a pet has none filled for it;
  /// -1 otherwise.
  int toEmptyBow();
  /// The first free pet slot (1..3), 0 when all are taken.
  int freeSlot();

 protected:
  TKIsoPetHouse() = default;
  /// The "assetposinfo" numbers of the house row.
  std::vector<float> assetPositions();
  /// One feed flies from the HUD into the house.
  void flyFeed();
  /// A refused purchase: the pet of `slot` goes and the price comes back.
  void undoAddPet(int slot, int cash, int coins);

  engine2d::CCNode* imageNode = nullptr;
  engine2d::CCNode* bowlNode = nullptr;
  int lastSlot = 0;
};

}  // namespace TillKeep
