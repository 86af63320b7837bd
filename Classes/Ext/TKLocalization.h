#pragma once
// The texts of the user interface in one language at a time, read from
// "text_<code>.xml" and looked up by key:
//
//   TKLocalization* loc = TKLocalization::sharedLocalization();
//   loc->getRawText("ok");                              // "OK"
//   loc->getText("greeting", "Ann", "3", nullptr);      // "{0}" -> Ann, "{1}" -> 3
//   loc->getTextEx("level_open", "12");                 // "{0}" -> 12
//
// A key without a text gives the key itself. "{coin}" and "{points}" in a
// file's texts become the texts of the keys "coin" and "points" as the file
// is read. Main thread only.

#include <cstddef>
#include <map>
#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKLocalization : public engine2d::CCObject {
 public:
  /// The one instance. The first call takes the language of the global data
  /// record ("en" when that is empty); it reads no file.
  static TKLocalization* sharedLocalization();

  /// Makes `code` current when it is one of the supported codes; otherwise
  /// nothing changes. Does not reload the texts.
  void setLanguage(const std::string& code);
  std::string getLanguge() const { return m_language; }

  /// Reads the file of the current language ("text_<code>.xml").
  void Read_localizationxml();
  /// Replaces the texts with the entries of `file`. An unreadable or
  /// malformed file keeps the texts there were.
  void readLocalizationXML(const std::string& file);
  /// The same for the bytes of a language file; `name` names it in the log.
  void readLocalizationData(const char* data, size_t size, const std::string& name);

  /// The text of `key`; the key itself when there is none; "" for null.
  const char* getRawText(const char* key);
  /// The text of `key` with "{0}" replaced by the first argument, "{1}" by
  /// the second, ...; the arguments end at the first null pointer. Every
  /// occurrence is filled; the arguments' own text is never filled again.
  std::string getText(const char* key, ...) __attribute__((sentinel));
  std::string getTextEx(const char* key, const char* arg0);
  std::string getTextEx(const char* key, const char* arg0, const char* arg1);

  /// Replaces "{coin}" and "{points}" by the texts of "coin" and "points".
  void doGeneralReplace(std::string& text);
  /// Replaces every occurrence of `pattern` (its first `patternLength`
  /// characters) in `text` by `value`. The search resumes after each
  /// inserted value, so a value holding the pattern is not replaced again.
  /// Nothing when the pattern or the value is null.
  static void replaceStr(std::string& text, const char* pattern, const char* value,
                         int patternLength);
  /// Resolves backslash escapes ("\n" is a line feed, "\r" vanishes, any
  /// other escaped character stands for itself) and drops mark-up from "<"
  /// through the next ">".
  static std::string decode(const std::string& text);

 private:
  TKLocalization();
  bool isSupportedLanguage(const std::string& code) const;

  std::string m_language;
  std::map<std::string, std::string> m_texts;
  std::map<std::string, std::string> m_supportedLanguages;
};

}  // namespace TillKeep
