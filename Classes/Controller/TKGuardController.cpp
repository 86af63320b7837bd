/*
 * Keeps the guard state of the own farm and of the visited friend's farm, read from server
 * records, and sells packages of guard time. parseUserGuardData fills the package list and the
 * server's end time, and package splits a package's "cost:hours" text. purchase adds a pending
 * entry whose hours showPending stacks on the server's end, so the guard shows at once. The
 * command's undo hooks then either take the purchase back on refusal or, on a reply, let
 * onPurchaseAnswer settle the price, drop the pending entry and adopt the server's end. Numbers
 * are read through wholeNumber, which stops at ten digits so the reading cannot overflow.
 */
#include "Controller/TKGuardController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"

using namespace engine2d;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// Seconds per day and per hour, used by the time texts and by showPending.
constexpr int kDay = 86400;
constexpr int kHour = 3600;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// A missing localization key gives an empty text, not a null pointer.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

// A whole decimal number, at most ten digits; false for anything else.
bool wholeNumber(const std::string& s, long long* out) {
  // One leading minus is allowed. Empty text, a lone "-", more than ten digits or any other
  // character give false. With at most ten digits n stays below 10^10, so the loop cannot overflow
  // long long; "-42" gives -42.
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (first == s.size() || s.size() - first > 10) return false;
  long long n = 0;
  for (size_t i = first; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
  }
  *out = first == 1 ? -n : n;
  return true;
}

// The same of a record's value (a text or a number).
bool wholeNumber(CCObject* value, long long* out) {
  // A CCInteger is taken as it is and a CCString must pass the text check; any other object, or
  // null, gives false.
  if (auto* number = dynamic_cast<CCInteger*>(value)) {
    *out = number->getValue();
    return true;
  }
  auto* string = dynamic_cast<CCString*>(value);
  return string != nullptr && wholeNumber(std::string(string->getCString()), out);
}

// The record's "int_a" as an end time; 0 when missing or not a time.
int endTimeOf(CCDictionary* record) {
  long long end = 0;
  if (!wholeNumber(record->objectForKey("int_a"), &end)) return 0;
  // Clamped to 0..INT_MAX, so a negative time reads as 0 and a huge one stays positive.
  return static_cast<int>(std::clamp<long long>(end, 0, 0x7fffffff));
}

bool enables(CCDictionary* record) {
  // Only the text "1" turns the feature on; a numeric value or any other text does not.
  auto* enable = dynamic_cast<CCString*>(record->objectForKey("antiStealEnable"));
  return enable != nullptr && std::string(enable->getCString()) == "1";
}

int intOf(CCDictionary* data, const char* key, int fallback) {
  long long n = 0;
  if (data == nullptr || !wholeNumber(data->objectForKey(key), &n)) return fallback;
  // The fallback is returned for a null dictionary, a missing key or a value that is not a number;
  // other values are clamped to plus or minus INT_MAX.
  return static_cast<int>(std::clamp<long long>(n, -0x7fffffff, 0x7fffffff));
}

}  // namespace

TKGuardController* TKGuardController::shared() {
  // Created on the first call and never destroyed.
  static TKGuardController* s_instance = new TKGuardController();
  return s_instance;
}

TKGuardController::TKGuardController() {
  m_guardOptions = CCArray::create();
  // Retained so the array survives past creation; the destructor releases it.
  m_guardOptions->retain();
}

TKGuardController::~TKGuardController() { CC_SAFE_RELEASE(m_guardOptions); }

void TKGuardController::reset() {
  m_openGuard = false;
  m_guardEndTime = 0;
  m_serverEndTime = 0;
  m_pending.clear();
  m_friendGuardEndTime = 0;
  // m_lastPurchase is kept, so purchase ids stay unique across resets.
  m_guardOptions->removeAllObjects();
}

void TKGuardController::parseUserGuardData(CCDictionary* data) {
  if (data == nullptr) return;
  // The package list is replaced only when the record carries a config; otherwise the previous
  // list stays.
  if (auto* config = dynamic_cast<CCDictionary*>(data->objectForKey("antiStealConfig"))) {
    m_guardOptions->removeAllObjects();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(config, element) {
      if (auto* option = dynamic_cast<CCDictionary*>(element->getObject())) {
        m_guardOptions->addObject(option);
      }
    }
  }
  // The server's record holds every purchase it has taken.
  m_serverEndTime = endTimeOf(data);
  // Dropping the pending list means answers still in flight find no entry in forgetPurchase, but
  // they can still set the server's end.
  m_pending.clear();
  showPending();
  // A record can only switch the feature on; nothing here switches it off.
  if (enables(data)) m_openGuard = true;
}

void TKGuardController::parseFriendGuardData(CCDictionary* data) {
  if (data == nullptr) return;
  m_friendGuardEndTime = endTimeOf(data);
  if (enables(data)) m_openGuard = true;
}

int TKGuardController::getPackageCount() { return static_cast<int>(m_guardOptions->count()); }

bool TKGuardController::package(int index, int* cost, int* hours) {
  if (index < 0 || index >= getPackageCount()) return false;
  auto* option = dynamic_cast<CCDictionary*>(m_guardOptions->objectAtIndex(index));
  auto* time = option != nullptr ? dynamic_cast<CCString*>(option->objectForKey("time")) : nullptr;
  if (time == nullptr) return false;
  const std::string s = time->getCString();
  // Example: "30:24" gives cost 30 and 24 hours; a text without a colon is no package.
  const size_t colon = s.find(':');
  if (colon == std::string::npos) return false;
  long long c = 0;
  long long h = 0;
  // A package lasts at most ten years; a cost or length beyond that (or
  // below zero) is no package.
  if (!wholeNumber(s.substr(0, colon), &c) || !wholeNumber(s.substr(colon + 1), &h) || c < 0 ||
      h < 0 || c > 0x7fffffff || h > 24 * 3650) {
    return false;
  }
  *cost = static_cast<int>(c);
  *hours = static_cast<int>(h);
  return true;
}

int TKGuardController::getCostPointsByTag(int index) {
  int cost = 0;
  int hours = 0;
  return package(index, &cost, &hours) ? cost : -1;
}

int TKGuardController::getHoursByTag(int index) {
  int cost = 0;
  int hours = 0;
  return package(index, &cost, &hours) ? hours : -1;
}

void TKGuardController::showPending() {
  long long end = m_serverEndTime;
  // Each pending purchase starts at the later of now and the end reached so far, so bought time
  // stacks. With the server's end already past and pending purchases of 2 and then 1 hours, the
  // end becomes now+7200 and then now+10800. The result is capped at INT_MAX.
  for (const Pending& p : m_pending) {
    end = std::min<long long>(
        std::max<long long>(CommUtil::getCurrentTime(), end) + 1LL * p.hours * kHour, 0x7fffffff);
  }
  m_guardEndTime = static_cast<int>(end);
}

void TKGuardController::forgetPurchase(int id) {
  for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
    if (it->id == id) {
      m_pending.erase(it);
      return;
    }
  }
}

bool TKGuardController::purchase(int index) {
  int cost = 0;
  int hours = 0;
  if (!package(index, &cost, &hours)) return false;
  // Ids start at 1 and only grow, so a reply or a refusal removes its own pending entry even when
  // several purchases are in flight.
  const int id = ++m_lastPurchase;
  m_pending.push_back({id, hours});
  showPending();
  // The cash change is applied before sending. The refusal handler applies -cost to reverse it.
  if (cost > 0 && player() != nullptr) player()->updateCashAndCoin(cost, 0);
  if (TKNetCommand* command = TKNetCommand::create()) {
    command->setCommand("other/ActivityBase");
    command->add("activitykey", "AntiStealActivity");
    command->add("action", "buyAntiStealTime");
    CCDictionary* params = CCDictionary::create();
    params->setObject(CCString::create(std::to_string(cost)), "buyshift");
    command->add("activityParams", params);
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->onRefused = [this, cost, id](TKNetResult*) {
      if (cost > 0 && player() != nullptr) player()->updateCashAndCoin(-cost, 0);
      forgetPurchase(id);
      showPending();
    };
    undo->onReply = [this, cost, id](TKNetResult* result) {
      onPurchaseAnswer(result != nullptr ? result->getResultData() : nullptr, cost, id);
    };
    undo->attachTo(command);
    command->doSend();
  }
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("updateGuardTime");
  return true;
}

void TKGuardController::onPurchaseAnswer(CCDictionary* data, int offered, int id) {
  // Example: offered 30 and answered "cost" 25 gives updateCashAndCoin(-5, 0), so the net change
  // equals the charged price. A missing cost keeps the offer, and a negative one counts as 0.
  const int charged = std::max(0, intOf(data, "cost", offered));
  if (charged != offered && player() != nullptr) player()->updateCashAndCoin(charged - offered, 0);
  forgetPurchase(id);
  // The -1 fallback marks a missing end, and then the last known server end is kept.
  const int end = intOf(data, "int_a", -1);
  if (end >= 0) m_serverEndTime = end;
  showPending();
}

// The check is strict, so at exactly endTime the guard is over.
bool TKGuardController::isGuardState(int endTime) { return CommUtil::getCurrentTime() < endTime; }

bool TKGuardController::isFriendGuardingState() {
  return m_openGuard && isGuardState(m_friendGuardEndTime);
}

std::string TKGuardController::getLeftTime(int endTime) {
  // A time already past counts as zero seconds left.
  const long long s = std::max<long long>(0, 1LL * endTime - CommUtil::getCurrentTime());
  std::string out;
  const long long days = s / kDay;
  // Example: 90061 seconds gives 1 day and 1 hour. Minutes appear only below a day, so 3661
  // seconds gives 1 hour 1 minute, and 59 seconds gives 0 minutes.
  if (days > 0) out += std::to_string(days) + text("days");
  const long long rest = s - days * kDay;
  const long long hours = rest / kHour;
  if (hours > 0) out += std::to_string(hours) + text("hours");
  if (days == 0) out += std::to_string((rest - hours * kHour) / 60) + text("minutes");
  return out;
}

std::string TKGuardController::getRemianTimeToSecond(int endTime) {
  const long long left = 1LL * endTime - CommUtil::getCurrentTime();
  // Exactly zero seconds left still gives "00:00".
  if (left < 0) return "";
  char clock[32];
  // Example: 3725 seconds gives "1:02:05" and 125 seconds gives "02:05".
  if (left >= kHour) {
    std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", left / kHour, left % kHour / 60,
                  left % 60);
  } else {
    std::snprintf(clock, sizeof clock, "%02lld:%02lld", left / 60, left % 60);
  }
  return clock;
}

}  // namespace TillKeep
