// CommUtil: the server's time, device clocks, calendar functions and the
// clock texts of countdowns.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Ext/TKLocalization.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Keeps the low 32 bits read as signed: 2^32 + 5 gives 5, and 2^31 gives -2^31.
int wrap32(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

std::tm localTm(int time) {
  std::time_t t = time;
  std::tm out{};
  // localtime_r fills a caller-owned struct, so calls do not share the static result of localtime.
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

int CommUtil::getCurrentTime() {
  // A device time of 1000 with a difference of 30 gives 970.
  return wrap32(static_cast<long long>(TKGlobalDefine::deviceTime()) -
                TKGlobalDefine::shared()->getDeltaTime());
}

int CommUtil::secondNow() { return getCurrentTime(); }

int CommUtil::getNowTime() {
  cc_timeval now{};
  CCTime::gettimeofdayEngine2d(&now, nullptr);
  // Seconds times 1000 plus whole milliseconds from the microseconds, then wrapped to 32 bits.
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
  // Day, month and year are all compared, so the same day of another month or year does not match.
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
  // Traces: 59 gives "00:59", 3661 gives "01:01:01", and 36000 gives "10:00:00" through
  // int2String. The hours field appears only from 3600 seconds on.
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
  // 90061 seconds is 1 day, so the text is "01:" + getClockTimeString(3661) = "01:01:01:01".
  std::string out = seconds < 864000 ? twoDigits(days) : int2String(days);
  return out + ":" + getClockTimeString(seconds - days * 86400);
}

std::string CommUtil::getClockTime_Day(int serverTime) {
  // The difference is taken in long long so the subtraction cannot overflow. Less than one day
  // either way shows hours: 7200 gives "2" and the hours word. Otherwise days are shown: 172800
  // gives "2" and the days word.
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
  // Three parts carry an hours field, and "00:00:00" for zero or negative seconds also splits into
  // three. From 25 hours on, the text becomes days and hours: 90000 seconds is 25 hours, which
  // gives 1 day and 1 hour.
  if (parts.size() == 3) {
    const int hours = std::atoi(parts[0].c_str());
    if (hours >= 25) {
      const int days = hours / 24;
      return int2String(days) + rawText("days") + int2String(hours - days * 24) + rawText("hours");
    }
    return parts[0] + rawText("hours") + parts[1] + rawText("minutes") + parts[2] +
           rawText("secondes");
  }
  // Two parts mean under one hour, read as minutes and seconds.
  if (parts.size() == 2) return parts[0] + rawText("minutes") + parts[1] + rawText("secondes");
  return "";
}

}  // namespace TillKeep
