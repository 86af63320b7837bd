/*
 * Loads an AnimalProperty row through both passes, base columns first. Its name is read into the
 * base member and again into this class's own hiding member, both in both passes.
 */
#include "Util/Conf/TKAnimalPropertyDefault.h"

namespace TillKeep {

TKAnimalPropertyDefault* TKAnimalPropertyDefault::create(const std::string& idText) {
  return createRow<TKAnimalPropertyDefault>(idText);
}

void TKAnimalPropertyDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKAnimalPropertyDefault");
  v.text("name", name, P::kBothPasses);
  v.integer("walkSpeed", walkSpeed, P::kBothPasses);
  v.integer("runSpeed", runSpeed, P::kBothPasses);
  v.text("moveRate", moveRate, P::kBothPasses);
  v.integer("moveDis_single", moveDis_single, P::kBothPasses);
  v.text("moveDis_max", moveDis_max, P::kBothPasses);
}

}  // namespace TillKeep
