#pragma once
// The persisted, typed key/value store of user settings. Values live in
// memory; flush() writes them to "UserDefault.xml" in the writable directory
// (atomically). The file is read when the store is first used; an unreadable
// or damaged file gives an empty store (every getter returns its default) and
// the next flush writes a good file. Main thread only.

#include <map>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCUserDefault {
 public:
  ~CCUserDefault();

  /// The stored value, or the default (false, 0, 0.0, "") when the key is
  /// absent. A null key counts as absent.
  bool getBoolForKey(const char* pKey);
  bool getBoolForKey(const char* pKey, bool defaultValue);
  int getIntegerForKey(const char* pKey);
  int getIntegerForKey(const char* pKey, int defaultValue);
  float getFloatForKey(const char* pKey);
  float getFloatForKey(const char* pKey, float defaultValue);
  double getDoubleForKey(const char* pKey);
  double getDoubleForKey(const char* pKey, double defaultValue);
  std::string getStringForKey(const char* pKey);
  std::string getStringForKey(const char* pKey, const std::string& defaultValue);

  /// Stores a value in memory; it is persistent after the next flush. A null
  /// key is ignored.
  void setBoolForKey(const char* pKey, bool value);
  void setIntegerForKey(const char* pKey, int value);
  void setFloatForKey(const char* pKey, float value);
  void setDoubleForKey(const char* pKey, double value);
  void setStringForKey(const char* pKey, const std::string& value);

  /// Writes every value to the settings file, replacing it in one step.
  void flush();

  /// The store, read from its file on first use.
  static CCUserDefault* sharedUserDefault();
  /// Drops the store; values set since the last flush are flushed first.
  static void purgeSharedUserDefault();
  /// writable directory + "UserDefault.xml".
  static const std::string& getXMLFilePath();
  static bool isXMLFileExist();

  /// Reads the entries of a settings file's text into `values` (key ->
  /// text). False, leaving `values` as it was, when the bytes are not a
  /// settings document. The store reads its file with this.
  static bool readSettingsXml(const char* data, size_t size,
                              std::map<std::string, std::string>* values);

 private:
  explicit CCUserDefault(const std::string& path);
  CCUserDefault(const CCUserDefault&) = delete;
  CCUserDefault& operator=(const CCUserDefault&) = delete;

  void load();
  const std::string* find(const char* pKey) const;
  void store(const char* pKey, const std::string& text);

  std::string m_filePath;
  std::map<std::string, std::string> m_values;
  bool m_dirty;

  static CCUserDefault* s_sharedUserDefault;
};

NS_CC_END
