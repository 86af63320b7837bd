/*
 * Keeps user settings as a map from key to text in memory, read once from an XML file in the
 * writable directory when the shared store is first requested. Typed getters parse the stored text
 * and return their default for a missing key. Typed setters format their value as text and mark
 * the store dirty only when the text changes. flush rebuilds the whole document from the map and
 * writes it in one atomic call. purgeSharedUserDefault flushes a dirty store before deleting it,
 * so the next sharedUserDefault reads the file again.
 */
#include "support/user_default/CCUserDefault.h"

#include <cstdio>
#include <cstdlib>

#include "platform/CCCommon.h"
#include "platform/CCFileIO.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// File layout:
//   <userDefaultRoot>
//     <entry key="music">0.5</entry>
//   </userDefaultRoot>
// Keys live in an attribute so that any text, not only valid element names,
// can be a key.
const char kRootElement[] = "userDefaultRoot";
const char kEntryElement[] = "entry";
const char kKeyAttribute[] = "key";
const char kFileName[] = "UserDefault.xml";

// "%.9g" keeps enough digits for a float, and "%.17g" enough for a double, to read back the same
// value; 0.1f, for example, becomes "0.100000001". 64 bytes hold any such result.
std::string formatNumber(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), format, value);
  return buf;
}

}  // namespace

CCUserDefault* CCUserDefault::s_sharedUserDefault = nullptr;

CCUserDefault::CCUserDefault(const std::string& path) : m_filePath(path), m_dirty(false) {}

CCUserDefault::~CCUserDefault() = default;

CCUserDefault* CCUserDefault::sharedUserDefault() {
  if (s_sharedUserDefault == nullptr) {
    s_sharedUserDefault =
        new CCUserDefault(CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName);
    // load runs only here, once per instance, while the map is still empty.
    s_sharedUserDefault->load();
  }
  return s_sharedUserDefault;
}

void CCUserDefault::purgeSharedUserDefault() {
  // A store with no unsaved change is not rewritten.
  if (s_sharedUserDefault != nullptr && s_sharedUserDefault->m_dirty) {
    s_sharedUserDefault->flush();
  }
  delete s_sharedUserDefault;
  // The next sharedUserDefault call makes a fresh store and reads the file again.
  s_sharedUserDefault = nullptr;
}

const std::string& CCUserDefault::getXMLFilePath() { return sharedUserDefault()->m_filePath; }

// Goes through getXMLFilePath, so it creates and loads the shared store if there is none yet.
bool CCUserDefault::isXMLFileExist() {
  FILE* fp = std::fopen(getXMLFilePath().c_str(), "r");
  if (fp == nullptr) return false;
  std::fclose(fp);
  return true;
}

void CCUserDefault::load() {
  std::string content;
  // A missing, unreadable or empty file leaves the map empty, so every getter returns its default.
  if (!fileio::readWholeFile(m_filePath, content) || content.empty()) {
    return;  // no settings yet
  }
  // On a parse failure the map stays empty; the file is replaced only at the next flush.
  if (!readSettingsXml(content.data(), content.size(), &m_values)) {
    CCLog("CCUserDefault: %s is not a settings file; starting with defaults", m_filePath.c_str());
  }
}

bool CCUserDefault::readSettingsXml(const char* data, size_t size,
                                    std::map<std::string, std::string>* values) {
  if (data == nullptr || values == nullptr) {
    return false;
  }
  // Whitespace in the text is preserved, so the parser does not trim leading or trailing spaces
  // from values.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const tinyxml2::XMLElement* root = nullptr;
  if (fileio::parseXml(doc, data, size)) {
    root = doc.RootElement();
  }
  // A parse failure, or a root of another name, rejects the whole file before `values` is touched.
  if (root == nullptr || std::string(root->Value()) != kRootElement) {
    return false;
  }
  // Only entry children count. An entry without a key is skipped, and a key seen twice keeps its
  // last text. Entries are added to whatever `values` already holds.
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(kEntryElement); e != nullptr;
       e = e->NextSiblingElement(kEntryElement)) {
    const char* key = e->Attribute(kKeyAttribute);
    if (key != nullptr) {
      (*values)[key] = fileio::elementText(*e);
    }
  }
  return true;
}

void CCUserDefault::flush() {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement(kRootElement);
  doc.InsertEndChild(root);
  for (const auto& kv : m_values) {
    tinyxml2::XMLElement* e = doc.NewElement(kEntryElement);
    e->SetAttribute(kKeyAttribute, kv.first.c_str());
    // An empty value becomes an entry with no text.
    if (!kv.second.empty()) {
      e->SetText(kv.second.c_str());
    }
    root->InsertEndChild(e);
  }
  fileio::ExactXmlPrinter printer;
  // The printed text ends with a NUL that CStrSize counts, hence the minus one in the write below.
  doc.Print(&printer);
  // The directory may have been removed since the store was made.
  CCFileUtils::sharedFileUtils()->getWritablePath();
  // The store holds the player's login code and tokens: owner only.
  if (fileio::writeFileAtomically(m_filePath, printer.CStr(),
                                  static_cast<size_t>(printer.CStrSize() - 1), 0600)) {
    // Only a successful write clears the flag, so purgeSharedUserDefault tries again after a
    // failed flush.
    m_dirty = false;
  } else {
    CCLog("CCUserDefault: cannot write %s", m_filePath.c_str());
  }
}

const std::string* CCUserDefault::find(const char* pKey) const {
  // A null key finds nothing, so every getter returns its default for it.
  if (pKey == nullptr) return nullptr;
  auto it = m_values.find(pKey);
  return it == m_values.end() ? nullptr : &it->second;
}

void CCUserDefault::store(const char* pKey, const std::string& text) {
  if (pKey == nullptr) return;
  auto it = m_values.find(pKey);
  // Setting a key to the text it already holds leaves m_dirty as it was, so re-saving the same
  // value does not force a write on purge.
  if (it != m_values.end() && it->second == text) return;
  m_values[pKey] = text;
  m_dirty = true;
}

bool CCUserDefault::getBoolForKey(const char* pKey) { return getBoolForKey(pKey, false); }

bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue) {
  const std::string* v = find(pKey);
  if (v == nullptr) return defaultValue;
  // Only the exact text "true" reads as true; "1" or "TRUE" give false, not the default.
  return *v == "true";
}

int CCUserDefault::getIntegerForKey(const char* pKey) { return getIntegerForKey(pKey, 0); }

int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue) {
  const std::string* v = find(pKey);
  if (v == nullptr) return defaultValue;
  // Text that is not a number gives 0 rather than the default; "12abc" gives 12.
  return std::atoi(v->c_str());
}

float CCUserDefault::getFloatForKey(const char* pKey) { return getFloatForKey(pKey, 0.0f); }

float CCUserDefault::getFloatForKey(const char* pKey, float defaultValue) {
  const std::string* v = find(pKey);
  if (v == nullptr) return defaultValue;
  // As with integers, text that does not parse gives 0.0, not the default.
  return std::strtof(v->c_str(), nullptr);
}

double CCUserDefault::getDoubleForKey(const char* pKey) { return getDoubleForKey(pKey, 0.0); }

double CCUserDefault::getDoubleForKey(const char* pKey, double defaultValue) {
  const std::string* v = find(pKey);
  if (v == nullptr) return defaultValue;
  return std::strtod(v->c_str(), nullptr);
}

std::string CCUserDefault::getStringForKey(const char* pKey) { return getStringForKey(pKey, ""); }

std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue) {
  const std::string* v = find(pKey);
  return v == nullptr ? defaultValue : *v;
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value) {
  // These are the only two texts that setBoolForKey writes, and getBoolForKey reads "true" back as
  // true.
  store(pKey, value ? "true" : "false");
}

void CCUserDefault::setIntegerForKey(const char* pKey, int value) {
  store(pKey, std::to_string(value));
}

void CCUserDefault::setFloatForKey(const char* pKey, float value) {
  store(pKey, formatNumber("%.9g", static_cast<double>(value)));
}

void CCUserDefault::setDoubleForKey(const char* pKey, double value) {
  store(pKey, formatNumber("%.17g", value));
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value) {
  store(pKey, value);
}

NS_CC_END
