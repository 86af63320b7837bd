#pragma once
// A row of the group "Achievement": the counted action, the stage thresholds
// and rewards, the item lists of collections and display texts.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKAchievementDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Achievement";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKAchievementDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKAchievementDefault"; }

  std::string action;
  std::string actionType;
  std::string actionItem;
  engine2d::CCArray* stages = nullptr;
  std::vector<std::string> stagesVec;
  int updateCount = -1;
  std::string rewards;
  engine2d::CCArray* stage1 = nullptr;
  engine2d::CCArray* stage2 = nullptr;
  std::vector<std::string> stage1Vec;
  std::vector<std::string> stage2Vec;
  std::string reward1;
  std::string reward2;
  std::string tabimg;
  std::string title;
  std::string isSpuerAnimal;

 protected:
  TKAchievementDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
