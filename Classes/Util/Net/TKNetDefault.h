#pragma once
// The session values every request carries ("gameuid", "uid", "authcode", and
// the "local" and "ChannelId" copies the login flow keeps). Memory only: they
// are gone when the process ends.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKNetDefault {
 public:
  static TKNetDefault* shared();

  /// Stores `value` under `key` as a text, replacing what was there.
  static void setStringValueForKey(const std::string& key, const std::string& value);
  /// Stores `value` under `key` as an integer, replacing what was there.
  static void setIntValueForKey(const std::string& key, int value);
  /// The text under `key`; "" when missing or not a text.
  static std::string getStringValueForKey(const std::string& key);
  /// The integer under `key`; 0 when missing or not an integer.
  static int getIntValueForKey(const std::string& key);

  /// Forgets every value (tests and a fresh start).
  static void clear();

 private:
  TKNetDefault();
  ~TKNetDefault();
  TKNetDefault(const TKNetDefault&) = delete;
  TKNetDefault& operator=(const TKNetDefault&) = delete;

  engine2d::CCDictionary* m_values;
};

}  // namespace TillKeep
