#pragma once
// The base of every configuration row: the columns that rows of all groups
// share, and the two load passes (by id text, then by item id) through which
// a row reads its columns from the configuration document.
//
// Columns are public members named after their document attributes; rows are
// read-only after loading. A row class that keeps its own copy of a base
// column (the building row's `in_store`, for instance) hides the base member:
// code holding the row as a TKDBBaseDefault reads the base value, code holding
// the row class reads the class's own.
//
// A list column is held twice: `x` is an array of CCString split at any of
// " ,:_|" (made in pass 1, never null after loading), `xVec` a vector of texts
// split at any of " ,:_" (pass 2). Both drop empty pieces.

#include <string>
#include <vector>

#include "Util/Conf/TKDBLocalXMLParser.h"
#include "engine2d.h"

namespace TillKeep {

/// Visits the columns of a row. Loading and printing rows are visitors.
class TKColumnVisitor {
 public:
  /// Which load pass reads a column.
  enum Pass { kBothPasses, kFirstPassOnly, kSecondPassOnly };

  virtual ~TKColumnVisitor() = default;
  /// The columns that follow belong to this class of the row's hierarchy.
  virtual void section(const char* className) { (void)className; }
  virtual void integer(const char* attr, int& value, Pass pass) = 0;
  virtual void decimal(const char* attr, float& value, Pass pass) = 0;
  virtual void text(const char* attr, std::string& value, Pass pass) = 0;
  virtual void list(const char* attr, engine2d::CCArray*& array,
                    std::vector<std::string>& tokens) = 0;
  /// A footprint column: its whole text and its first two numbers.
  virtual void grid(const char* attr, std::string& text, int& first, int& second) = 0;
};

class TKDBBaseDefault : public engine2d::CCObject {
 public:
  ~TKDBBaseDefault() override;

  /// Pass 1: reads the columns from the row found by its id text.
  virtual void _loadData(const std::string& idText);
  /// Pass 2: overwrites the columns present in the first row with this item
  /// id.
  virtual void _loadDataEx(int itemId);
  /// Walks every column of the row, base columns first.
  virtual void visitColumns(TKColumnVisitor& visitor);
  /// The row's class name ("TKItemDefault", ...).
  virtual const char* rowClassName() const { return "TKDBBaseDefault"; }

  /// A row with all defaults, loaded from the document for `idText`.
  static TKDBBaseDefault* create(const std::string& idText);

  int id = -1;
  std::string name;
  int in_store = -1;
  int unlock_level = -1;
  int unlock_charmLevel = -1;
  int coin_cost = -1;
  int cash_cost = -1;
  int coin_add = -1;
  std::string specialuid;
  std::string type;
  std::string data_type;
  std::string ticket_cost;
  std::string fix_type;
  std::string base_cache_key;
  int isHotItem = -1;
  int isspecialFruit = -1;
  int singleOwnNum = -1;
  std::string interaction;
  int disCash_cost = -1;
  std::string sellinfo;
  std::string imgName;
  int buyAlready = 0;

 protected:
  TKDBBaseDefault() = default;

  /// Allocates a row of class Row, autoreleases it and runs both passes.
  template <class Row>
  static Row* createRow(const std::string& idText) {
    Row* row = new (std::nothrow) Row();
    if (row == nullptr) return nullptr;
    row->autorelease();
    row->_loadData(idText);
    row->_loadDataEx(TKDBLocalXMLParser::itemIdOf(idText.c_str()));
    return row;
  }

  /// The row found by the id-text pass, and by the item-id pass. Both point
  /// into the document reader and are read only while loading.
  const TKAttributeMap* m_pDict = nullptr;
  const TKAttributeMap* m_pAttrs = nullptr;

 private:
  friend class TKRowLoader;
  /// Arrays of the list columns, released with the row.
  std::vector<engine2d::CCArray*> m_ownedArrays;
};

}  // namespace TillKeep
