/*
 * Points the game's singletons at test data: resource and writable paths, client identity, a
 * device clock the test sets, and a configuration document. Each set-up purges cached shared
 * instances first, so they are built again from the new paths.
 */
#include "gamekit/GameEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetDefault.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace gamekit {

std::string gameResourceDir() { return std::string(FARM_SOURCE_DIR) + "/Resources/"; }

std::string gameTestDataDir() { return std::string(FARM_SOURCE_DIR) + "/tests/data/game/"; }

void useGameResources() {
  // These are dropped before the paths change, so the next shared() reads settings from the new
  // root and directory.
  TillKeep::TKStaticData::purgeShared();
  engine2d::CCUserDefault::purgeSharedUserDefault();
  engine2d::CCFileUtilsLinux::setResourceRoot(gameResourceDir());
  engine2d::CCFileUtilsLinux::setWritablePath(makeTempDir());
}

ScopedDeviceTime::ScopedDeviceTime(long long seconds) : now_(seconds) {
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
  // The lambda reads now_ on each call, so set() and advance() take effect at once.
  TillKeep::TKGlobalDefine::setDeviceClock([this] { return now_; });
}

ScopedDeviceTime::~ScopedDeviceTime() {
  TillKeep::TKGlobalDefine::setDeviceClock(nullptr);
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
}

void useTestClient(const std::string& channel) {
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  global->versionName = "1.0";
  global->locale = "en_US";
  global->channelId = channel;
  TillKeep::TKNetDefault::clear();
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
}

void useConfigurationDocument(const std::string& xml) {
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKDBLocalXMLParser::purgeShared();
  const std::string dir = makeTempDir();
  std::ofstream(dir + "database.local.xml") << xml;
  engine2d::CCFileUtilsLinux::setResourceRoot(dir);
  // shared() reads the document while the root points at the new directory; the root then goes
  // back to Resources/.
  TillKeep::TKDatabaseDefault::shared();
  engine2d::CCFileUtilsLinux::setResourceRoot(gameResourceDir());
}

}  // namespace gamekit
