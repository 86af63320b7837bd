#pragma once
// The configuration rows the map-object models read, looked up in the
// catalogue with a class test (a row of another class counts as missing),
// and the few columns the models take from them.

#include <string>
#include <vector>

#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKAnimalPropertyDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Conf/TKPlayerActivityGarbageItemDefault.h"
#include "Util/Conf/TKPlayerGarbageItemDefault.h"
#include "engine2d.h"

namespace TillKeep {

class TKModelRows {
 public:
  static TKBuildingDefault* building(int itemId);
  static TKItemDefault* item(int itemId);
  /// The item row of an id text (read as CommUtil::toInt reads it).
  static TKItemDefault* item(const std::string& itemIdText);
  static TKAnimalDefault* animal(int itemId);
  static TKAnimalPropertyDefault* animalProperty(int itemId);
  static TKGarbageDefault* garbage(int itemId);
  static TKActivityGarbageDefault* activityGarbage(int itemId);
  static TKAchievementDefault* achievement(int itemId);
  static std::vector<TKLevelDefault*> levelRows();
  static std::vector<TKPlayerGarbageItemDefault*> playerGarbageItemRows();
  static std::vector<TKPlayerActivityGarbageItemDefault*> playerActivityGarbageItemRows();
  /// CommUtil::toInt of a text that may be null.
  static int atoiText(const char* text);

  // Columns; a null row reads 0 or empty.
  static int idOf(const TKDBBaseDefault* row);
  static std::string typeOf(const TKBuildingDefault* row);
  static int buildTimeOf(const TKBuildingDefault* row);
  static int secondToOutputOf(const TKBuildingDefault* row);
  static int cdTimeOf(const TKBuildingDefault* row);
  static int inputStartOf(const TKBuildingDefault* row);
  static std::string isoPosOf(const TKBuildingDefault* row);
  static engine2d::CCArray* fruitPositionOf(const TKBuildingDefault* row);
  static engine2d::CCArray* inputIdsOf(const TKBuildingDefault* row);
  static int secondToOutputOf(const TKItemDefault* row);
  static int growSecondOf(const TKItemDefault* row);
  static int growSecondOf(const TKAnimalDefault* row);
  static int careValueOf(const TKAnimalDefault* row);
  static int speedCashOf(const TKAnimalDefault* row);
  static std::string breedOf(const TKAnimalDefault* row);
  static int getLevelupexp(TKLevelDefault* row);
  static int charmValueOf(const TKLevelDefault* row);
  static int firstInputIdOf(const TKGarbageDefault* row);
  static int firstInputIdOf(const TKActivityGarbageDefault* row);
  static int placementDataIdOf(const TKPlayerGarbageItemDefault* row);
  static int placementDataIdOf(const TKPlayerActivityGarbageItemDefault* row);
  static int placementItemIdOf(const TKPlayerActivityGarbageItemDefault* row);
  /// Achievement "stage1" and "stage2" lists and "isSpuerAnimal".
  static engine2d::CCArray* stage1Of(const TKAchievementDefault* row);
  static engine2d::CCArray* stage2Of(const TKAchievementDefault* row);
  static int superAnimalOf(const TKAchievementDefault* row);

  static void retainRow(TKDBBaseDefault* row);
  static void releaseRow(TKDBBaseDefault* row);
};

}  // namespace TillKeep
