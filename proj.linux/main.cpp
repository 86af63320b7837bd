// Linux entry point of the game.
//
//   farm                         the game, against the servers of the
//                                settings list
//   farm --server URL            the game against the game server at URL
//                                (http://HOST:PORT on this machine, else
//                                https://HOST:PORT): every address of the
//                                settings list takes its scheme, host, port
//   farm --server URL --player UID
//                                the game as the server's player of store
//                                user id UID (a second player on the same
//                                machine, e.g. the befriended "friend-of-N"
//                                the developer panel makes): its settings
//                                live in players/UID/ of the writable
//                                directory, the signing key stays shared
//   farm --size WxH ...          the game in a window of W by H pixels
//                                (default 1024x768; e.g. 1136x640 or 960x640
//                                to see the wide and narrow screen layouts)
//   farm demo                    the engine demo menu
//
// Without a display (no DISPLAY, or SDL_VIDEODRIVER=offscreen) the game runs
// by itself from the start to the game scene on a steady 60 Hz clock, writes
// farm-loading.png (the loading scene) and farm-game.png (the scene entered)
// beside the program, prints their paths and exits: 0 when the game scene
// was reached, 1 otherwise.

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "Controller/TKInputController.h"
#include "Dev/TKDevPanelWindow.h"
#include "GameScreenshot.h"
#include "Util/Net/TKSigningKey.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "View/Scene/TKLoadingScene.h"
#include "demo/DemoMain.h"
#include "engine2d.h"

USING_NS_CC;

namespace {

// Frames run headless on a steady clock: each 1/60 s after the last.
cc_timeval g_headlessNow{1000, 0};

void frame(AppDelegate& app) {
  g_headlessNow.tv_usec += 16667;
  if (g_headlessNow.tv_usec >= 1000000) {
    g_headlessNow.tv_usec -= 1000000;
    ++g_headlessNow.tv_sec;
  }
  // No one looks at a headless window: its show and hide events are not
  // the game going to the background and back.
  (void)app;
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  CCDirector::sharedDirector()->mainLoop();
}

std::string besideProgram(const std::string& fileName) {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  std::string dir = ".";
  if (n > 0) {
    dir.assign(buf.data(), static_cast<size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
  }
  return dir + "/" + fileName;
}

// The game scene is reached when the running scene is neither the loading
// scene nor a transition.
bool inGameScene() {
  CCScene* running = CCDirector::sharedDirector()->getRunningScene();
  return running != nullptr && dynamic_cast<TillKeep::TKLoadingScene*>(running) == nullptr &&
         dynamic_cast<CCTransitionScene*>(running) == nullptr;
}

int runHeadless(AppDelegate& app) {
  CCTime::setTimeSource([](cc_timeval* now) { *now = g_headlessNow; });
  if (!app.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "farm: the game could not start\n");
    CCTime::setTimeSource(nullptr);
    return 1;
  }
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  const int w = static_cast<int>(view->getFrameSize().width);
  const int h = static_cast<int>(view->getFrameSize().height);
  std::vector<std::string> written;
  bool ok = true;

  for (int i = 0; i < 20; ++i) frame(app);
  const std::string loadingPath = besideProgram("farm-loading.png");
  if (game::saveScreenshot(loadingPath, w, h)) {
    written.push_back(loadingPath);
  } else {
    ok = false;
  }

  // The login goes over the network in real time: frames keep running (a
  // little apart, so a slow server is not raced through the watchdog's
  // ticks) until the game scene is up, or a minute has passed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!inGameScene() && std::chrono::steady_clock::now() < deadline &&
         CCEGLView::existingOpenGLView() != nullptr) {
    frame(app);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  const bool reached = inGameScene();
  if (reached) {
    for (int i = 0; i < 60; ++i) frame(app);
  } else {
    std::fprintf(stderr, "farm: the game scene was not reached\n");
  }
  const std::string gamePath = besideProgram("farm-game.png");
  if (game::saveScreenshot(gamePath, w, h)) {
    written.push_back(gamePath);
  } else {
    ok = false;
  }

  CCDirector::sharedDirector()->end();
  frame(app);
  CCTime::setTimeSource(nullptr);
  std::printf("farm (headless): %s, %dx%d frames written:\n",
              reached ? "game scene reached" : "game scene NOT reached", w, h);
  for (const std::string& p : written) std::printf("  %s\n", p.c_str());
  std::fflush(stdout);
  return reached && ok ? 0 : 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: farm [--server http://HOST:PORT | https://HOST:PORT] [--player UID] "
               "[--size WxH] | "
               "farm demo\n");
  return 2;
}

// Plays as the player of store user id `uid`: the settings (and so the
// device id, which the local store answers as the store user id) in a
// directory of its own under the writable directory; the signing key and
// the statistics salt are the writable directory's.
bool playAs(const std::string& uid, std::string* error) {
  static const std::regex kUid(R"([A-Za-z0-9_.:-]{1,64})");
  if (!std::regex_match(uid, kUid) || uid.find("..") != std::string::npos) {
    *error = "a player is 1 to 64 letters, digits or _.:- : " + uid;
    return false;
  }
  const std::string base = CCFileUtils::sharedFileUtils()->getWritablePath();
  std::string folder = uid;
  for (char& c : folder) {
    if (c == ':') c = '_';
  }
  const std::string dir = base + "players/" + folder + "/";
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  if (failed) {
    *error = "cannot make " + dir;
    return false;
  }
  TillKeep::TKSigningKey::setKeyFilePath(base + "signing.key");
  if (std::filesystem::exists(base + "stats.key")) {
    std::filesystem::copy_file(base + "stats.key", dir + "stats.key",
                               std::filesystem::copy_options::overwrite_existing, failed);
  }
  CCFileUtilsLinux::setWritablePath(dir);
  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault::sharedUserDefault()->setStringForKey("account_openudid", uid);
  CCUserDefault::sharedUserDefault()->flush();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string server;
  std::string player;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "demo") == 0 && argc == 2) return demo::runDemo();
    if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
      server = argv[++i];
    } else if (std::strcmp(argv[i], "--player") == 0 && i + 1 < argc) {
      player = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      int w = 0;
      int h = 0;
      char tail = 0;
      if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 ||
          !AppDelegate::setWindowSize(w, h)) {
        std::fprintf(stderr, "farm: --size takes WxH from 480x320 to 3840x2160: %s\n", argv[i]);
        return 2;
      }
    } else {
      return usage();
    }
  }
  if (!player.empty()) {
    std::string error;
    if (!playAs(player, &error)) {
      std::fprintf(stderr, "farm: %s\n", error.c_str());
      return 2;
    }
  }
  if (!server.empty()) {
    std::string error;
    const std::string dir = CCFileUtils::sharedFileUtils()->getWritablePath() + "server-settings/";
    if (!AppDelegate::useGameServer(server, dir, &error)) {
      std::fprintf(stderr, "farm: %s\n", error.c_str());
      return 2;
    }
  }
  AppDelegate app;
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) {
    std::fprintf(stderr, "farm: no OpenGL ES 2.0 context could be made\n");
    return 1;
  }
  if (view->isHeadless()) return runHeadless(app);
  TillKeep::TKDevPanelWindow::installKeyWatch();
  TillKeep::TKInputController::installShakeKey();
  return app.run();
}
