/*
 * Keeps the jigsaw player's state in one record and two arrays: the animal pages parsed from the
 * "canPlay" text and the square rows parsed from a config dictionary. Each holder is created and
 * retained on first use, and the destructor releases it. Server answers arrive through setData,
 * setDataTwo, takeReply or the two network callbacks, and all of them write into that one record.
 * The getters then read it back, turning text fields into numbers with atoi, so text that is not a
 * number reads as 0. Squares are numbered from 1 and sit at array index number - 1, while pages
 * are numbered from 0.
 */
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"

#include <cstdlib>
#include <vector>

#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Jigsaw/mod/TKCanPlayData.h"
#include "View/Dlg/Jigsaw/mod/TKJigsawUserData.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Every request sent from here names this command and differs only in its "action" value.
const char* const kCommand = "JigsawPuzzle";
// Points per exchange: 1250 culture points make 1250 / 500 = 2 exchanges.
const int kCulturePerExchange = 500;

// A null dictionary reads as 0, so a missing "record" zeroes each figure read from it instead of
// keeping the old value.
int intAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dict->valueForKey(key)->intValue() : 0;
}

// A null dictionary reads as "", like intAt's 0.
std::string textAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dict->valueForKey(key)->getCString() : "";
}

// Empty text gives no parts, so an empty list never yields one empty element.
std::vector<std::string> split(const std::string& text, const char* separator) {
  std::vector<std::string> parts;
  if (!text.empty()) CommUtil::splitStr(text, separator, parts);
  return parts;
}

// Anything that is not a TKNetResult gives null, and every callback then drops the answer.
CCDictionary* dataOf(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  return reply != nullptr ? reply->getResultData() : nullptr;
}

}  // namespace

TKJigsawUserData* TKJigsawUserData::create() {
  auto* made = new TKJigsawUserData();
  made->init();
  made->autorelease();
  return made;
}

TKCanPlayData* TKCanPlayData::create() {
  auto* made = new TKCanPlayData();
  made->init();
  made->autorelease();
  return made;
}

// The result is autoreleased, so whoever keeps it must retain it.
TKGameJigsaw* TKGameJigsaw::create() {
  auto* made = new TKGameJigsaw();
  made->init();
  made->autorelease();
  return made;
}

TKGameJigsaw::~TKGameJigsaw() {
  CC_SAFE_RELEASE(m_userData);
  CC_SAFE_RELEASE(m_canPlayList);
  CC_SAFE_RELEASE(m_configList);
}

bool TKGameJigsaw::init() { return true; }

// Every reader goes through this getter, so the record exists with its default values even before
// the first answer arrives.
TKJigsawUserData* TKGameJigsaw::getUserData() {
  if (m_userData == nullptr) {
    m_userData = TKJigsawUserData::create();
    m_userData->retain();
  }
  return m_userData;
}

CCArray* TKGameJigsaw::getCanPlayDataList() {
  if (m_canPlayList == nullptr) {
    m_canPlayList = CCArray::create();
    m_canPlayList->retain();
  }
  return m_canPlayList;
}

CCArray* TKGameJigsaw::getConfigDataList() {
  if (m_configList == nullptr) {
    m_configList = CCArray::create();
    m_configList->retain();
  }
  return m_configList;
}

// -- refresh and play times ------------------------------------------------------

void TKGameJigsaw::setData(CCDictionary* data) {
  if (data == nullptr) return;
  TKJigsawUserData* user = getUserData();
  // "record" may be absent; the reads from it then store 0 and "" through intAt and textAt.
  auto* record = dynamic_cast<CCDictionary*>(data->objectForKey("record"));
  user->rewardnumber = intAt(record, "rewardnumber");
  user->canPlay = textAt(data, "canPlay");
  // Every answer carries the whole list: it replaces the pages held (added
  // behind them, a refresh would repeat every page).
  CCArray* pages = getCanPlayDataList();
  pages->removeAllObjects();
  const std::vector<std::string> values = split(user->canPlay, "|");
  // Values pair up as animal and mark: "a|0|b|1" gives pages (a, 0) and (b, 1). An odd last value
  // fails k + 1 < size and is dropped.
  for (size_t k = 0; k + 1 < values.size(); k += 2) {
    TKCanPlayData* page = TKCanPlayData::create();
    page->animalId = values[k];
    page->completeMark = values[k + 1];
    pages->addObject(page);
  }
  readRecord(record);
}

void TKGameJigsaw::readRecord(CCDictionary* record) {
  TKJigsawUserData* user = getUserData();
  user->havetimes = intAt(record, "havetimes");
  user->nexttime = textAt(record, "nexttime");
  user->needtime = intAt(record, "needtime");
  user->allTimes = intAt(record, "allTimes");
  user->numberExchange = intAt(record, "numberExchange");
  user->refreshSeconds = intAt(record, "refreshSeconds");
}

void TKGameJigsaw::refLastTimes() {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("action", "refreshTimes");
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKGameJigsaw::onNetRefCmdSucc), nullptr));
  command->doSend();
}

// Only the three play-time fields change; allTimes, the exchange figures and the pages keep their
// values. A missing "data" or "record" leaves everything untouched.
void TKGameJigsaw::onNetRefCmdSucc(CCObject* result) {
  CCDictionary* reply = dataOf(result);
  auto* data = reply != nullptr ? dynamic_cast<CCDictionary*>(reply->objectForKey("data")) : nullptr;
  if (data == nullptr) return;
  auto* record = dynamic_cast<CCDictionary*>(data->objectForKey("record"));
  if (record == nullptr) return;
  TKJigsawUserData* user = getUserData();
  user->havetimes = intAt(record, "havetimes");
  user->nexttime = textAt(record, "nexttime");
  user->needtime = intAt(record, "needtime");
}

void TKGameJigsaw::refCmd() {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("action", "getUserActivityData");
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKGameJigsaw::sucCallBack), nullptr));
  command->doSend();
}

// The answer's "data" goes through setData, so the page list is rebuilt from it.
void TKGameJigsaw::sucCallBack(CCObject* result) {
  CCDictionary* reply = dataOf(result);
  if (reply == nullptr) return;
  if (auto* data = dynamic_cast<CCDictionary*>(reply->objectForKey("data"))) setData(data);
}

// With nexttime "1000" and the time now 1000, the difference is 0, which is below 1, so the refill
// is due.
bool TKGameJigsaw::isRefCommand() {
  return atoi(getUserData()->nexttime.c_str()) - CommUtil::getCurrentTime() < 1;
}

int TKGameJigsaw::refNeedTime() {
  // With nexttime 1060 and now 1000, this gives 60; once the time is past it stays 0.
  const int left = atoi(getUserData()->nexttime.c_str()) - CommUtil::getCurrentTime();
  return left < 0 ? 0 : left;
}

int TKGameJigsaw::getHavetimesCnt() {
  const int times = getUserData()->havetimes;
  return times < 0 ? 0 : times;
}

// The stored count may go below 0; only the returned value is clamped.
int TKGameJigsaw::unaddHavetimes() {
  --getUserData()->havetimes;
  return getHavetimesCnt();
}

int TKGameJigsaw::getMaxTiems() { return getUserData()->allTimes; }
int TKGameJigsaw::getXuyangzhi() { return getUserData()->numberExchange; }

// -- pages and squares -----------------------------------------------------------

int TKGameJigsaw::getPageCnt() { return static_cast<int>(getCanPlayDataList()->count()); }

std::string TKGameJigsaw::getAnimalId(int page) {
  if (page < 0 || page >= getPageCnt()) return "";
  return static_cast<TKCanPlayData*>(getCanPlayDataList()->objectAtIndex(page))->animalId;
}

// Only the local page is marked; nothing is sent.
void TKGameJigsaw::setComple(int page) {
  if (page < 0 || page >= getPageCnt()) return;
  static_cast<TKCanPlayData*>(getCanPlayDataList()->objectAtIndex(page))->completeMark = "1";
}

void TKGameJigsaw::setDataTwo(CCDictionary* config, CCDictionary* user) {
  if (config == nullptr || user == nullptr) return;
  readUser(user);
  CCArray* rows = getConfigDataList();
  rows->removeAllObjects();
  // The dictionary's key count bounds the loop. For keys "1", "2" and "4", count is 3, but "3" is
  // missing, so only squares 1 and 2 are read.
  const int count = static_cast<int>(config->count());
  for (int n = 1; n <= count; ++n) {
    auto* row = dynamic_cast<CCDictionary*>(config->objectForKey(std::to_string(n)));
    // The rows run on from "1": a gap ends them, so that entry n - 1 is
    // always square n.
    if (row == nullptr) break;
    TKCanPlayData* square = TKCanPlayData::create();
    square->c = textAt(row, "c");
    square->p = textAt(row, "p");
    square->rp1 = textAt(row, "rp1");
    square->rp2 = textAt(row, "rp2");
    square->exp = textAt(row, "exp");
    square->t = textAt(row, "t");
    rows->addObject(square);
  }
}

// "user" is optional. Without "record" the figures stay as they were, and rewardnumber is read
// from the same record before the other figures.
void TKGameJigsaw::takeReply(CCDictionary* data) {
  if (data == nullptr) return;
  if (auto* user = dynamic_cast<CCDictionary*>(data->objectForKey("user"))) readUser(user);
  auto* record = dynamic_cast<CCDictionary*>(data->objectForKey("record"));
  if (record == nullptr) return;
  getUserData()->rewardnumber = intAt(record, "rewardnumber");
  readRecord(record);
}

void TKGameJigsaw::readUser(CCDictionary* user) {
  TKJigsawUserData* data = getUserData();
  data->nowstep = intAt(user, "nowstep");
  data->itemid = intAt(user, "itemid");
  data->unlockstep = textAt(user, "unlockstep");
  data->a_character = intAt(user, "a_character");
  CCLog("character====%d", data->a_character);
  data->getaward = intAt(user, "getaward");
  data->xiyou = textAt(user, "xiyou");
  data->int_a = intAt(user, "int_a");
  data->passed = intAt(user, "passed");
}

int TKGameJigsaw::getNowStep() {
  TKJigsawUserData* user = getUserData();
  // A missing "nowstep" reads as 0; it is treated as square 1 and written back.
  if (user->nowstep == 0) user->nowstep = 1;
  return user->nowstep;
}

// The value is stored as given, with no range check against the rows.
void TKGameJigsaw::addNowStep(int square) { getUserData()->nowstep = square; }

std::string TKGameJigsaw::getUnLockStepList() { return getUserData()->unlockstep; }

// Duplicates are compared as numbers. Adding 2 to "1,2" leaves it unchanged, adding 3 gives
// "1,2,3", and adding 3 to "" gives "3".
void TKGameJigsaw::addUnLockStepList(int square) {
  std::string& list = getUserData()->unlockstep;
  for (const std::string& part : split(list, ",")) {
    if (!part.empty() && atoi(part.c_str()) == square) return;
  }
  // An empty list takes the number alone (no empty first element that
  // would count as a square).
  if (!list.empty()) list += ",";
  list += std::to_string(square);
}

// Only non-empty parts count, so "1,,3" counts 2.
int TKGameJigsaw::getUnlockCnt() {
  int count = 0;
  for (const std::string& part : split(getUserData()->unlockstep, ",")) {
    if (!part.empty()) ++count;
  }
  return count;
}

// Numbers outside 1 to the row count give null, and each caller then returns 0 or "".
TKCanPlayData* TKGameJigsaw::square(int number) {
  CCArray* rows = getConfigDataList();
  if (number < 1 || number > static_cast<int>(rows->count())) return nullptr;
  return static_cast<TKCanPlayData*>(rows->objectAtIndex(number - 1));
}

int TKGameJigsaw::getCoinNum(int number) {
  TKCanPlayData* row = square(number);
  return row != nullptr ? atoi(row->c.c_str()) : 0;
}

int TKGameJigsaw::getPointNum(int number) {
  TKCanPlayData* row = square(number);
  return row != nullptr ? atoi(row->p.c_str()) : 0;
}

std::string TKGameJigsaw::getExp(int number) {
  TKCanPlayData* row = square(number);
  return row != nullptr ? row->exp : "";
}

// Triples with a weight of 0 or less are skipped, and values after the last full triple are
// ignored. For "a|1|3|b|2|1" the total is 4: r of 0 to 2 gives "a:1" and r of 3 gives "b:2".
std::string TKGameJigsaw::getReward(int number, bool first) {
  TKCanPlayData* row = square(number);
  if (row == nullptr) return "";
  const std::vector<std::string> values = split(first ? row->rp1 : row->rp2, "|");
  const size_t triples = values.size() / 3;
  long total = 0;
  for (size_t k = 0; k < triples; ++k) {
    const int weight = atoi(values[3 * k + 2].c_str());
    if (weight > 0) total += weight;
  }
  // No weight to draw by: no reward (the server draws the one paid anyway).
  if (total <= 0) return "";
  // Each triple wins with the chance of its weight: r falls into the
  // weights' ranges [0, w1), [w1, w1 + w2), ...
  long r = static_cast<long>(static_cast<unsigned long>(random()) % static_cast<unsigned long>(total));
  for (size_t k = 0; k < triples; ++k) {
    const int weight = atoi(values[3 * k + 2].c_str());
    if (weight <= 0) continue;
    if (r < weight) return values[3 * k] + ":" + values[3 * k + 1];
    r -= weight;
  }
  return "";
}

int TKGameJigsaw::getAnimalCharacter() { return getUserData()->a_character; }
int TKGameJigsaw::getAward() { return getUserData()->getaward; }
void TKGameJigsaw::setAward() { getUserData()->getaward = 1; }
std::string TKGameJigsaw::getXiYou() { return getUserData()->xiyou; }

// Only the local record changes. unlockstep "1" counts square 1 as unlocked, and int_a 1 makes
// isRest true.
void TKGameJigsaw::dataBaseRest() {
  TKJigsawUserData* user = getUserData();
  user->nowstep = 1;
  user->unlockstep = "1";
  user->getaward = 0;
  user->int_a = 1;
}

bool TKGameJigsaw::isRest() { return getUserData()->int_a > 0; }

// -- culture points --------------------------------------------------------------

std::string TKGameJigsaw::getTrainingCultureCnt() {
  return std::to_string(getUserData()->rewardnumber);
}

// An unknown square adds nothing; the current total is returned either way.
int TKGameJigsaw::addTrainingCulture(int number) {
  TKCanPlayData* row = square(number);
  if (row != nullptr) getUserData()->rewardnumber += atoi(row->t.c_str());
  return getUserData()->rewardnumber;
}

// The stored total may go below 0; only the returned value is clamped.
int TKGameJigsaw::subtractionTr(int points) {
  getUserData()->rewardnumber -= points;
  return getUserData()->rewardnumber < 0 ? 0 : getUserData()->rewardnumber;
}

// The points pass through their text form: 1250 gives 2, and a negative total gives 0.
int TKGameJigsaw::getDuiHuangSetpCnt() {
  const int exchanges = atoi(getTrainingCultureCnt().c_str()) / kCulturePerExchange;
  return exchanges < 0 ? 0 : exchanges;
}

}  // namespace TillKeep
