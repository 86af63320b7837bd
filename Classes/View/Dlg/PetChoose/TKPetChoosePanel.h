#pragma once
// The breeding dialog, as far as its rate panel calls it.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoNewAnimal;

class TKPetChoosePanel : public engine2d::CCObject {
 public:
  static TKPetChoosePanel* shared();

  /// Rate stones (item 100042) used while the dialog is open.
  virtual int getusedItemCount();
  /// One rate step on the rate slot (101 to 106); with `buy` the stone is
  /// paid in cash first.
  virtual void onDoAddRate(int rateSlot, bool buy);
  /// Opens for `animal` with the partners it may choose from; the map's
  /// zoom and the stage's position when it opened (restored on close).
  virtual void setPetData(TKIsoNewAnimal* animal, engine2d::CCArray* candidates, float zoom,
                          const engine2d::CCPoint& stagePosition);
  /// "Home" on the own farm, "Friend" on a friend's.
  virtual void setUserType(const std::string& userType);
};

}  // namespace TillKeep
