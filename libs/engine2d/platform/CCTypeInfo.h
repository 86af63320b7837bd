#pragma once
// A class identity shared by classes that need one without run-time type
// information at the call site.

#include <cctype>
#include <cstdint>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// An interface whose one operation returns a number identifying the class.
class TypeInfo {
 public:
  virtual ~TypeInfo() = default;
  virtual long getClassTypeInfo() = 0;
};

/// The class id of a type name: h starts at 0 and, for each character c in
/// order, becomes (h * 16777619) XOR toupper(c), in unsigned 32-bit arithmetic.
inline long getHashCodeByString(const char* key) {
  uint32_t h = 0;
  for (const char* p = key; p != nullptr && *p != '\0'; ++p) {
    h = (h * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return static_cast<long>(h);
}

NS_CC_END
