/*
 * Parses the configuration document with the engine's SAX parser, with this object as delegate,
 * and keeps one shared reader. startElement stores each row element's attributes once and indexes
 * pointers to them by id text, by item id and per declared group. Lookups only read these indexes.
 * getObjectByKey keeps a dictionary cache over the id-text index, which a later row with the same
 * id text invalidates.
 */
#include "Util/Conf/TKDBLocalXMLParser.h"

#include <cstdlib>

using namespace engine2d;

namespace TillKeep {

const char* const TKDBLocalXMLParser::kDocumentFile = "database.local.xml";
TKDBLocalXMLParser* TKDBLocalXMLParser::sm_pDBLocalXMLParser = nullptr;

TKDBLocalXMLParser* TKDBLocalXMLParser::shared() {
  // A failed parse releases the new reader and returns null, so the next call parses again.
  if (sm_pDBLocalXMLParser != nullptr) return sm_pDBLocalXMLParser;
  sm_pDBLocalXMLParser = new TKDBLocalXMLParser();
  if (!sm_pDBLocalXMLParser->initWithFile(kDocumentFile)) {
    sm_pDBLocalXMLParser->release();
    sm_pDBLocalXMLParser = nullptr;
  }
  return sm_pDBLocalXMLParser;
}

void TKDBLocalXMLParser::purgeShared() {
  if (sm_pDBLocalXMLParser == nullptr) return;
  TKDBLocalXMLParser* reader = sm_pDBLocalXMLParser;
  // Clearing the static first makes the next shared() parse the document anew.
  sm_pDBLocalXMLParser = nullptr;
  reader->release();
}

TKDBLocalXMLParser::TKDBLocalXMLParser() {
  m_pRowsByIdText = engine2d::extension::TKDict::create();
  m_pRowsByIdText->retain();
}

TKDBLocalXMLParser::~TKDBLocalXMLParser() { CC_SAFE_RELEASE(m_pRowsByIdText); }

bool TKDBLocalXMLParser::initWithFile(const char* fileName) {
  CCSAXParser parser;
  parser.setDelegator(this);
  std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
  return parser.parse(path.c_str());
}

bool TKDBLocalXMLParser::initWithData(const char* data, unsigned int length) {
  CCSAXParser parser;
  parser.setDelegator(this);
  return parser.parse(data, length);
}

int TKDBLocalXMLParser::itemIdOf(const char* idText) {
  // atoi without its undefined behaviour on overflow: out-of-range values are
  // clamped, as the engine's CCString::intValue does.
  const char* p = idText;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Clamping after each digit keeps value within long long. "-2147483649" stops at 2147483648 and
  // returns -2147483648, "  +42x" returns 42, and "" returns 0.
  const long long limit = negative ? 2147483648LL : 2147483647LL;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

engine2d::extension::TKDict* TKDBLocalXMLParser::getObjectByKey(const std::string& idText) {
  // Returns the cached dictionary if there is one; otherwise builds one from the current id-text
  // row and caches it, or returns null when no row has that id text.
  CCObject* made = m_pRowsByIdText->objectForKey(idText);
  if (made != nullptr) return static_cast<engine2d::extension::TKDict*>(made);
  const TKAttributeMap* attrs = attributesByIdText(idText);
  if (attrs == nullptr) return nullptr;
  engine2d::extension::TKDict* dict = engine2d::extension::TKDict::create();
  for (const auto& column : *attrs) dict->insert(column.first, CCString::create(column.second));
  m_pRowsByIdText->insert(idText, dict);
  return dict;
}

const TKAttributeMap* TKDBLocalXMLParser::attributesByIdText(const std::string& idText) const {
  auto it = m_rowsByIdText.find(idText);
  return it == m_rowsByIdText.end() ? nullptr : it->second;
}

const TKAttributeMap* TKDBLocalXMLParser::itemforkey(int itemId) const {
  auto it = m_attrsById.find(itemId);
  return it == m_attrsById.end() ? nullptr : it->second;
}

const TKGroupRows* TKDBLocalXMLParser::groupforkey(const std::string& groupName) const {
  auto it = m_groupAttrsById.find(groupName);
  return it == m_groupAttrsById.end() ? nullptr : &it->second;
}

void TKDBLocalXMLParser::startElement(void*, const char* name, const char** atts) {
  m_sCurElement = name;
  // The first element opened outside the root becomes the root and is not a row.
  if (!m_bInRoot) {
    m_bInRoot = true;
    m_sRootElement = name;
    return;
  }
  // Elements without attributes, including a Group without attributes, are neither groups nor
  // rows.
  if (atts == nullptr || atts[0] == nullptr) return;
  if (m_sCurElement == "Group") {
    // The group name is the first attribute's value, whatever its name.
    m_groupAttrsById.emplace(atts[1] != nullptr ? atts[1] : "", TKGroupRows());
    return;
  }
  // A deque keeps earlier rows in place as new ones are added, so pointers already in the indexes
  // stay valid.
  m_rows.emplace_back();
  TKAttributeMap& attrs = m_rows.back();
  for (const char** a = atts; a[0] != nullptr && a[1] != nullptr; a += 2) {
    attrs.emplace(a[0], a[1]);
  }
  auto idIt = attrs.find("id");
  if (idIt == attrs.end()) {
    m_rows.pop_back();  // unreachable without an id
    return;
  }
  const int itemId = itemIdOf(idIt->second.c_str());
  // emplace does not replace, so "12" and "012", sharing item id 12, map to whichever came first.
  m_attrsById.emplace(itemId, &attrs);  // the first row of an item id wins
  auto group = m_groupAttrsById.find(m_sCurElement);
  // A row joins a group by its element name; within a group the first row of an item id also wins.
  if (group != m_groupAttrsById.end()) group->second.emplace(itemId, &attrs);
  // The last row of an id text wins.
  m_rowsByIdText[idIt->second] = &attrs;
  // Dropping any cached dictionary makes getObjectByKey rebuild it from this newer row.
  m_pRowsByIdText->erase(idIt->second);
}

void TKDBLocalXMLParser::endElement(void*, const char* name) {
  // Closing an element named like the root ends the root, so the next element opened becomes a new
  // root.
  if (m_sRootElement == name) {
    m_bInRoot = false;
    m_sRootElement.clear();
  }
}

// Element text is ignored; columns come only from attributes.
void TKDBLocalXMLParser::textHandler(void*, const char*, int) {}

}  // namespace TillKeep
