#pragma once
// The zoo-animal house on the farm (item 220051): a level skeleton instead of
// bowls, the zoo animals of its model, zoo animals bought in the shop and
// dropped on it (the server keeps or refuses each), animals that rewards
// give, and a double tap that collects every sleeping animal's product.

#include <string>

#include "View/Iso/TKIsoPetHouse.h"

namespace TillKeep {

class TKNewAnimalHouse;
class TKNewAnimalHouseNode;

class TKIsoNewAnimalHouse : public TKIsoPetHouse {
 public:
  static TKIsoNewAnimalHouse* create();

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  using TKIsoPetHouse::checkOver;
  bool checkOver(int gx, int gy) override;
  void onClick() override;
  void onDoubleClick() override;
  void onFingerOver() override {}
  void doToolUpAction(engine2d::CCNode* node) override;
  void onGameTick() override {}
  bool canMove() override { return false; }
  void initAnimals() override;
  void initBowState() override;
  int toEattingBow() override { return -1; }

  /// A new animal of `itemId` with temperament `character`: into this house,
  /// or with `toOwnHouse` into the player's own (a reward won on a friend's
  /// farm; the animal is then seen leaving).
  void addNewAnimal(int itemId, int character, bool toOwnHouse);
  /// Takes animal `index` of this house off again, view and record (an
  /// animal the screen showed for a command the server refused).
  void takeBackAnimal(int index);
  /// The view of animal `index` of the house from its animal text.
  void addOneAnimal(int index, const std::string& record, bool leaves);
  /// Buys animal `itemId` with temperament `character` for this house; the
  /// animal goes again when the server refuses.
  void connectServeAddAnimal(int itemId, int character);
  /// The figures the server charged for an animal the screen priced at
  /// `cash` and `coins`: its reply data's "s_points" and "s_coin"; a figure
  /// that is missing or not a whole number of up to nine digits leaves the
  /// screen's.
  static void paidFigures(engine2d::CCDictionary* data, int cash, int coins, int& paidCash,
                          int& paidCoins);
  /// True from ten animals over the capacity, or from 33 animals.
  bool isFull();
  /// The picture level: 1 below level 4, 2 for 4 to 6, 3 above.
  int getNewAniHouseLevel();
  /// The rest and tap animations of the picture level.
  void emptyStateSwitch();
  void playClickAnimation();
  void _setNodeStop();
  /// The model as an animal house, or null.
  TKNewAnimalHouse* getHouseModel();

  TKNewAnimalHouseNode* getHouseNode() { return houseNode; }
  int getIdleIndex() const { return idleIndex; }
  int getClickIndex() const { return clickIndex; }
  bool isClickPlaying() const { return clickPlaying; }

 protected:
  TKIsoNewAnimalHouse() = default;
  /// A refused purchase: the animal of `index` goes and the price returns.
  void undoAddAnimal(int index, int cash, int coins);

  TKNewAnimalHouseNode* houseNode = nullptr;
  int idleIndex = 0;
  int clickIndex = 0;
  int savedIndex = 0;
  bool clickPlaying = false;
  bool toolHitDone = false;
};

}  // namespace TillKeep
