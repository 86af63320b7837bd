// The configuration document is read from outside the program: any bytes must
// give either no reader or a catalogue whose rows all load and can be walked,
// with nothing leaked once the catalogue is dropped.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "engine2d.h"
#include "platform/CCCommon.h"

namespace {

// Touches every column of a row.
class Toucher : public TillKeep::TKColumnVisitor {
 public:
  std::size_t sum = 0;
  void integer(const char*, int& value, Pass) override { sum += static_cast<unsigned>(value); }
  void decimal(const char*, float& value, Pass) override { sum += value > 0.0f ? 1 : 0; }
  void text(const char*, std::string& value, Pass) override { sum += value.size(); }
  void list(const char*, engine2d::CCArray*& array, std::vector<std::string>& tokens) override {
    if (array == nullptr) __builtin_trap();  // lists always exist once loaded
    for (unsigned int i = 0; i < array->count(); ++i) {
      sum += static_cast<engine2d::CCString*>(array->objectAtIndex(i))->length();
    }
    sum += tokens.size();
  }
  void grid(const char*, std::string& text, int& first, int& second) override {
    sum += text.size() + static_cast<unsigned>(first) + static_cast<unsigned>(second);
  }
};

}  // namespace

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::TKDBLocalXMLParser* reader = new TillKeep::TKDBLocalXMLParser();
  if (reader->initWithData(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size))) {
    reader->getObjectByKey("1");
    reader->itemforkey(1);
    TillKeep::TKDBLocalXMLParser::sm_pDBLocalXMLParser = reader;  // the catalogue reads this one
    TillKeep::TKDatabaseDefault* db = TillKeep::TKDatabaseDefault::shared();
    Toucher toucher;
    for (const auto& entry : db->getRowsById()) entry.second->visitColumns(toucher);
    std::vector<TillKeep::TKDBBaseDefault*> shop;
    db->getShopItemList(shop);
    TillKeep::TKDatabaseDefault::purgeShared();
  } else {
    reader->release();
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
