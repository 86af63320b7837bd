#pragma once
// One stall entry of the market.

#include "engine2d.h"

namespace TillKeep {

class TKUserTrade : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKUserTrade);

  virtual bool init();
  void setData(engine2d::CCDictionary* dict);

  int gameuid = 0;
  int dataId = 0;
  int itemId = 0;
  int itemCnt = 0;
  int price = 0;
  int createTime = 0;
  int friendUid = 0;  // buyer: 0 unsold, -1 bought by the visiting character
  int finishTime = 0;
  int putAdTime = 0;
  int cellType = 0;  // 1: a cell opened by social-network friends
  int stallPosition = 0;  // set by the sell chooser on the records it makes

 protected:
  TKUserTrade() = default;
};

}  // namespace TillKeep
