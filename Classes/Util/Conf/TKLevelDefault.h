#pragma once
// A row of the group "Level"; its id is the level number.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKLevelDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Level";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKLevelDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKLevelDefault"; }

  /// The experience at which this level is complete ("levelupexpC").
  int getLevelupexp() const { return levelupexpC; }

  int levelupexp = -1;
  int levelupexpB = -1;
  int levelupexpC = -1;
  int maxVisitEnergy = -1;
  int cashtocoin = -1;
  engine2d::CCArray* reward = nullptr;
  std::vector<std::string> rewardVec;
  engine2d::CCArray* rewardItem = nullptr;
  std::vector<std::string> rewardItemVec;
  engine2d::CCArray* unlockItem = nullptr;
  std::vector<std::string> unlockItemVec;
  int unlock = -1;
  int charmValue = -1;

 protected:
  TKLevelDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
