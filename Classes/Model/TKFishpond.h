#pragma once
// A fishpond: a cycle of the row's "cd_time" seconds runs from plantTime.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKFishpond : public TKEntity {
 public:
  CREATE_FUNC(TKFishpond);

  bool init() override { return true; }
  void setData(engine2d::CCDictionary* dict) override { TKEntity::setData(dict); }
  bool isProducing() override { return getProductTimeLeft() > 0; }
  /// Seconds left of the running cycle; negative once it has ended.
  int getProductTimeLeft();
  /// True for a pond not yet opened.
  virtual bool getIslock() { return islock; }
  virtual void setIslock(bool locked) { islock = locked; }

  bool islock = false;

 protected:
  TKFishpond() = default;
};

}  // namespace TillKeep
