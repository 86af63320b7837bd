#pragma once
// The newspaper dialog: trade offers of friends and its refresh times.

#include "engine2d.h"

namespace TillKeep {

class Newspaper : public engine2d::CCObject {
 public:
  static Newspaper* shared();
  /// The offers the next opening shows.
  void setNextNewsPaperList(engine2d::CCDictionary* trade);

  int coinTime = 0;
  int callTime = 0;
  int itemCnt = 0;
};

}  // namespace TillKeep
