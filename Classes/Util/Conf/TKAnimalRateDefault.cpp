/*
 * Loads an AnimalRate row through both passes, base columns first. time and speed_cash stay 0 when
 * neither row carries them.
 */
#include "Util/Conf/TKAnimalRateDefault.h"

namespace TillKeep {

TKAnimalRateDefault* TKAnimalRateDefault::create(const std::string& idText) {
  return createRow<TKAnimalRateDefault>(idText);
}

void TKAnimalRateDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKAnimalRateDefault");
  v.text("key", key, P::kBothPasses);
  v.text("output", output, P::kBothPasses);
  v.integer("time", time, P::kBothPasses);
  v.integer("speed_cash", speed_cash, P::kBothPasses);
}

}  // namespace TillKeep
