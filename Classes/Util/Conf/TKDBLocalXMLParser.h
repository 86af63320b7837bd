#pragma once
// Reads the configuration document "database.local.xml" into three indexes:
// rows by id text, rows by item id and, per group, rows by item id.
//
// The document: the first element is the root; an element "Group" declares
// the group named by its first attribute's value; every other element is a
// row of the group named like the element, its attributes are its columns
// and "id" is its key. A row joins its group only when the group was declared
// before it.

#include <deque>
#include <map>
#include <string>

#include "Util/Conf/TKDict.h"
#include "engine2d.h"

namespace TillKeep {

/// A row's columns: attribute name to attribute text.
using TKAttributeMap = std::map<std::string, std::string>;
/// One group's rows by item id, ascending.
using TKGroupRows = std::map<int, const TKAttributeMap*>;

class TKDBLocalXMLParser : public engine2d::CCObject, public engine2d::CCSAXDelegator {
 public:
  /// The document's resource name.
  static const char* const kDocumentFile;

  /// The reader, loading the document on first use; null when it cannot be
  /// read (a later call tries again).
  static TKDBLocalXMLParser* shared();
  /// Releases the reader; a later shared() reads the document again.
  static void purgeShared();

  TKDBLocalXMLParser();
  ~TKDBLocalXMLParser() override;

  /// Reads and indexes one document, resolved through the file utilities;
  /// true when the parser reports success.
  bool initWithFile(const char* fileName);
  /// The same over a document in memory (tools and fuzzing).
  bool initWithData(const char* data, unsigned int length);

  /// The columns of the last row whose "id" text equals `idText` character
  /// for character, as a dictionary of texts; null when there is none.
  engine2d::extension::TKDict* getObjectByKey(const std::string& idText);
  /// The same columns as a map, without building a dictionary; null when
  /// there is none.
  const TKAttributeMap* attributesByIdText(const std::string& idText) const;
  /// The first row of the document with this item id; null when none.
  const TKAttributeMap* itemforkey(int itemId) const;
  /// The rows of a declared group; null when no "Group" element named it.
  const TKGroupRows* groupforkey(const std::string& groupName) const;

  void startElement(void* ctx, const char* name, const char** atts) override;
  void endElement(void* ctx, const char* name) override;
  void textHandler(void* ctx, const char* s, int len) override;

  /// The item id of an id text: its leading sign and digits, as atoi reads it;
  /// values beyond the int range are clamped.
  static int itemIdOf(const char* idText);

  static TKDBLocalXMLParser* sm_pDBLocalXMLParser;

 private:
  std::string m_sCurElement;
  std::string m_sRootElement;
  bool m_bInRoot = false;
  // Every row element's columns, kept once; the indexes point into it.
  std::deque<TKAttributeMap> m_rows;
  std::map<std::string, const TKAttributeMap*> m_rowsByIdText;
  std::map<int, const TKAttributeMap*> m_attrsById;
  std::map<std::string, TKGroupRows> m_groupAttrsById;
  // Dictionaries handed out by getObjectByKey, made on first request.
  engine2d::extension::TKDict* m_pRowsByIdText = nullptr;
};

}  // namespace TillKeep
