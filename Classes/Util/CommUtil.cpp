#include "Util/CommUtil.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "Ext/TKLocalization.h"
#include "Util/Conf/TKGlobalDefine.h"

using namespace engine2d;

namespace TillKeep {

namespace {

int wrap32(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

std::tm localTm(int time) {
  std::time_t t = time;
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string twoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

std::string rawText(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

}  // namespace

void CommUtil::splitStr(std::string text, const char* separator, std::vector<std::string>& result) {
  if (text.empty() || separator == nullptr || *separator == '\0') return;
  const std::string sep(separator);
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type at = text.find(sep, start);
    if (at == std::string::npos) {
      result.push_back(text.substr(start));
      return;
    }
    result.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

void CommUtil::strToCCArray(std::string text, const char* separators, CCArray* result) {
  if (result == nullptr) return;
  const char* seps = separators != nullptr ? separators : "";
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type at = text.find_first_of(seps, start);
    if (at == std::string::npos || *seps == '\0') {
      result->addObject(CCString::create(text.substr(start)));
      return;
    }
    result->addObject(CCString::create(text.substr(start, at - start)));
    start = at + 1;
  }
}

void CommUtil::strToDic(std::string text, const char* pairSeparators, const char* kvSeparators,
                        CCDictionary* result) {
  if (result == nullptr) return;
  CCArray* pairs = CCArray::create();
  strToCCArray(text, pairSeparators, pairs);
  CCObject* object = nullptr;
  CCARRAY_FOREACH(pairs, object) {
    CCArray* parts = CCArray::create();
    strToCCArray(static_cast<CCString*>(object)->getCString(), kvSeparators, parts);
    if (parts->count() < 2) continue;
    result->setObject(parts->objectAtIndex(1),
                      static_cast<CCString*>(parts->objectAtIndex(0))->getCString());
  }
}

void CommUtil::splitStrByMultiSepsEx(const std::string& text, const std::string& separators,
                                     std::vector<std::string>& result) {
  std::string::size_type pos = text.find_first_not_of(separators);
  while (pos != std::string::npos) {
    std::string::size_type end = text.find_first_of(separators, pos);
    if (end == std::string::npos) {
      result.push_back(text.substr(pos));
      return;
    }
    result.push_back(text.substr(pos, end - pos));
    pos = text.find_first_not_of(separators, end);
  }
}

void CommUtil::splitStrByMultiSeps(const std::string& text, const std::string& separators,
                                   CCArray* result) {
  if (result == nullptr) return;
  std::string::size_type pos = text.find_first_not_of(separators);
  while (pos != std::string::npos) {
    std::string::size_type end = text.find_first_of(separators, pos);
    std::string::size_type len = end == std::string::npos ? std::string::npos : end - pos;
    result->addObject(CCString::create(text.substr(pos, len)));
    if (end == std::string::npos) return;
    pos = text.find_first_not_of(separators, end);
  }
}

std::string CommUtil::int2String(int value) { return std::to_string(value); }

std::string CommUtil::float2String(float value) {
  std::ostringstream out;
  out << static_cast<double>(value);
  return out.str();
}

CCString* CommUtil::int2CCString(int value) { return CCString::create(int2String(value)); }

std::string CommUtil::getMd5Digest(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xf]);
  }
  return out;
}

std::string CommUtil::getLevelStr(int level) {
  if (level >= -9 && level <= 9) return "0-10";
  const int tens = level / 10;
  return int2String(tens) + "1-" + int2String(tens + 1) + "0";
}

void CommUtil::convertArr1Arr(CCArray* source, int rowSize, CCArray* result) {
  convertArr2Arr(source, rowSize, result, false);
}

void CommUtil::convertArr2Arr(CCArray* source, int rowSize, CCArray* result, bool skipEmpty) {
  if (source == nullptr || result == nullptr || rowSize < 1) return;
  const unsigned int count = source->count();
  for (unsigned int start = 0; start < count; start += static_cast<unsigned int>(rowSize)) {
    CCArray* row = CCArray::create();
    for (unsigned int i = start; i < count && i < start + static_cast<unsigned int>(rowSize); ++i) {
      CCObject* item = source->objectAtIndex(i);
      if (skipEmpty) {
        CCDictionary* dict = dynamic_cast<CCDictionary*>(item);
        CCDictElement* first = nullptr;
        CCDICT_FOREACH(dict, first) { break; }
        CCString* value = first != nullptr ? dynamic_cast<CCString*>(first->getObject()) : nullptr;
        if (value != nullptr && value->intValue() == 0) continue;
      }
      row->addObject(item);
    }
    if (row->count() > 0) result->addObject(row);
  }
}

void CommUtil::convertDict1Arr(CCDictionary* source, int rowSize, CCArray* result) {
  if (source == nullptr) return;
  CCArray* items = CCArray::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(source, element) {
    CCDictionary* one = CCDictionary::create();
    one->setObject(element->getObject(), element->getStrKey());
    items->addObject(one);
  }
  convertArr1Arr(items, rowSize, result);
}

int CommUtil::getCurrentTime() {
  return wrap32(static_cast<long long>(TKGlobalDefine::deviceTime()) -
                TKGlobalDefine::shared()->getDeltaTime());
}

int CommUtil::secondNow() { return getCurrentTime(); }

int CommUtil::getNowTime() {
  cc_timeval now{};
  CCTime::gettimeofdayEngine2d(&now, nullptr);
  return wrap32(static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000);
}

int CommUtil::millisecondNow() { return getNowTime(); }

int CommUtil::microsecondNow() {
  cc_timeval now{};
  CCTime::gettimeofdayEngine2d(&now, nullptr);
  return wrap32(static_cast<long long>(now.tv_sec) * 1000000 + now.tv_usec);
}

bool CommUtil::isInSameDay(int time) {
  std::tm today = localTm(TKGlobalDefine::deviceTime());
  std::tm other = localTm(time);
  return today.tm_mday == other.tm_mday && today.tm_mon == other.tm_mon &&
         today.tm_year == other.tm_year;
}

int CommUtil::getHours(int time) { return localTm(time).tm_hour; }

std::string CommUtil::getTime(int time) {
  std::tm t = localTm(time);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d-%d-%d  %d:%d:%d   ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

std::string CommUtil::getDate(int time) {
  std::time_t t = wrap32(static_cast<long long>(time) - TKGlobalDefine::shared()->getDeltaTime());
  std::tm utc{};
  gmtime_r(&t, &utc);
  return int2String(utc.tm_year + 1900) + twoDigits(utc.tm_mon + 1) + twoDigits(utc.tm_mday);
}

std::string CommUtil::getClockTimeString(int seconds) {
  if (seconds <= 0) return "00:00:00";
  std::string out;
  if (seconds >= 3600) {
    const int hours = seconds / 3600;
    out += seconds < 36000 ? twoDigits(hours) : int2String(hours);
    out += ":";
  }
  const int rest = seconds % 3600;
  out += rest < 60 ? "00:" : twoDigits(rest / 60) + ":";
  const int secs = seconds % 60;
  out += secs == 0 ? "00" : twoDigits(secs);
  return out;
}

std::string CommUtil::getClockTime(int seconds) {
  if (seconds < 86400) return getClockTimeString(seconds);
  const int days = seconds / 86400;
  std::string out = seconds < 864000 ? twoDigits(days) : int2String(days);
  return out + ":" + getClockTimeString(seconds - days * 86400);
}

std::string CommUtil::getClockTime_Day(int serverTime) {
  const long long left = static_cast<long long>(serverTime) - getCurrentTime();
  std::string amount;
  if (left > -86400 && left < 86400) {
    amount = int2String(static_cast<int>((left % 86400) / 3600)) + rawText("hours");
  } else {
    amount = int2String(static_cast<int>(left / 86400)) + rawText("days");
  }
  return rawText("SpecialLbTime") + amount;
}

std::string CommUtil::getClockTimeString2(int seconds) {
  std::vector<std::string> parts;
  splitStr(getClockTimeString(seconds), ":", parts);
  if (parts.size() == 3) {
    const int hours = std::atoi(parts[0].c_str());
    if (hours >= 25) {
      const int days = hours / 24;
      return int2String(days) + rawText("days") + int2String(hours - days * 24) + rawText("hours");
    }
    return parts[0] + rawText("hours") + parts[1] + rawText("minutes") + parts[2] +
           rawText("secondes");
  }
  if (parts.size() == 2) return parts[0] + rawText("minutes") + parts[1] + rawText("secondes");
  return "";
}

}  // namespace TillKeep
