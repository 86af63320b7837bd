#pragma once
// The treasure chest on the farm: it picks a free spot itself, shows the
// chest skeleton with a sparkle, and opens the chest dialog when tapped or
// when the device is shaken; the dialog's outcome decides how it closes,
// after which it removes itself and its model.

#include <functional>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKChestNode;

class TKIsoChest : public TKIsoEntity {
 public:
  static TKIsoChest* create();

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void dispose() override;
  void onClick() override;

  /// The spot search: a new player's chest lies at (65, 23); otherwise a
  /// random start and probes around it, (40, 25) when none is free.
  engine2d::CCPoint getChestPosition();
  /// 1 when the chest's footprint at `p` lies on free tiles at or below
  /// row 69, -1 otherwise (and at once for a cell outside the grid).
  int checkPosition(engine2d::CCPoint p);
  /// The device was shaken at the farm.
  void onShake();
  /// True when the chest's opening is paid.
  bool needToPay();
  /// The chest dialog ended: a boolean object (opened / discarded) or null.
  void chestNodeManage(engine2d::CCObject* result);
  /// Removes the chest and its model once its closing animation ended.
  void _realyToDestory(engine2d::CCObject* sender);

  bool getIsClicked() const { return isClicked; }
  void setIsClicked(bool clicked) { isClicked = clicked; }
  TKChestNode* getChestNode() const { return chestNode; }

  /// The random numbers in [0, 1) of the spot search (tests make them
  /// repeatable); null restores the engine's.
  static void setRandomSource(std::function<float()> source);

 protected:
  TKIsoChest() = default;

 private:
  int footprintWidth() const;
  int footprintHeight() const;

  bool isClicked = false;
  TKChestNode* chestNode = nullptr;
};

}  // namespace TillKeep
