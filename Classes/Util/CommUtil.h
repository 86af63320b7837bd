#pragma once
// Text splitting and conversion, grouping of arrays into list rows, MD5
// digests, the server's current time, device clocks, calendar functions and
// the clock texts of every countdown; touch tests, greying and highlighting,
// attention animations and scrolling the farm to a cell.

#include <string>
#include <vector>

#include "engine2d.h"
#include "extensions.h"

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

  /// The number a text starts with, read as atoi reads it (leading blanks,
  /// a sign, decimal digits; 0 when there are none), but clamped to the int
  /// range where atoi is undefined. A null text reads 0.
  static int toInt(const char* text);
  static int toInt(const std::string& text) { return toInt(text.c_str()); }
  /// A wide sum, difference or count brought back into the int range.
  static int clampToInt(long long value) {
    return value > 2147483647LL    ? 2147483647
           : value < -2147483648LL ? (-2147483647 - 1)
                                   : static_cast<int>(value);
  }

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

  // Nodes and touches. Children are walked in child order.

  /// Whether the touch, in the node's parent's space, lies in the node's
  /// bounding box; false for a null node, parent or touch.
  static bool isTouchInside(engine2d::CCNode* node, engine2d::CCTouch* touch);
  /// Whether a width x height square centred on the touch (corner at the
  /// integer half left and below) meets the node's bounding box.
  static bool isRectTouchInside(engine2d::CCNode* node, engine2d::CCTouch* touch, int width,
                                int height);
  /// A node of two or more children is hit where one of them is (the node's
  /// own box is not tested); any other node by its own box.
  static bool isTouchInsideRecursive(engine2d::CCNode* node, engine2d::CCTouch* touch);
  /// A new sprite of the image (from its sheet, else the file), greyed out
  /// when `grey` is set.
  static engine2d::CCSprite* imageToSprite(const char* image, bool grey);
  /// The normal textured program (unless the node has it already).
  static void enableSprite(engine2d::CCNodeRGBA* node);
  /// The greyed-out program "TKShaderDisableNodeRGBA".
  static void disableSprite(engine2d::CCNodeRGBA* node);
  /// The brightened program "TKShaderHighlightedNodeRGBA".
  static void highlightedSprite(engine2d::CCNodeRGBA* node);
  /// disableSprite / enableSprite on every direct child that has a colour.
  static void disableSprites(engine2d::CCNode* node);
  static void enableSprites(engine2d::CCNode* node);
  /// An endless pulse (scale by `factor` over `duration` and back) and, for
  /// a node with a colour, an endless grey blink.
  static void twinkSprite(engine2d::CCNode* node, float duration, float factor);
  /// A scale pulse from `start` by `factor` over `duration` and back, once
  /// or endlessly; the node's other actions are stopped.
  static void playScaleBtnAni(engine2d::CCNode* node, bool repeat, float start, float factor,
                              float duration);
  /// Adds a bouncing "DownArrow.png" with `tag` at `position`.
  static void addArrow(int tag, engine2d::CCPoint position, engine2d::CCNode* parent);
  static void removeArrow(int tag, engine2d::CCNode* parent);
  /// Stops the actions of the node (while it runs) and of all its
  /// descendants.
  static void recStopAction(engine2d::CCNode* node);
  /// For every event of a held button: shows its tip layer at the button's x
  /// on touch down and drag enter, hides it on drag exit and touch up inside.
  static void addTip(engine2d::extension::CCControlButton* button, engine2d::CCLayer* tip,
                     unsigned int controlEvent);
  /// Scrolls the farm smoothly so that the grid cell comes to the screen
  /// centre.
  static void isoScrollToPos(int gridX, int gridY, float duration);

 private:
  CommUtil() = delete;
};

}  // namespace TillKeep
