#pragma once
// What one stall command of the own market changed on screen, carried by
// the command: a refusal puts the stall entry, the advert values, the cash
// and the goods back as they were; a reply's figures (the stall's times,
// the advert values) win over the screen's.
//
//   tradestall::StallChange change(position);   // before the change
//   ... change the stall, the package, the cash ...
//   change.attachTo(command, newRecord, "putting goods on sale");

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;
class TKUserTrade;

namespace tradestall {

class StallChange {
 public:
  /// Takes the own stall list's entry at `position` and the advert values.
  explicit StallChange(int position);
  ~StallChange();
  StallChange(const StallChange&) = delete;
  StallChange& operator=(const StallChange&) = delete;

  /// Cash spent and goods added to the package (negative: taken) on screen.
  int cash = 0;
  int itemId = 0;
  int goods = 0;

  /// Makes the undo record of `command` (the stall changed already);
  /// `fresh` is the new record the reply's stall fills, or null.
  void attachTo(TKNetCommand* command, TKUserTrade* fresh, const char* what);

 private:
  int m_position;
  engine2d::CCObject* m_before = nullptr;  // retained
  int m_adCdStart = 0;
  int m_pointTime = 0;
};

/// Reads a stall command's answer: the advert values ("ad_cdstart",
/// "point_time") into the session and, for `fresh`, the stall's times from
/// "stall". Values below 0 are not taken.
void readStallReply(TKUserTrade* fresh, engine2d::CCDictionary* data);

/// Spends 1 cash for an advert during the cool-down and sends "buyTradeAd";
/// a refusal gives the cash back.
void buyAdvert();

}  // namespace tradestall
}  // namespace TillKeep
