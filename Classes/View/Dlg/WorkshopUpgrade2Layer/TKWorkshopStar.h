#pragma once
// The stars of a workshop kind: up to five, each bought with the gears
// (item 100041) of the kind's "gear_cost" entry at the current count, or
// with the gears held plus 5 cash for every gear missing. The star belongs
// to the kind: every workshop of that item id has it, as the game server
// keeps it. A purchase shows at once and is sent as
// "building/WorkshopLevelUp"; a refusal gives back exactly what it took,
// and the answer's figures (star, gears used, cash charged) replace the
// screen's guess.

#include <functional>

#include "engine2d.h"

namespace TillKeep {

class TKBuildingDefault;
class TKIsoWorkshop;

class TKWorkshopStar {
 public:
  static constexpr int kGear = 100041;
  static constexpr int kCashPerGear = 5;
  static constexpr int kMaxStars = 5;

  /// 230012, 230033 and 280001: stars that only shorten production.
  static bool isSharedStar(int itemId);
  /// Gears of the star after `stars`: the "gear_cost" entry at `stars`, 0
  /// when there is no further star to buy (five stars, no entry).
  static int gearsForNext(TKBuildingDefault* row, int stars);
  /// Gears in the package.
  static int gearsHeld();
  /// 5 cash per gear the next star lacks, 0 when the gears suffice.
  static int cashNeeded(TKBuildingDefault* row, int stars);

  /// Buys the star after the workshop's for its kind: with `useCash`
  /// false only when the gears suffice, with it the missing gears for
  /// cash. False (nothing done) when there is no further star, the gears
  /// or the cash are short, or a friend's farm is shown. `done` runs when
  /// the server agreed.
  static bool upgrade(TKIsoWorkshop* workshop, bool useCash, std::function<void()> done);

  /// Puts `stars` on every workshop model of the kind on the own farm and
  /// redraws their views (crown, upgrade mark).
  static void setStars(int itemId, int stars);
  /// The answer's figures over the screen's guess for a purchase that took
  /// `gearsTaken` gears and `cashTaken` cash: "lv" the star of the kind,
  /// "gears_used" the gears the server used, "cash_cost" the cash it charged.
  static void takeReply(int itemId, engine2d::CCDictionary* data, int gearsTaken, int cashTaken);
};

}  // namespace TillKeep
