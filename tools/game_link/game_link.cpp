// Runs the game controller's ticks, the map grid and the tutorial helpers on
// the game library alone, as the game program links it.
//   game_link            the per-frame tick, a path, a parsed login record
//   game_link --all      also references the login and statistics paths

#include <cstdio>
#include <cstring>

#include "Controller/TKGameController.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTScrollControl.h"
#include "Util/Map/TKAstar.h"
#include "engine2d.h"

int main(int argc, char** argv) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  TillKeep::TKTAConfig::shared()->setAction("Gui,ShopBtn");
  controller->doOnEnterFrame();
  controller->doOnEnterFrame();
  TillKeep::TKTScrollControl::setScenceTouch(true, true);
  engine2d::CCArray* path = TillKeep::TKAstar::shared()->findPath(0, 0, 3, 2);
  std::printf("path of %u cells\n", path != nullptr ? path->count() : 0u);
  controller->parseLoadGameSuccessData(nullptr);
  if (argc > 1 && std::strcmp(argv[1], "--all") == 0) {
    // Linked, not run here: they talk to the game server.
    void (TillKeep::TKGameController::*paths[])(bool) = {&TillKeep::TKGameController::relogin};
    std::printf("%zu paths linked\n", sizeof paths / sizeof paths[0]);
    controller->statAction("game_link");
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
