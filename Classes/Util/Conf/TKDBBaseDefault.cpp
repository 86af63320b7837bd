/*
 * Loads configuration rows by walking their columns with a visitor. createRow calls _loadData,
 * which finds the row by id text and runs a first-pass loader. It then calls _loadDataEx, which
 * finds the row by the item id read from that text and runs a second-pass loader. The loader
 * decides through source whether a column is read, emptied or skipped. List arrays made in pass 1
 * are retained and recorded so the destructor releases them.
 */
#include "Util/Conf/TKDBBaseDefault.h"

#include <cstdlib>

#include "Util/CommUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Pass 1 also splits at '|' and pass 2 does not, so "1|2" becomes two array items but one vector
// piece.
const char* const kArraySeparators = " ,:_|";
const char* const kTokenSeparators = " ,:_";

const std::string* find(const TKAttributeMap* attrs, const char* attr) {
  if (attrs == nullptr) return nullptr;
  auto it = attrs->find(attr);
  return it == attrs->end() ? nullptr : &it->second;
}

// A static empty text lets source return a pointer for a missing attribute that stays valid after
// the call.
const std::string& kEmpty() {
  static const std::string empty;
  return empty;
}

}  // namespace

/// Pass 1: every column the pass reads takes the attribute's text, a missing
/// attribute reading as the empty text (0, 0.0, "", an empty list). With no
/// row found nothing is read, but every list still gets its empty array.
class TKRowLoader : public TKColumnVisitor {
 public:
  TKRowLoader(TKDBBaseDefault* row, bool firstPass, const TKAttributeMap* attrs)
      : row_(row), firstPass_(firstPass), attrs_(attrs) {}

  void integer(const char* attr, int& value, Pass pass) override {
    const std::string* text = source(attr, pass);
    // Integers go through itemIdOf, which reads leading digits only: "12abc" gives 12, "" gives 0,
    // and values are clamped to the int range.
    if (text != nullptr) value = TKDBLocalXMLParser::itemIdOf(text->c_str());
  }
  void decimal(const char* attr, float& value, Pass pass) override {
    const std::string* text = source(attr, pass);
    if (text != nullptr) value = static_cast<float>(std::atof(text->c_str()));
  }
  void text(const char* attr, std::string& value, Pass pass) override {
    const std::string* text = source(attr, pass);
    if (text != nullptr) value = *text;
  }
  void list(const char* attr, CCArray*& array, std::vector<std::string>& tokens) override {
    // The array is made even when no row was found, so list members are never null after create.
    if (firstPass_) {
      if (array == nullptr) {
        array = CCArray::create();
        array->retain();
        row_->m_ownedArrays.push_back(array);
      }
      const std::string* text = source(attr, kBothPasses);
      if (text != nullptr) CommUtil::splitStrByMultiSeps(*text, kArraySeparators, array);
    } else {
      const std::string* text = source(attr, kBothPasses);
      if (text != nullptr) CommUtil::splitStrByMultiSepsEx(*text, kTokenSeparators, tokens);
    }
  }
  void grid(const char* attr, std::string& text, int& first, int& second) override {
    const std::string* value = source(attr, kBothPasses);
    // A null value leaves text and both numbers alone. In pass 1 an absent attribute arrives as
    // empty text, which clears text and splits into nothing, so the numbers keep their defaults.
    if (value == nullptr) return;
    text = *value;
    std::vector<std::string> numbers;
    CommUtil::splitStrByMultiSepsEx(*value, firstPass_ ? kArraySeparators : kTokenSeparators,
                                    numbers);
    if (!numbers.empty()) first = TKDBLocalXMLParser::itemIdOf(numbers[0].c_str());
    if (numbers.size() > 1) second = TKDBLocalXMLParser::itemIdOf(numbers[1].c_str());
  }

 private:
  // The text a pass reads for a column, or null when it reads nothing.
  const std::string* source(const char* attr, Pass pass) const {
    // With no row, neither pass reads anything. In pass 1 an absent attribute yields empty text,
    // so the column is overwritten with its empty value; in pass 2 it yields null, so the pass-1
    // value stays.
    if (attrs_ == nullptr) return nullptr;
    if (firstPass_) {
      if (pass == kSecondPassOnly) return nullptr;
      const std::string* text = find(attrs_, attr);
      return text != nullptr ? text : &kEmpty();
    }
    if (pass == kFirstPassOnly) return nullptr;
    return find(attrs_, attr);
  }

  TKDBBaseDefault* row_;
  bool firstPass_;
  const TKAttributeMap* attrs_;
};

TKDBBaseDefault::~TKDBBaseDefault() {
  for (CCArray* array : m_ownedArrays) array->release();
}

TKDBBaseDefault* TKDBBaseDefault::create(const std::string& idText) {
  return createRow<TKDBBaseDefault>(idText);
}

void TKDBBaseDefault::_loadData(const std::string& idText) {
  TKDBLocalXMLParser* reader = TKDBLocalXMLParser::shared();
  // With no reader, or no row with this id text, m_pDict is null and the loader reads nothing.
  m_pDict = reader != nullptr ? reader->attributesByIdText(idText) : nullptr;
  TKRowLoader loader(this, true, m_pDict);
  visitColumns(loader);
}

void TKDBBaseDefault::_loadDataEx(int itemId) {
  TKDBLocalXMLParser* reader = TKDBLocalXMLParser::shared();
  // The item id comes from itemIdOf on the same id text, so "12" and "0012" reach the same item-id
  // row.
  m_pAttrs = reader != nullptr ? reader->itemforkey(itemId) : nullptr;
  TKRowLoader loader(this, false, m_pAttrs);
  visitColumns(loader);
}

void TKDBBaseDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  v.section("TKDBBaseDefault");
  v.integer("id", id, P::kBothPasses);
  v.text("name", name, P::kBothPasses);
  // Apart from id, name and singleOwnNum, base columns come only from the item-id row, so they
  // keep their defaults when that row lacks them.
  v.integer("in_store", in_store, P::kSecondPassOnly);
  v.integer("unlock_level", unlock_level, P::kSecondPassOnly);
  v.integer("unlock_charmLevel", unlock_charmLevel, P::kSecondPassOnly);
  v.integer("coin_cost", coin_cost, P::kSecondPassOnly);
  v.integer("cash_cost", cash_cost, P::kSecondPassOnly);
  v.integer("coin_add", coin_add, P::kSecondPassOnly);
  v.text("specialuid", specialuid, P::kSecondPassOnly);
  v.text("type", type, P::kSecondPassOnly);
  v.text("data_type", data_type, P::kSecondPassOnly);
  v.text("ticket_cost", ticket_cost, P::kSecondPassOnly);
  v.text("fix_type", fix_type, P::kSecondPassOnly);
  v.text("base_cache_key", base_cache_key, P::kSecondPassOnly);
  v.integer("isHotItem", isHotItem, P::kSecondPassOnly);
  v.integer("isspecialFruit", isspecialFruit, P::kSecondPassOnly);
  v.integer("singleOwnNum", singleOwnNum, P::kBothPasses);
  v.text("interaction", interaction, P::kSecondPassOnly);
  v.integer("disCash_cost", disCash_cost, P::kSecondPassOnly);
  v.text("sellinfo", sellinfo, P::kSecondPassOnly);
  v.text("imgName", imgName, P::kSecondPassOnly);
  v.integer("buyAlready", buyAlready, P::kSecondPassOnly);
}

}  // namespace TillKeep
