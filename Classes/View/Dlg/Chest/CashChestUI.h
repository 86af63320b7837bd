#pragma once
// The chest dialog: shows the chest's three possible rewards and opens it
// (free or paid) or discards it. Its completion callback receives a boolean
// object (true: opened, false: discarded) or nothing.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class CashChestUI : public GameUIFactory {
 public:
  /// The dialog; null while the dialog is not available.
  static CashChestUI* shared();

  /// Whether the opening is paid (set before each show).
  void setPaid(bool paid);
  bool isPaid() const { return paid; }
  /// 1 when the herding dog found the chest (a shake); the next show draws
  /// the dog and sets it back to 0.
  void setDogFound(int found);
  int getDogFound() const { return dogFound; }
  /// Keeps the chest and the completion callback for the next show.
  void show(TKIsoEntity* chest, engine2d::CCCallFuncO* done);

 protected:
  bool paid = false;
  int dogFound = 0;
};

}  // namespace TillKeep
