/*
 * Looks configuration rows up in the shared TKDatabaseDefault catalogue and reads single columns
 * from them. A single lookup takes the row stored under an item id and keeps it only when
 * dynamic_cast to the wanted class succeeds, so an id of another kind gives null. A group lookup
 * walks one of the catalogue's row vectors and keeps, in their order, the rows of the wanted
 * class. Every column reader accepts a null row and then gives 0, an empty string or null, so a
 * lookup can feed a read without a check. retainRow and releaseRow let a model hold a row.
 */
#include "Model/TKModelRows.h"

#include <cstdlib>

#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCString;

namespace {

template <class Row>
Row* rowOf(int itemId) {
  return dynamic_cast<Row*>(TKDatabaseDefault::shared()->objectForKey(itemId));
}

template <class Row>
std::vector<Row*> rowsOf(const std::vector<TKDBBaseDefault*>& group) {
  // Rows of any other class are dropped, so the result can be shorter than the group.
  std::vector<Row*> rows;
  rows.reserve(group.size());
  for (TKDBBaseDefault* row : group) {
    if (auto* typed = dynamic_cast<Row*>(row)) {
      rows.push_back(typed);
    }
  }
  return rows;
}

// The first id of a list as a number. Gives 0 when the list is null or empty, or when its first
// entry is not text.
int firstOf(CCArray* ids) {
  if (ids == nullptr || ids->count() == 0) {
    return 0;
  }
  auto* first = dynamic_cast<CCString*>(ids->objectAtIndex(0));
  return first == nullptr ? 0 : first->intValue();
}

}  // namespace

TKBuildingDefault* TKModelRows::building(int itemId) { return rowOf<TKBuildingDefault>(itemId); }
TKItemDefault* TKModelRows::item(int itemId) { return rowOf<TKItemDefault>(itemId); }
TKItemDefault* TKModelRows::item(const std::string& itemIdText) {
  // The text is turned into an id by CommUtil::toInt before the lookup.
  return item(atoiText(itemIdText.c_str()));
}
TKAnimalDefault* TKModelRows::animal(int itemId) { return rowOf<TKAnimalDefault>(itemId); }
TKAnimalPropertyDefault* TKModelRows::animalProperty(int itemId) {
  return rowOf<TKAnimalPropertyDefault>(itemId);
}
TKGarbageDefault* TKModelRows::garbage(int itemId) { return rowOf<TKGarbageDefault>(itemId); }
TKActivityGarbageDefault* TKModelRows::activityGarbage(int itemId) {
  return rowOf<TKActivityGarbageDefault>(itemId);
}
TKAchievementDefault* TKModelRows::achievement(int itemId) {
  return rowOf<TKAchievementDefault>(itemId);
}

std::vector<TKLevelDefault*> TKModelRows::levelRows() {
  return rowsOf<TKLevelDefault>(TKDatabaseDefault::shared()->m_levelRows);
}
std::vector<TKPlayerGarbageItemDefault*> TKModelRows::playerGarbageItemRows() {
  return rowsOf<TKPlayerGarbageItemDefault>(TKDatabaseDefault::shared()->m_playerGarbageItemRows);
}
std::vector<TKPlayerActivityGarbageItemDefault*> TKModelRows::playerActivityGarbageItemRows() {
  return rowsOf<TKPlayerActivityGarbageItemDefault>(
      TKDatabaseDefault::shared()->m_playerActivityGarbageItemRows);
}

int TKModelRows::atoiText(const char* text) { return CommUtil::toInt(text); }

// Works for rows of every catalogue class because it reads the base-class id.
int TKModelRows::idOf(const TKDBBaseDefault* row) { return row == nullptr ? 0 : row->id; }
std::string TKModelRows::typeOf(const TKBuildingDefault* row) {
  return row == nullptr ? std::string() : row->type;
}
int TKModelRows::buildTimeOf(const TKBuildingDefault* row) {
  return row == nullptr ? 0 : row->build_time;
}
int TKModelRows::secondToOutputOf(const TKBuildingDefault* row) {
  return row == nullptr ? 0 : row->second_to_output;
}
int TKModelRows::cdTimeOf(const TKBuildingDefault* row) {
  return row == nullptr ? 0 : row->cd_time;
}
int TKModelRows::inputStartOf(const TKBuildingDefault* row) {
  return row == nullptr ? 0 : row->input_start;
}
std::string TKModelRows::isoPosOf(const TKBuildingDefault* row) {
  return row == nullptr ? std::string() : row->iso_pos;
}
CCArray* TKModelRows::fruitPositionOf(const TKBuildingDefault* row) {
  return row == nullptr ? nullptr : row->fruitposition;
}
CCArray* TKModelRows::inputIdsOf(const TKBuildingDefault* row) {
  return row == nullptr ? nullptr : row->input_id;
}
int TKModelRows::secondToOutputOf(const TKItemDefault* row) {
  return row == nullptr ? 0 : row->second_to_output;
}
int TKModelRows::growSecondOf(const TKItemDefault* row) {
  return row == nullptr ? 0 : row->grow_second;
}
int TKModelRows::growSecondOf(const TKAnimalDefault* row) {
  return row == nullptr ? 0 : row->grow_second;
}
int TKModelRows::careValueOf(const TKAnimalDefault* row) {
  return row == nullptr ? 0 : row->care_value;
}
int TKModelRows::speedCashOf(const TKAnimalDefault* row) {
  return row == nullptr ? 0 : row->speed_cash;
}
std::string TKModelRows::breedOf(const TKAnimalDefault* row) {
  return row == nullptr ? std::string() : row->breed;
}
// Takes a non-const row because it calls the row's own getLevelupexp.
int TKModelRows::getLevelupexp(TKLevelDefault* row) {
  return row == nullptr ? 0 : row->getLevelupexp();
}
int TKModelRows::charmValueOf(const TKLevelDefault* row) {
  return row == nullptr ? 0 : row->charmValue;
}
int TKModelRows::firstInputIdOf(const TKGarbageDefault* row) {
  // The clearing tool of a garbage kind. TKGarbages::getInputId reads it.
  return row == nullptr ? 0 : firstOf(row->input_id);
}
int TKModelRows::firstInputIdOf(const TKActivityGarbageDefault* row) {
  return row == nullptr ? 0 : firstOf(row->input_id);
}
int TKModelRows::placementDataIdOf(const TKPlayerGarbageItemDefault* row) {
  return row == nullptr ? 0 : row->dataid;
}
int TKModelRows::placementDataIdOf(const TKPlayerActivityGarbageItemDefault* row) {
  return row == nullptr ? 0 : row->dataid;
}
int TKModelRows::placementItemIdOf(const TKPlayerActivityGarbageItemDefault* row) {
  return row == nullptr ? 0 : row->itemid;
}

CCArray* TKModelRows::stage1Of(const TKAchievementDefault* row) {
  return row == nullptr ? nullptr : row->stage1;
}
CCArray* TKModelRows::stage2Of(const TKAchievementDefault* row) {
  return row == nullptr ? nullptr : row->stage2;
}
int TKModelRows::superAnimalOf(const TKAchievementDefault* row) {
  // The flag column is held as text and read as a number with CommUtil::toInt.
  return row == nullptr ? 0 : CommUtil::toInt(row->isSpuerAnimal);
}

// TKNewAnimal holds its property row with these two from construction to destruction.
void TKModelRows::retainRow(TKDBBaseDefault* row) { CC_SAFE_RETAIN(row); }
void TKModelRows::releaseRow(TKDBBaseDefault* row) { CC_SAFE_RELEASE(row); }

}  // namespace TillKeep
