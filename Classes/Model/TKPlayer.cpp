/*
 * Turns the server's player dictionary into account fields and keeps the player's map models,
 * stored decorations and album lists. Account changes go through updateCashAndCoin,
 * updatePlayerData and updatePlayerCharm, each of which posts the values-changed notification.
 * init creates and retains entityList, garbageList, activityGarbageList and decorationOwn, so init
 * must run before the list methods. imageList and deleteList are set by setAlbumData or created on
 * demand by their getters, and the destructor releases all six.
 */
#include "Model/TKPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Ext/TKAudioEngine.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

const char* const kPlayerValuesChanged = "UPDATEPLAYERACOUNT";
const int kMaxGiftCards = 40;
const int kMaxCharmLevel = 30;

void postValuesChanged() { NotifyUtil::shared()->postNotification(kPlayerValuesChanged); }

// Characters of a URL's query value that pass unchanged; any other byte is
// written as %XX so that a server text cannot change the address.
std::string percentEncode(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Any other byte becomes '%' followed by its two hex digits, high nibble first; for example,
      // a space (0x20) becomes "%20".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The caller owns the one retain, and the destructor releases it.
CCArray* newRetainedArray() {
  CCArray* array = CCArray::create();
  array->retain();
  return array;
}

}  // namespace

TKPlayer::~TKPlayer() {
  CC_SAFE_RELEASE(entityList);
  CC_SAFE_RELEASE(garbageList);
  CC_SAFE_RELEASE(activityGarbageList);
  CC_SAFE_RELEASE(decorationOwn);
  CC_SAFE_RELEASE(imageList);
  CC_SAFE_RELEASE(deleteList);
}

bool TKPlayer::init() {
  if (!TKEntity::init()) {
    return false;
  }
  entityList = newRetainedArray();
  garbageList = newRetainedArray();
  activityGarbageList = newRetainedArray();
  decorationOwn = CCDictionary::create();
  decorationOwn->retain();
  return true;
}

void TKPlayer::setData(CCDictionary* dict) {
  if (dict == nullptr) {
    return;
  }
  // An absent key (or one holding no text) reads as "" would: 0 or empty.
  // Read without valueForKey, which makes an autoreleased empty string for
  // each absent key, and a player reply leaves most keys out.
  auto textOf = [dict](const char* key) {
    // Only string values count, so a key holding another object type reads as absent.
    return dynamic_cast<engine2d::CCString*>(dict->objectForKey(key));
  };
  auto num = [&textOf](const char* key) {
    engine2d::CCString* value = textOf(key);
    return value == nullptr ? 0 : value->intValue();
  };
  auto text = [&textOf](const char* key) {
    engine2d::CCString* value = textOf(key);
    return value == nullptr ? std::string() : std::string(value->getCString());
  };
  help = num("help");
  isVip = num("isvip");
  gameuid = num("gameuid");
  followTime = num("followTime");
  uid = text("uid");
  gamecenterId = text("gamecenterId");
  facebookId = text("facebookId");
  help = num("help");
  coin = num("coin");
  exp = num("exp");
  level = num("level");
  createTime = num("createtime");
  accountUpdateTime = num("updatetime");
  pwUpdateTime = num("pwupdatetime");
  mapIncremental = num("mapincremental");
  itemIncremental = num("itemincremental");
  sex = num("sex");
  points = num("points");
  lang = text("lang");
  authcode = num("authcode");
  isAccess = num("is_access");
  socialXpBad = num("socialxpbad");
  socialXpGood = num("socialxpgood");
  displayName = text("displayname");
  photoUrl = text("photourl");
  lastLoginTime = num("lastlogintime");
  loginDay = num("loginday");
  expireTime = num("expiretime");
  vipLevel = num("viplevel");
  buffExpireTime = num("buff_expire_time");
  materialMax = num("material_max");
  seedMax = num("seed_max");
  visitEnergy = num("visit_energy");
  isNewDay = num("isNewDay");
  energyTime = num("energyTime");
  reserveValue1 = num("reserve1");
  reserveValue2 = num("reserve2");
  reserveText3 = text("reserve3");
  charm = num("charmValue");
  giftCard = num("giftCard");
  friendAddTime = num("friendAddTime");
  distance = text("distance");
  photoIndex = text("photoIndex");

  // Only the preset photos "1" to "7" exist; anything else shows the last.
  if (photoUrl.size() != 1 || photoUrl[0] < '1' || photoUrl[0] > '7') {
    // For example, "12" or "" becomes "7".
    photoUrl = "7";
  }
  // The level is raised to the level the experience reaches, never lowered.
  for (TKLevelDefault* row : TKModelRows::levelRows()) {
    // Takes the first row, in levelRows order, whose level-up experience exceeds exp and whose id
    // is at least the current level. For example, exp 250 with level 1 needing 100 and level 2
    // needing 300 gives level 2.
    if (TKModelRows::getLevelupexp(row) > exp && TKModelRows::idOf(row) >= level) {
      level = TKModelRows::idOf(row);
      break;
    }
  }
  // The charm is finally taken from socialXpBad, capped at kMaxCharm, and replaces the charmValue
  // read above.
  charm = std::min(socialXpBad, kMaxCharm);
}

void TKPlayer::updateCashAndCoin(int cash, int coins) {
  // Both amounts are subtracted as given, with no floor, and only a positive cash amount plays the
  // sound.
  points -= cash;
  coin -= coins;
  if (cash > 0) {
    TKAudioEngine::shared()->playEffect("useCash", false);
  }
  postValuesChanged();
}

namespace {

// value + delta, held at the int range: the amounts come from the server.
int plus(int value, int delta) {
  // Summed in long long and then clamped, so for example INT_MAX + 1 stays INT_MAX.
  return CommUtil::clampToInt(static_cast<long long>(value) + delta);
}

}  // namespace

void TKPlayer::updatePlayerData(const std::string& name, int delta) {
  // An unknown name changes nothing but still posts the notification.
  if (name == "exp") {
    exp = plus(exp, delta);
  } else if (name == "visitEnerge") {
    visitEnergy = plus(visitEnergy, delta);
  } else if (name == "points") {
    points = plus(points, delta);
  } else if (name == "coin") {
    coin = plus(coin, delta);
  } else if (name == "giftCard") {
    // For example, 38 cards plus 5 stores 40; there is no lower bound.
    giftCard = std::min(plus(giftCard, delta), kMaxGiftCards);
  }
  postValuesChanged();
}

void TKPlayer::updatePlayerCharm(int delta) {
  charm = std::min(plus(charm, delta), kMaxCharm);
  postValuesChanged();
}

int TKPlayer::getCharmLevel(int charmValue) {
  int value = charmValue == -1 ? charm : charmValue;
  // The level is 1 when no row's charm value exceeds the value; otherwise it is the first such row
  // with a positive id, capped at 30.
  int result = 1;
  for (TKLevelDefault* row : TKModelRows::levelRows()) {
    int id = TKModelRows::idOf(row);
    if (TKModelRows::charmValueOf(row) > value && id > 0) {
      result = std::min(id, kMaxCharmLevel);
      break;
    }
  }
  if (charm >= kMaxCharm) {
    result = kMaxCharmLevel;
  }
  return result;
}

void TKPlayer::addEasterEgg(int kind, int delta) {
  // Index 0 is unused, so the counters line up with kinds 1 to 5.
  int counters[6] = {0, 0, 0, 0, 0, 0};
  std::vector<std::string> entries;
  CommUtil::splitStr(easterEggs, ",", entries);
  for (const std::string& entry : entries) {
    std::vector<std::string> parts;
    CommUtil::splitStr(entry, ":", parts);
    // Entries without a value, or with a counter outside 1 to 5, are dropped. The text is
    // rewritten with all five counters even when kind is out of range.
    if (parts.size() < 2) {
      continue;
    }
    int counter = CommUtil::toInt(parts[0]);
    if (counter >= 1 && counter <= 5) {
      counters[counter] = CommUtil::toInt(parts[1]);
    }
  }
  if (kind >= 1 && kind <= 5) {
    counters[kind] = CommUtil::clampToInt(static_cast<long long>(counters[kind]) + delta);
  }
  // 128 bytes hold the five pairs even at the widest int values.
  char buffer[128];
  snprintf(buffer, sizeof buffer, "1:%d,2:%d,3:%d,4:%d,5:%d", counters[1], counters[2], counters[3],
           counters[4], counters[5]);
  easterEggs = buffer;
}

void TKPlayer::addBuilding(TKEntity* model) {
  if (model != nullptr) {
    entityList->addObject(model);
  }
}

TKEntity* TKPlayer::getBuilding(int id) {
  for (unsigned int i = 0; i < entityList->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(entityList->objectAtIndex(i));
    // Returns the first model with that data id, or null when none matches.
    if (model != nullptr && model->dataId == id) {
      return model;
    }
  }
  return nullptr;
}

int TKPlayer::getMaxDataId() {
  // The search starts at 0, so an empty list or one with only non-positive ids gives 0.
  int max = 0;
  for (unsigned int i = 0; i < entityList->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(entityList->objectAtIndex(i));
    if (model != nullptr && model->dataId > max) {
      max = model->dataId;
    }
  }
  return max;
}

int TKPlayer::getBuildingCount(int id) {
  // Ids below 1 never match, so they return 0 without scanning.
  if (id < 1) {
    return 0;
  }
  int count = 0;
  for (unsigned int i = 0; i < entityList->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(entityList->objectAtIndex(i));
    if (model != nullptr && model->buildingRow != nullptr &&
        TKModelRows::idOf(model->buildingRow) == id) {
      ++count;
    }
  }
  return count;
}

void TKPlayer::dispose() {
  // Only the decorations and map models are cleared; the garbage lists keep their contents.
  decorationOwn->removeAllObjects();
  entityList->removeAllObjects();
}

void TKPlayer::recoverDecoration(int id, int decorationDataId) {
  // Each item id maps to an array of stored decoration data ids, created on first use.
  auto* ids = dynamic_cast<CCArray*>(decorationOwn->objectForKey(static_cast<long>(id)));
  if (ids == nullptr) {
    ids = CCArray::create();
    decorationOwn->setObject(ids, static_cast<long>(id));
  }
  ids->addObject(CCInteger::create(decorationDataId));
}

int TKPlayer::displayDecoration(int id) {
  auto* ids = dynamic_cast<CCArray*>(decorationOwn->objectForKey(static_cast<long>(id)));
  if (ids == nullptr || ids->count() == 0) {
    return 0;
  }
  // Data ids come back last-in first-out; 0 means none is stored or the entry is not an integer.
  auto* last = dynamic_cast<CCInteger*>(ids->lastObject());
  int result = last != nullptr ? last->getValue() : 0;
  ids->removeLastObject();
  return result;
}

int TKPlayer::getDecorationInOwnCount(int id) {
  auto* ids = dynamic_cast<CCArray*>(decorationOwn->objectForKey(static_cast<long>(id)));
  return ids == nullptr ? 0 : static_cast<int>(ids->count());
}

void TKPlayer::setAlbumData(CCDictionary* album) {
  // The old lists are released first, so a null album leaves both null until a getter recreates
  // them empty.
  CC_SAFE_RELEASE_NULL(imageList);
  CC_SAFE_RELEASE_NULL(deleteList);
  if (album == nullptr) {
    return;
  }
  imageList = dynamic_cast<CCDictionary*>(album->objectForKey("image_list"));
  // The album's image dictionary is kept by a retain held by this player.
  CC_SAFE_RETAIN(imageList);
  if (album->objectForKey("icon_index") != nullptr) {
    iconIndex = album->valueForKey("icon_index")->intValue();
  }
  if (album->objectForKey("reserve1") != nullptr) {
    std::vector<std::string> deleted;
    // reserve1 holds comma-separated image indexes, and each one becomes a key marked "deleted";
    // an empty text leaves deleteList null.
    CommUtil::splitStr(album->valueForKey("reserve1")->getCString(), ",", deleted);
    if (!deleted.empty()) {
      deleteList = CCDictionary::create();
      deleteList->retain();
      for (const std::string& index : deleted) {
        deleteList->setObject(CCString::create("deleted"), index);
      }
    }
  }
}

CCDictionary* TKPlayer::getImageList() {
  if (imageList == nullptr) {
    imageList = CCDictionary::create();
    imageList->retain();
  }
  return imageList;
}

CCDictionary* TKPlayer::getDeleteList() {
  if (deleteList == nullptr) {
    deleteList = CCDictionary::create();
    deleteList->retain();
  }
  return deleteList;
}

std::string TKPlayer::headImgUrl(int size, const std::string& version) {
  if (size < 0 || size > 3) {
    return std::string();
  }
  char digits[32];
  // Pads the id to eight digits and uses its first two triples as folders; for example, gameuid
  // 1234567 at size 2 gives "012/345/1234567_2.jpg?".
  snprintf(digits, sizeof digits, "%08d", gameuid);
  std::string padded = digits;
  std::string url = TKStaticData::shared()->stringFromKey("user_photo_url");
  url += padded.substr(0, 3) + "/" + padded.substr(std::min<size_t>(3, padded.size()), 3) + "/";
  url += std::to_string(gameuid) + "_" + std::to_string(size) + ".jpg?";
  // The version is percent-encoded into the query, and without a version the query is "1".
  url += version.empty() ? std::string("1") : percentEncode(version);
  return url;
}

std::string TKPlayer::getHeadImgUrl(int size) {
  std::string version;
  if (imageList != nullptr) {
    // valueForKey gives an empty string for an absent size, which headImgUrl turns into version
    // "1".
    version = imageList->valueForKey(std::to_string(size))->getCString();
  }
  return headImgUrl(size, version);
}

std::string TKPlayer::getNearHeadImgUrl(int size, const std::string& version) {
  return headImgUrl(size, version);
}

}  // namespace TillKeep
