#pragma once
// Text splitting and conversion, grouping of arrays into list rows, MD5
// digests, the server's current time, device clocks, calendar functions and
// the clock texts of every countdown.

#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class CommUtil {
 public:
  // Text splitting and conversion. "Append" functions never clear the result.

  /// Appends the pieces of `text` between occurrences of the whole
  /// `separator` (at least one character), empty pieces included; an empty
  /// text appends nothing.
  static void splitStr(std::string text, const char* separator, std::vector<std::string>& result);
  /// Appends one CCString per piece; every character of `separators` ends a
  /// piece. The rest is always appended, so an empty text gives one empty
  /// piece.
  static void strToCCArray(std::string text, const char* separators, engine2d::CCArray* result);
  /// Sets key -> value for every "key<kv>value" piece of `text` split on
  /// `pairSeparators`; pieces without a key/value separator are skipped.
  static void strToDic(std::string text, const char* pairSeparators, const char* kvSeparators,
                       engine2d::CCDictionary* result);
  /// Appends the maximal runs of characters not in `separators` as CCStrings.
  static void splitStrByMultiSeps(const std::string& text, const std::string& separators,
                                  engine2d::CCArray* result);
  /// The same, into a vector of strings.
  static void splitStrByMultiSepsEx(const std::string& text, const std::string& separators,
                                    std::vector<std::string>& result);

  static std::string int2String(int value);
  /// As a default-formatted output stream writes the value (6 significant
  /// digits, no trailing zeros): 1.5, 0.25, 1e+06.
  static std::string float2String(float value);
  /// Autoreleased CCString of int2String.
  static engine2d::CCString* int2CCString(int value);
  /// RFC 1321 digest of the text's bytes as 32 lower-case hex digits.
  static std::string getMd5Digest(const std::string& text);
  /// The level band of statistics: 0-10, 11-20, ..., 101-110.
  static std::string getLevelStr(int level);

  // Grouping into rows of `rowSize` (1 or more) items; each row is a new
  // autoreleased CCArray appended to `result`.

  static void convertArr1Arr(engine2d::CCArray* source, int rowSize, engine2d::CCArray* result);
  /// With `skipEmpty`, an item that is a dictionary whose first value reads
  /// as 0 is left out; rows left empty are not appended.
  static void convertArr2Arr(engine2d::CCArray* source, int rowSize, engine2d::CCArray* result,
                             bool skipEmpty);
  /// Every entry becomes a one-entry dictionary, grouped into rows; a null
  /// dictionary gives nothing.
  static void convertDict1Arr(engine2d::CCDictionary* source, int rowSize,
                              engine2d::CCArray* result);

  // Time. Times are 32-bit second counts since the epoch.

  /// The server's time now: the device time minus the server time difference.
  static int getCurrentTime();
  static int secondNow();
  /// Device clock in milliseconds, 32-bit and wrapping: only differences of
  /// two readings (in 32-bit arithmetic) mean anything.
  static int getNowTime();
  static int millisecondNow();
  /// Device clock in microseconds, 32-bit and wrapping.
  static int microsecondNow();
  /// Whether the local date of `time` is the device's local date today.
  static bool isInSameDay(int time);
  /// Local hour 0-23 of `time`.
  static int getHours(int time);
  /// "2014-3-5  8:7:9   " in local time.
  static std::string getTime(int time);
  /// "20140305": the UTC date of `time` minus the server time difference.
  static std::string getDate(int time);
  /// "00:00:00", "00:59", "01:01:01", "100:00:00" ...
  static std::string getClockTimeString(int seconds);
  /// As getClockTimeString with a day field from one day on: "01:01:01:01".
  static std::string getClockTime(int seconds);
  /// The localised "time left" text of a server time, in hours under one day
  /// and in days otherwise.
  static std::string getClockTime_Day(int serverTime);
  /// The clock text spelled with the localised unit words.
  static std::string getClockTimeString2(int seconds);

  /// A button's pulse: scale set to `defaultScale`, then scaled by `factor`
  /// over `seconds` and back (forever when `forever`). Replaces the node's
  /// running actions.
  static void playScaleBtnAni(engine2d::CCNode* node, bool forever, float defaultScale,
                              float factor, float seconds);

 private:
  CommUtil() = delete;
};

}  // namespace TillKeep
