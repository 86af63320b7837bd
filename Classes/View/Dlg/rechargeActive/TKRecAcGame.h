#pragma once
// The recharge activity record (a first-recharge offer), owned by the game
// session.

#include "engine2d.h"

namespace TillKeep {

class TKRecAcGame : public engine2d::CCObject {
 public:
  static TKRecAcGame* create();
  virtual bool init();
  /// Reads the offer from the login answer's "payActivityData".
  void setData(engine2d::CCDictionary* data);
};

}  // namespace TillKeep
