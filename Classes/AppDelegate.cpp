/*
 * Sets up the game's window, director and first scene, and forwards the app going to the
 * background or coming back to the director, the audio engine and the notification system. The
 * window size sits in two file-level values. setWindowSize can change them, but only before
 * applicationDidFinishLaunching, because that is the only place that reads them. useGameServer is
 * a separate, static step. It checks a server address, rewrites every web address in the bundled
 * settings list to point at that server, and writes the result to a directory. It then puts that
 * directory first on the resource search paths.
 */
#include "AppDelegate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <regex>
#include <sstream>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Shader/TKShaderCache.h"
#include "Ext/TKAudioEngine.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Scene/TKLoadingScene.h"

using engine2d::CCDirector;

namespace {
// These start at the desktop default and are read only when the app finishes launching, so
// setWindowSize has effect only if called before then.
int g_windowWidth = AppDelegate::kWindowWidth;
int g_windowHeight = AppDelegate::kWindowHeight;
}  // namespace

// Both bounds are inclusive. For example, 1280x720 is accepted, while 400x300 is refused and
// leaves the current size unchanged.
bool AppDelegate::setWindowSize(int width, int height) {
  if (width < 480 || height < 320 || width > 3840 || height > 2160) return false;
  g_windowWidth = width;
  g_windowHeight = height;
  return true;
}

int AppDelegate::windowWidth() { return g_windowWidth; }
int AppDelegate::windowHeight() { return g_windowHeight; }

// Crash reporting is set up in the constructor, before any launch work can fail.
AppDelegate::AppDelegate() { TKUtilies::initCrashReport(); }

AppDelegate::~AppDelegate() { TillKeep::TKAudioEngine::shared()->end(); }

bool AppDelegate::applicationDidFinishLaunching() {
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  // Without a ready GL view, launch stops here with false and no scene is run.
  if (!view->isOpenGLReady()) return false;
  view->setViewName("TillKeep Farm");
  // The frame uses the size chosen for this run.
  view->setFrameSize(static_cast<float>(g_windowWidth), static_cast<float>(g_windowHeight));
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(view);
  // The design resolution equals the frame, so at launch one design unit maps to one window pixel.
  view->setDesignResolutionSize(static_cast<float>(g_windowWidth),
                                static_cast<float>(g_windowHeight), engine2d::kResolutionShowAll);
  director->setDisplayStats(false);
  // One sixtieth of a second per frame, which is 60 frames a second.
  director->setAnimationInterval(1.0 / 60);
  // Called only to create the shared shader cache, so the game's shaders exist before the loading
  // scene draws.
  TillKeep::TKShaderCache::shared();
  TillKeep::TKLoadingScene* scene = TillKeep::TKLoadingScene::create();
  if (scene == nullptr) return false;
  director->runWithScene(scene);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  CCDirector* director = CCDirector::sharedDirector();
  director->stopAnimation();
  // Drawing and scene updates both stop while in the background, and the music is paused along
  // with them.
  director->pause();
  TillKeep::TKAudioEngine::shared()->pauseBackgroundMusic();
  // Posted straight through the notification center, so observers act during this call.
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "MRunBackground", nullptr);
}

void AppDelegate::applicationWillEnterForeground() {
  CCDirector* director = CCDirector::sharedDirector();
  // The animation is stopped first so that startAnimation always begins from a stopped state,
  // after the scene has been resumed.
  director->stopAnimation();
  director->resume();
  director->startAnimation();
  TillKeep::TKAudioEngine::shared()->resumeBackgroundMusic();
  // Posted through the thread-safe queue rather than the center, so observers receive it later
  // rather than inside this call.
  TillKeep::CCNotificationQueueTS::shared()->postNotification("MRunForeground", nullptr);
}

namespace {

// Makes `dir` and its missing parents.
bool makeDirectories(const std::string& dir) {
  // Each '/' after the first character ends a prefix, and the whole path is the last prefix. For
  // "/a/b" the prefixes "/a" and "/a/b" are made. Starting at 1 skips the empty prefix before a
  // leading '/'. An empty dir makes nothing and returns true. A prefix that already exists
  // (EEXIST) is not an error.
  for (std::string::size_type at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// This machine: "localhost", "[::1]" or an IPv4 address 127.x.y.z written as
// an address (a host name that merely begins with "127." is another machine).
bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 &&
         (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

bool AppDelegate::useGameServer(const std::string& url, const std::string& directory,
                                std::string* error) {
  // scheme://host[:port] with nothing after but an optional "/".
  static const std::regex kServer(
      R"(^(https?)://(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+)(:([0-9]{1,5}))?/?$)");
  std::smatch m;
  if (!std::regex_match(url, m, kServer)) {
    if (error) *error = "not a server address (http://HOST:PORT or https://HOST:PORT): " + url;
    return false;
  }
  const std::string scheme = m[1];
  const std::string host = m[2];
  // The regex allows up to five digits, so stoi cannot overflow. Port 0 and 99999 are both refused
  // here.
  if (m[4].matched && (std::stoi(m[4]) < 1 || std::stoi(m[4]) > 65535)) {
    if (error) *error = "port out of range: " + url;
    return false;
  }
  if (scheme != "https" && !isLoopbackHost(host)) {
    if (error) *error = "a server on another machine must be reached over https: " + url;
    return false;
  }
  const std::string origin = scheme + "://" + host + (m[4].matched ? ":" + m[4].str() : "");

  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  const std::string source = files->fullPathForFilename(TillKeep::TKStaticData::kSettingsFile);
  std::ifstream in(source, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string list = text.str();
  // A missing or empty file reads as empty text. The "<dict>" test refuses that, as well as
  // anything that is not a property list.
  if (list.find("<dict>") == std::string::npos) {
    if (error) *error = "settings list not readable: " + source;
    return false;
  }
  // Every web address in a <string> value keeps its path and takes the
  // server's scheme, host and port.
  static const std::regex kAddress(R"(<string>\s*https?://[^/<\s]+)");
  list = std::regex_replace(list, kAddress, "<string>" + origin);

  std::string dir = directory;
  // The trailing '/' is needed so that the file name below joins onto the directory as a path.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (!makeDirectories(dir)) {
    if (error) *error = "cannot make " + dir;
    return false;
  }
  std::ofstream out(dir + TillKeep::TKStaticData::kSettingsFile, std::ios::binary | std::ios::trunc);
  out << list;
  out.close();
  // Checked after close, so a failed open and a failed write both end up here.
  if (!out) {
    if (error) *error = "cannot write the settings list into " + dir;
    return false;
  }
  std::vector<std::string> paths = files->getSearchPaths();
  // Putting the directory first makes the rewritten list shadow the bundled one.
  paths.insert(paths.begin(), dir);
  files->setSearchPaths(paths);
  // The settings singleton is dropped so that its next use reads the list again through the new
  // search path.
  TillKeep::TKStaticData::purgeShared();
  return true;
}
