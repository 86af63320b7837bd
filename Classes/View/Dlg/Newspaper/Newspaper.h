#pragma once
// The newspaper dialog: trade offers of friends and its refresh times.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class Newspaper : public engine2d::CCObject {
 public:
  static Newspaper* shared();
  /// The offers the next opening shows.
  void setNextNewsPaperList(engine2d::CCDictionary* trade);

  // -- the newspaper stand --
  /// The list the next opening shows (null when none came).
  engine2d::CCDictionary* getNextNewsPaperList();
  /// Makes `list` the list shown.
  void setNewsPaperList(engine2d::CCDictionary* list);
  /// Shows the newspaper (refreshed from the list shown).
  void refreshNews();
  /// The stand the newspaper was opened from.
  void setbuilding(TKIsoEntity* building);

  int coinTime = 0;
  int callTime = 0;
  int itemCnt = 0;
};

}  // namespace TillKeep
