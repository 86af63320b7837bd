#pragma once
// A text value object. Values read from property lists arrive as strings and
// are converted on use.

#include <cstdarg>
#include <string>

#include "cocoa/CCObject.h"

namespace engine2d {

class CCString : public CCObject {
 public:
  CCString();
  CCString(const char* str);
  CCString(const std::string& str);
  CCString(const CCString& str);
  ~CCString() override;

  /// Takes the other string's text.
  CCString& operator=(const CCString& other);

  /// Formats into the text; a result longer than kMaxStringLen - 1 bytes is
  /// cut. False (text unchanged) when the work buffer cannot be had.
  bool initWithFormatAndValist(const char* format, va_list ap)
      __attribute__((format(printf, 2, 0)));

  /// 0 when empty, else atoi.
  int intValue() const;
  unsigned int uintValue() const;
  /// 0 when empty, else atof.
  float floatValue() const;
  double doubleValue() const;
  /// False for "", "0" and "false" (exactly); true otherwise.
  bool boolValue() const;

  const char* getCString() const;
  unsigned int length() const;
  /// strcmp against `str`.
  int compare(const char* str) const;

  /// A new string with the text up to its first zero byte.
  CCObject* copyWithZone(CCZone* pZone) override;
  /// Equal texts; false for null and for other classes.
  bool isEqual(const CCObject* pObject) override;
  void acceptVisitor(CCDataVisitor& visitor) override;

  static CCString* create(const std::string& str);
  static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
  /// The bytes up to the first zero (or all `nLen` of them); null for null.
  static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
  // Reads a whole file; defined with the file utilities.
  static CCString* createWithContentsOfFile(const char* pszFileName);

  /// Size of the formatting buffer, terminator included.
  static constexpr int kMaxStringLen = 1024 * 100;

  std::string m_sString;
};

}  // namespace engine2d
