#pragma once
// The game's static configuration at run time: one row object per row of the
// configuration document, of the row class of its group, reachable by item id
// and, per group, as a list in ascending item id. Built on first use from
// "database.local.xml"; lives for the whole process.
//
//   auto* row = dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(100003));
//   if (row != nullptr) use(row->grow_second);   // a row of another class counts as missing

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKAnimalPropertyDefault.h"
#include "Util/Conf/TKAnimalRateDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKChestDefault.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKInitDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Conf/TKMissionDefault.h"
#include "Util/Conf/TKPlayerActivityGarbageItemDefault.h"
#include "Util/Conf/TKPlayerGarbageItemDefault.h"
#include "engine2d.h"

namespace TillKeep {

/// The shop order: true when `a` goes before `b`. Rows that both carry a
/// charm unlock level go by it, any other pair by the plain unlock level;
/// equal keys put the higher item id first. Null rows go last.
bool fbnObjCompare(const TKDBBaseDefault* a, const TKDBBaseDefault* b);

class TKDatabaseDefault : public engine2d::CCObject {
 public:
  /// The catalogue, built on first use.
  static TKDatabaseDefault* shared();
  /// Drops the catalogue; the next shared() builds it again from the
  /// document (tests and tools; the game never does this).
  static void purgeShared();

  ~TKDatabaseDefault() override;

  /// The row that holds the item id (the first group in load order wins a
  /// shared id), or null.
  TKDBBaseDefault* objectForKey(int itemId) const {
    auto it = m_rowsById.find(itemId);
    return it == m_rowsById.end() ? nullptr : it->second;
  }
  /// objectForKey of the text read as atoi reads it ("" looks up item 0).
  TKDBBaseDefault* objectForKey(const std::string& itemId) const;
  /// Appends every row sold in the shop (`in_store` not -1), in ascending
  /// item id, and sorts the whole vector into the shop order.
  void getShopItemList(std::vector<TKDBBaseDefault*>& rows) const;

  /// Builds every group's rows from the document; called once by shared().
  void _loadDataEx();

  /// Every row by ascending item id, one per item id.
  const std::vector<std::pair<int, TKDBBaseDefault*>>& getRowsById() const { return m_sortedRows; }
  /// The rows of a group by its document name ("Item", ...); null for an
  /// unknown name.
  const std::vector<TKDBBaseDefault*>* rowsOfGroup(const std::string& groupName) const;

  // The fourteen groups, each in ascending item id.
  std::vector<TKDBBaseDefault*> m_animalRows;
  std::vector<TKDBBaseDefault*> m_buildingRows;
  std::vector<TKDBBaseDefault*> m_chestRows;
  std::vector<TKDBBaseDefault*> m_garbageRows;
  std::vector<TKDBBaseDefault*> m_activityGarbageRows;
  std::vector<TKDBBaseDefault*> m_initRows;
  std::vector<TKDBBaseDefault*> m_itemRows;
  std::vector<TKDBBaseDefault*> m_levelRows;
  std::vector<TKDBBaseDefault*> m_playerGarbageItemRows;
  std::vector<TKDBBaseDefault*> m_playerActivityGarbageItemRows;
  std::vector<TKDBBaseDefault*> m_achievementRows;
  std::vector<TKDBBaseDefault*> m_missionRows;
  std::vector<TKDBBaseDefault*> m_animalPropertyRows;
  std::vector<TKDBBaseDefault*> m_animalRateRows;

  static TKDatabaseDefault* sm_pDatabaseDefault;

 private:
  TKDatabaseDefault() = default;

  std::unordered_map<int, TKDBBaseDefault*> m_rowsById;
  std::vector<std::pair<int, TKDBBaseDefault*>> m_sortedRows;
};

}  // namespace TillKeep
