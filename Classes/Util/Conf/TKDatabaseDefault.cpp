#include "Util/Conf/TKDatabaseDefault.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Util/Conf/TKDBLocalXMLParser.h"

namespace TillKeep {

TKDatabaseDefault* TKDatabaseDefault::sm_pDatabaseDefault = nullptr;

namespace {

using RowFactory = TKDBBaseDefault* (*)(const std::string&);

template <class Row>
TKDBBaseDefault* makeRow(const std::string& idText) {
  return Row::create(idText);
}

struct Group {
  const char* name;
  RowFactory factory;
  std::vector<TKDBBaseDefault*> TKDatabaseDefault::*rows;
};

// The groups in load order: an item id shared by two groups belongs to the
// earlier one.
const Group kGroups[] = {
    {"Animal", makeRow<TKAnimalDefault>, &TKDatabaseDefault::m_animalRows},
    {"Building", makeRow<TKBuildingDefault>, &TKDatabaseDefault::m_buildingRows},
    {"Chest", makeRow<TKChestDefault>, &TKDatabaseDefault::m_chestRows},
    {"Garbage", makeRow<TKGarbageDefault>, &TKDatabaseDefault::m_garbageRows},
    {"ActivityGarbage", makeRow<TKActivityGarbageDefault>,
     &TKDatabaseDefault::m_activityGarbageRows},
    {"Init", makeRow<TKInitDefault>, &TKDatabaseDefault::m_initRows},
    {"Item", makeRow<TKItemDefault>, &TKDatabaseDefault::m_itemRows},
    {"Level", makeRow<TKLevelDefault>, &TKDatabaseDefault::m_levelRows},
    {"PlayerGarbageItem", makeRow<TKPlayerGarbageItemDefault>,
     &TKDatabaseDefault::m_playerGarbageItemRows},
    {"PlayerActivityGarbageItem", makeRow<TKPlayerActivityGarbageItemDefault>,
     &TKDatabaseDefault::m_playerActivityGarbageItemRows},
    {"Achievement", makeRow<TKAchievementDefault>, &TKDatabaseDefault::m_achievementRows},
    {"Mission", makeRow<TKMissionDefault>, &TKDatabaseDefault::m_missionRows},
    {"AnimalProperty", makeRow<TKAnimalPropertyDefault>, &TKDatabaseDefault::m_animalPropertyRows},
    {"AnimalRate", makeRow<TKAnimalRateDefault>, &TKDatabaseDefault::m_animalRateRows},
};

bool charmPair(const TKDBBaseDefault* a, const TKDBBaseDefault* b) {
  return a->unlock_charmLevel != -1 && b->unlock_charmLevel != -1;
}

}  // namespace

bool fbnObjCompare(const TKDBBaseDefault* a, const TKDBBaseDefault* b) {
  // Null rows sort after every row, so that the order stays a strict weak
  // one.
  if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
  if (charmPair(a, b)) {
    if (a->unlock_charmLevel != b->unlock_charmLevel) {
      return a->unlock_charmLevel < b->unlock_charmLevel;
    }
    return a->id > b->id;
  }
  if (a->unlock_level != b->unlock_level) return a->unlock_level < b->unlock_level;
  return a->id > b->id;
}

TKDatabaseDefault* TKDatabaseDefault::shared() {
  if (sm_pDatabaseDefault == nullptr) {
    sm_pDatabaseDefault = new TKDatabaseDefault();
    sm_pDatabaseDefault->_loadDataEx();
  }
  return sm_pDatabaseDefault;
}

void TKDatabaseDefault::purgeShared() {
  if (sm_pDatabaseDefault == nullptr) return;
  TKDatabaseDefault* catalogue = sm_pDatabaseDefault;
  sm_pDatabaseDefault = nullptr;
  catalogue->release();
}

TKDatabaseDefault::~TKDatabaseDefault() {
  for (const Group& group : kGroups) {
    for (TKDBBaseDefault* row : this->*group.rows) row->release();
  }
}

void TKDatabaseDefault::_loadDataEx() {
  // Every row with its item id, in group load order.
  std::vector<std::pair<int, TKDBBaseDefault*>> all;
  for (const Group& group : kGroups) {
    TKDBLocalXMLParser* reader = TKDBLocalXMLParser::shared();
    if (reader == nullptr) break;
    const TKGroupRows* rows = reader->groupforkey(group.name);
    if (rows == nullptr) continue;
    std::vector<TKDBBaseDefault*>& list = this->*group.rows;
    list.reserve(rows->size());
    for (const auto& entry : *rows) {
      char idText[16];
      std::snprintf(idText, sizeof idText, "%d", entry.first);
      TKDBBaseDefault* row = group.factory(idText);
      if (row == nullptr) continue;
      row->retain();
      all.emplace_back(entry.first, row);
      list.push_back(row);
    }
  }
  TKDBLocalXMLParser::purgeShared();
  // One row per item id: the earliest group keeps it (the sort is stable).
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  all.erase(std::unique(all.begin(), all.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            all.end());
  m_sortedRows = std::move(all);
  m_rowsById.reserve(m_sortedRows.size());
  for (const auto& entry : m_sortedRows) m_rowsById.emplace(entry.first, entry.second);
}

TKDBBaseDefault* TKDatabaseDefault::objectForKey(const std::string& itemId) const {
  return objectForKey(TKDBLocalXMLParser::itemIdOf(itemId.c_str()));
}

void TKDatabaseDefault::getShopItemList(std::vector<TKDBBaseDefault*>& rows) const {
  for (const auto& entry : m_sortedRows) {
    if (entry.second->in_store != -1) rows.push_back(entry.second);
  }
  // The shop order compares charm rows by charm level but a charm row and a
  // plain row by unlock level, which is no consistent order over a mix of
  // both (a sort with it may even run out of the vector). So each kind is
  // sorted on its own, where the rule is an order, and the two sequences are
  // merged with the rule for mixed pairs.
  std::vector<TKDBBaseDefault*> charm;
  std::vector<TKDBBaseDefault*> plain;
  size_t nulls = 0;
  for (TKDBBaseDefault* row : rows) {
    if (row == nullptr) {
      ++nulls;
    } else {
      (row->unlock_charmLevel != -1 ? charm : plain).push_back(row);
    }
  }
  std::sort(charm.begin(), charm.end(), fbnObjCompare);
  std::sort(plain.begin(), plain.end(), fbnObjCompare);
  rows.clear();
  std::merge(charm.begin(), charm.end(), plain.begin(), plain.end(), std::back_inserter(rows),
             fbnObjCompare);
  rows.insert(rows.end(), nulls, nullptr);
}

const std::vector<TKDBBaseDefault*>* TKDatabaseDefault::rowsOfGroup(
    const std::string& groupName) const {
  for (const Group& group : kGroups) {
    if (groupName == group.name) return &(this->*group.rows);
  }
  return nullptr;
}

}  // namespace TillKeep
