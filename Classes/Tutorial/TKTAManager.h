#pragma once
// The feature guides' manager: its pointing arrow and animation.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKTAManager : public engine2d::CCObject {
 public:
  static TKTAManager* shared();

  /// Removes the newbie guide's and the feature guide's pointing arrow.
  virtual void removeArrow();
  /// Removes the feature guides' pointing animation.
  virtual void removeAni();
  /// The name of the pointing animation shown; empty when none.
  virtual std::string getAniName();
  /// A level-up waits for the guide: the guide shows its dialog later.
  void setneedShowLevelUp(bool need);
  /// Whether a level-up waits for the guide's speech bubble to close.
  bool getneedShowLevelUp();
  /// Names the pointing animation shown ("" when it is gone).
  void setAniName(std::string name);
};

}  // namespace TillKeep
