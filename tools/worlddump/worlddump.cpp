// worlddump: builds the map objects of a load-game world the way the game
// does (TKPlayer::initBuildings) and prints every model, one per line:
//
//   <list> <class> item=<item id> data=<data id> iso=<x>,<y> state=<building state>
//
// where <list> is "entity", "garbage" or "activity". The states are those
// at the server time given with --now (default: the machine's clock), so
// a fixed --now gives the same output on every run.
//
//   worlddump [--now SECONDS] [--level N] [--resources DIR] WORLD.json
//
// WORLD.json is a load-game reply's data, or a file holding it under
// "loadgame" (the local game server's seed farm). Its "wishingWellCfg", when
// present, is the wishing well's settings. --level is the farm owner's
// level (event debris shows from 16 on); without it the level of the file's
// "login" record, else 0. A crop plot is given its seed's row, as its view
// does when it binds the plot. --resources names the directory holding
// "database.local.xml" (default: the source tree's Resources/).
//
// Until the game controller exists, the tool runs on the recording doubles
// the tests use for it.

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKFarm.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;
using engine2d::CCArray;
using engine2d::CCDictionary;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: worlddump [--now SECONDS] [--level N] [--resources DIR] WORLD.json\n");
  return 2;
}

std::string className(const TKEntity* model) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*model).name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name != nullptr ? name : typeid(*model).name();
  std::free(name);
  const std::string prefix = "TillKeep::";
  return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

void printList(const char* list, CCArray* models, bool computeState) {
  for (unsigned int i = 0; i < models->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(models->objectAtIndex(i));
    if (model == nullptr) {
      continue;
    }
    if (computeState) {
      // A crop plot's view gives the plot its seed's row when it binds it.
      if (auto* plot = dynamic_cast<TKFarm*>(model)) {
        plot->productRow = plot->plantId != 0 ? TKModelRows::item(plot->plantId) : nullptr;
      }
      model->setState();
    }
    std::printf("%s %s item=%d data=%d iso=%d,%d state=%d\n", list, className(model).c_str(),
                model->itemId, model->dataId, model->isoX, model->isoY,
                static_cast<int>(model->getBuildState()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  long long now = -1;
  int level = -1;
  std::string resources = std::string(FARM_SOURCE_DIR) + "/Resources/";
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--now" && i + 1 < argc) {
      now = std::atoll(argv[++i]);
    } else if (arg == "--level" && i + 1 < argc) {
      level = std::atoi(argv[++i]);
    } else if (arg == "--resources" && i + 1 < argc) {
      resources = argv[++i];
      if (!resources.empty() && resources.back() != '/') {
        resources += '/';
      }
    } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
      path = arg;
    } else {
      return usage();
    }
  }
  if (path.empty()) {
    return usage();
  }
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "worlddump: cannot read %s\n", path.c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();

  engine2d::CCPoolManager::sharedPoolManager()->push();
  CCDictionary* reply = TKJsonReply::parse(text.str());
  if (reply == nullptr) {
    std::fprintf(stderr, "worlddump: %s is not a JSON reply\n", path.c_str());
    return 1;
  }
  CCDictionary* world = reply;
  if (auto* loadgame = dynamic_cast<CCDictionary*>(reply->objectForKey("loadgame"))) {
    world = loadgame;
  }
  if (level < 0) {
    auto* login = dynamic_cast<CCDictionary*>(reply->objectForKey("login"));
    level = login != nullptr ? login->valueForKey("level")->intValue() : 0;
  }

  engine2d::CCFileUtilsLinux::setResourceRoot(resources);
  if (now >= 0) {
    TKGlobalDefine::setDeviceClock([now] { return now; });
  }
  TillKeep::TKGameController::shared()->setWishWellDic(
      dynamic_cast<CCDictionary*>(world->objectForKey("wishingWellCfg")));
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  player->level = level;
  player->initBuildings(world);
  printList("entity", player->entityList, true);
  printList("garbage", player->garbageList, false);
  printList("activity", player->activityGarbageList, false);

  TillKeep::TKGameController::shared()->setWishWellDic(nullptr);
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
