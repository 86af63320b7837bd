#pragma once
// Writes a configuration document into a fresh resource directory, so that
// the reader and the catalogue read it as "database.local.xml".

#include <fstream>
#include <string>

#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace conftest {

/// Makes `xml` the resource document; drops the reader and the catalogue so
/// that both read it again. An empty `xml` leaves no document at all.
inline void useDocument(const std::string& xml) {
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKDBLocalXMLParser::purgeShared();
  const std::string dir = gamekit::makeTempDir();
  if (!xml.empty()) std::ofstream(dir + "database.local.xml") << xml;
  engine2d::CCFileUtilsLinux::setResourceRoot(dir);
}

/// Texts of an array of CCString.
inline std::vector<std::string> texts(engine2d::CCArray* array) {
  std::vector<std::string> out;
  if (array == nullptr) return out;
  engine2d::CCObject* obj = nullptr;
  CCARRAY_FOREACH(array, obj) {
    out.push_back(static_cast<engine2d::CCString*>(obj)->getCString());
  }
  return out;
}

using Texts = std::vector<std::string>;

/// Runs each test in its own autorelease pool, with no document loaded.
class ConfTest : public ::testing::Test {
 protected:
  void SetUp() override { engine2d::CCPoolManager::sharedPoolManager()->push(); }
  void TearDown() override {
    TillKeep::TKDatabaseDefault::purgeShared();
    TillKeep::TKDBLocalXMLParser::purgeShared();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    engine2d::CCFileUtilsLinux::setResourceRoot("");
  }
};

}  // namespace conftest
