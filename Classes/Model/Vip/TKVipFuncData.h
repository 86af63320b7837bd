#pragma once
// One VIP function and how often a VIP may use it.

#include "engine2d.h"

namespace TillKeep {

class TKVipFuncData : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKVipFuncData);
  virtual bool init() { return true; }

  int funcId = 0;
  int maxUses = 0;
  int listed = 0;  // 1 for every function read from the configuration

 protected:
  TKVipFuncData() = default;
};

}  // namespace TillKeep
