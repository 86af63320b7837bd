/*
 * Describes the columns of an achievement row to a TKColumnVisitor, while create hands the id text
 * to the base's createRow template. The base columns are visited first and then this class's own
 * section, in the fixed order below.
 */
#include "Util/Conf/TKAchievementDefault.h"

namespace TillKeep {

TKAchievementDefault* TKAchievementDefault::create(const std::string& idText) {
  return createRow<TKAchievementDefault>(idText);
}

void TKAchievementDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKAchievementDefault");
  v.text("action", action, P::kBothPasses);
  v.text("actionType", actionType, P::kBothPasses);
  v.text("actionItem", actionItem, P::kBothPasses);
  // List columns hand the visitor both the CCArray and the string vector. updateCount is the only
  // column marked for the second pass alone; every text column is in both passes.
  v.list("stages", stages, stagesVec);
  v.integer("updateCount", updateCount, P::kSecondPassOnly);
  v.text("rewards", rewards, P::kBothPasses);
  v.list("stage1", stage1, stage1Vec);
  v.list("stage2", stage2, stage2Vec);
  v.text("reward1", reward1, P::kBothPasses);
  v.text("reward2", reward2, P::kBothPasses);
  v.text("tabimg", tabimg, P::kBothPasses);
  v.text("title", title, P::kBothPasses);
  v.text("isSpuerAnimal", isSpuerAnimal, P::kBothPasses);
}

}  // namespace TillKeep
