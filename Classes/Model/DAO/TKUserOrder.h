#pragma once
// One order of the order boards (truck, train or visitor).

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKUserOrder : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKUserOrder);

  virtual bool init();
  void setData(engine2d::CCDictionary* dict);

  int gameuid = 0;
  int dataId = 0;
  int orderType = 0;
  std::string orderInput;   // items asked for
  std::string orderOutput;  // rewards
  int createTime = 0;
  int coolTime = 0;
  int helped = 0;
  int helpedUid = 0;

 protected:
  TKUserOrder() = default;
};

}  // namespace TillKeep
