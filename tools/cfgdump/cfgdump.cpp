// Prints configuration rows exactly as the game loads them.
//
//   cfgdump [DOCUMENT] ID            the row that holds the item id
//   cfgdump --group NAME [DOCUMENT]  every row of a group, ascending id
//   cfgdump --groups [DOCUMENT]      each group's name and row count
//   cfgdump --columns [DOCUMENT]     each group's name and the columns its row
//                                    class reads (of its first row), in order
//
// DOCUMENT defaults to the game's Resources/database.local.xml.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "RowPrinter.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;

namespace {

const char* const kGroups[] = {
    "Animal",      "Building", "Chest",          "Garbage",           "ActivityGarbage",
    "Init",        "Item",     "Level",          "PlayerGarbageItem", "PlayerActivityGarbageItem",
    "Achievement", "Mission",  "AnimalProperty", "AnimalRate"};

int usage() {
  std::fprintf(stderr,
               "usage: cfgdump [DOCUMENT] ID\n"
               "       cfgdump --group NAME [DOCUMENT]\n"
               "       cfgdump --groups [DOCUMENT]\n"
               "       cfgdump --columns [DOCUMENT]\n");
  return 2;
}

// Collects the attribute names a row class reads, in its own order.
class ColumnLister : public TKColumnVisitor {
 public:
  std::vector<std::string> names;
  void integer(const char* attr, int&, Pass) override { names.push_back(attr); }
  void decimal(const char* attr, float&, Pass) override { names.push_back(attr); }
  void text(const char* attr, std::string&, Pass) override { names.push_back(attr); }
  void list(const char* attr, engine2d::CCArray*&, std::vector<std::string>&) override {
    names.push_back(attr);
  }
  void grid(const char* attr, std::string&, int&, int&) override { names.push_back(attr); }
};

bool isNumber(const char* text) {
  if (*text == '-') ++text;
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// Loads the catalogue from `document`, or from the resources when empty.
TKDatabaseDefault* load(const std::string& document) {
  if (!document.empty()) {
    TKDBLocalXMLParser* reader = new TKDBLocalXMLParser();
    if (!reader->initWithFile(document.c_str())) {
      reader->release();
      std::fprintf(stderr, "cfgdump: cannot read %s\n", document.c_str());
      return nullptr;
    }
    TKDBLocalXMLParser::sm_pDBLocalXMLParser = reader;
  } else if (TKDBLocalXMLParser::shared() == nullptr) {
    std::fprintf(stderr, "cfgdump: cannot read %s\n", TKDBLocalXMLParser::kDocumentFile);
    return nullptr;
  }
  return TKDatabaseDefault::shared();
}

}  // namespace

int main(int argc, char** argv) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  std::string mode;
  std::string group;
  std::string document;
  std::string id;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--group") == 0 && i + 1 < argc) {
      mode = "group";
      group = argv[++i];
    } else if (std::strcmp(argv[i], "--groups") == 0) {
      mode = "groups";
    } else if (std::strcmp(argv[i], "--columns") == 0) {
      mode = "columns";
    } else if (mode.empty() && id.empty() && isNumber(argv[i])) {
      id = argv[i];
    } else if (document.empty() && argv[i][0] != '-') {
      document = argv[i];
    } else {
      return usage();
    }
  }
  if (mode.empty() && id.empty()) return usage();
  TKDatabaseDefault* db = load(document);
  if (db == nullptr) return 1;

  if (mode == "groups") {
    for (const char* name : kGroups) {
      std::cout << name << " " << db->rowsOfGroup(name)->size() << "\n";
    }
    return 0;
  }
  if (mode == "columns") {
    for (const char* name : kGroups) {
      const std::vector<TKDBBaseDefault*>* rows = db->rowsOfGroup(name);
      if (rows == nullptr || rows->empty()) {
        std::fprintf(stderr, "cfgdump: group %s has no row to list the columns of\n", name);
        return 1;
      }
      ColumnLister lister;
      rows->front()->visitColumns(lister);
      std::cout << name;
      for (const std::string& column : lister.names) std::cout << " " << column;
      std::cout << "\n";
    }
    return 0;
  }
  if (mode == "group") {
    const std::vector<TKDBBaseDefault*>* rows = db->rowsOfGroup(group);
    if (rows == nullptr) {
      std::fprintf(stderr, "cfgdump: no group %s\n", group.c_str());
      return 1;
    }
    for (TKDBBaseDefault* row : *rows) cfgdump::printRow(std::cout, row);
    return 0;
  }
  TKDBBaseDefault* row = db->objectForKey(std::atoi(id.c_str()));
  if (row == nullptr) {
    std::fprintf(stderr, "cfgdump: no row %s\n", id.c_str());
    return 1;
  }
  cfgdump::printRow(std::cout, row);
  return 0;
}
