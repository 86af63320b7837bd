/*
 * Holds one language's interface texts by key, read from an XML file whose third-level elements
 * each carry a key attribute and a text attribute. Reading parses the bytes with tinyxml2,
 * substitutes {coin} and {points} from texts read so far, and stores each text after decoding
 * escapes and dropping mark-up. Lookups return the stored text or the key; getText and getTextEx
 * then fill numbered placeholders in one pass.
 */
#include "Ext/TKLocalization.h"

#include <tinyxml2.h>

#include <cstdarg>
#include <cstring>
#include <vector>

#include "Util/Conf/TKGlobalData.h"

USING_NS_CC;

namespace TillKeep {

namespace {
// Comma-separated; the constructor splits it into the set that setLanguage checks.
const char* const kSupportedLanguages = "en,zh_tw,zh_cn,de,it,ja,ko,nl,pl,pt,tr,ru,th,es,fr";
}  // namespace

TKLocalization::TKLocalization() : m_language("en") {
  std::string list = kSupportedLanguages;
  std::size_t start = 0;
  // For "en,de", the first pass stores "en" and sets start to 3. The second finds no comma, stores
  // "de" and sets start to 6, past the length 5, which ends the loop.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) {
      comma = list.size();
    }
    std::string code = list.substr(start, comma - start);
    m_supportedLanguages[code] = code;
    start = comma + 1;
  }
}

TKLocalization* TKLocalization::sharedLocalization() {
  static TKLocalization* s_instance = nullptr;
  if (!s_instance) {
    s_instance = new TKLocalization();
    std::string language = TKGlobalData::shared()->language;
    // An unsupported stored code is ignored by setLanguage, leaving "en".
    s_instance->setLanguage(language.empty() ? "en" : language);
  }
  return s_instance;
}

bool TKLocalization::isSupportedLanguage(const std::string& code) const {
  return m_supportedLanguages.count(code) != 0;
}

void TKLocalization::setLanguage(const std::string& code) {
  if (isSupportedLanguage(code)) {
    m_language = code;
  }
}

void TKLocalization::Read_localizationxml() { readLocalizationXML("text_" + m_language + ".xml"); }

void TKLocalization::readLocalizationXML(const std::string& file) {
  unsigned long size = 0;
  // The buffer is not NUL-terminated, so its size goes to the parser, and it is freed with
  // delete[] once parsed.
  unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(file.c_str(), "rb", &size);
  if (!bytes) {
    CCLog("TKLocalization: cannot read %s", file.c_str());
    return;
  }
  readLocalizationData(reinterpret_cast<const char*>(bytes), size, file);
  delete[] bytes;
}

void TKLocalization::readLocalizationData(const char* data, size_t size, const std::string& name) {
  // Whitespace is preserved so that spaces inside texts survive.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLError err = doc.Parse(data, size);
  if (err != tinyxml2::XML_SUCCESS) {
    CCLog("TKLocalization: %s is not a language file (%s)", name.c_str(), doc.ErrorStr());
    return;
  }

  const tinyxml2::XMLElement* entry = nullptr;
  // Only the children of the root's first child element are entries; any further containers are
  // ignored.
  if (const tinyxml2::XMLElement* root = doc.FirstChildElement()) {
    if (const tinyxml2::XMLElement* container = root->FirstChildElement()) {
      entry = container->FirstChildElement();
    }
  }
  // Runs once parsing succeeded, so a well-formed file without entries empties every text.
  m_texts.clear();
  for (; entry; entry = entry->NextSiblingElement()) {
    // Attributes are taken by position, whatever their names: the first is the key and the second
    // the text.
    const tinyxml2::XMLAttribute* keyAttr = entry->FirstAttribute();
    const tinyxml2::XMLAttribute* textAttr = keyAttr ? keyAttr->Next() : nullptr;
    if (!textAttr) {
      continue;  // an entry needs a key and a text
    }
    std::string key = keyAttr->Value();
    std::string text = textAttr->Value();
    // Only entries read earlier in this file count for "{coin}"/"{points}".
    doGeneralReplace(text);
    if (key.empty()) {
      continue;
    }
    // A later entry with the same key overwrites an earlier one.
    m_texts[key] = decode(text);
  }
}

const char* TKLocalization::getRawText(const char* key) {
  if (!key) {
    return "";
  }
  auto it = m_texts.find(key);
  if (it == m_texts.end()) {
    return key;
  }
  // Points into the stored string, valid until that entry is replaced or the texts are read again.
  return it->second.c_str();
}

namespace {
// Fills "{0}", "{1}", ... of `text` with the arguments in one pass, so an
// argument that holds a placeholder ("{1}" typed as a player name) stays as
// it is instead of being filled in turn. A placeholder without an argument
// (or with a null one) stays in the text.
std::string fillPlaceholders(const std::string& text, const std::vector<const char*>& args) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (text[i] == '{') {
      std::size_t j = i + 1;
      std::size_t index = 0;
      // At most nine digits are read, so the index cannot overflow.
      while (j < n && j - i <= 9 && text[j] >= '0' && text[j] <= '9') {
        index = index * 10 + static_cast<std::size_t>(text[j] - '0');
        ++j;
      }
      const std::size_t digits = j - i - 1;
      // Rejects leading zeros: "{01}" stays literal, while "{12}" with at least 13 arguments takes
      // index 12.
      const bool canonical = digits == 1 || (digits > 1 && text[i + 1] != '0');
      if (digits > 0 && canonical && j < n && text[j] == '}' && index < args.size() &&
          args[index]) {
        out += args[index];
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}
}  // namespace

std::string TKLocalization::getText(const char* key, ...) {
  std::string result = getRawText(key);
  // A null key returns "" without reading any argument.
  if (!key) {
    return result;
  }
  std::vector<const char*> args;
  va_list list;
  va_start(list, key);
  while (const char* arg = va_arg(list, const char*)) {
    args.push_back(arg);
  }
  va_end(list);
  return fillPlaceholders(result, args);
}

std::string TKLocalization::getTextEx(const char* key, const char* arg0) {
  return fillPlaceholders(getRawText(key), {arg0});
}

std::string TKLocalization::getTextEx(const char* key, const char* arg0, const char* arg1) {
  return fillPlaceholders(getRawText(key), {arg0, arg1});
}

void TKLocalization::doGeneralReplace(std::string& text) {
  // Copies: the texts may be replaced while this one is built.
  std::string coin = getRawText("coin");
  std::string points = getRawText("points");
  // 6 and 8 are the lengths of "{coin}" and "{points}".
  replaceStr(text, "{coin}", coin.c_str(), 6);
  replaceStr(text, "{points}", points.c_str(), 8);
}

void TKLocalization::replaceStr(std::string& text, const char* pattern, const char* value,
                                int patternLength) {
  if (!pattern || !value || patternLength <= 0) {
    return;
  }
  // strnlen caps the pattern at patternLength: "{coin}x" with length 6 searches for "{coin}".
  const std::size_t len = strnlen(pattern, static_cast<std::size_t>(patternLength));
  const std::string needle(pattern, len);
  if (needle.empty()) {
    return;
  }
  const std::size_t valueLen = std::strlen(value);
  std::size_t pos = text.find(needle);
  while (pos != std::string::npos) {
    text.replace(pos, needle.size(), value, valueLen);
    // For text "aa", pattern "a" and value "ab", the result is "abab" with no endless loop: each
    // search starts after the inserted value.
    pos = text.find(needle, pos + valueLen);
  }
}

std::string TKLocalization::decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 >= n) {
        break;  // a lone backslash at the end stands for nothing
      }
      const char next = text[++i];
      if (next == 'n') {
        out.push_back('\n');
      } else if (next != 'r') {
        out.push_back(next);
      }
    } else if (c == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string::npos) {
        break;  // unterminated mark-up runs to the end
      }
      // The loop's increment then steps past the ">", so "<b>Hi</b>" becomes "Hi".
      i = close;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace TillKeep
