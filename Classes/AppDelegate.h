#pragma once
// The game's application: configures the director and starts the game with
// the loading scene; turns the window going to the background and coming
// back into "MRunBackground" (delivered at once) and "MRunForeground"
// (delivered on the first frame after the return), on which the game
// controller acts. One instance per process (constructing it makes it the
// shared application).

#include <string>

#include "engine2d.h"

class AppDelegate : public engine2d::CCApplication {
 public:
  /// The window of the desktop build, in pixels.
  static constexpr int kWindowWidth = 1024;
  static constexpr int kWindowHeight = 768;

  /// The window's size for this run (the default above until set); the
  /// design resolution equals it, so the HUD lays itself out for that
  /// screen. Sizes outside 480x320 to 3840x2160 are refused (false).
  static bool setWindowSize(int width, int height);
  static int windowWidth();
  static int windowHeight();

  AppDelegate();
  ~AppDelegate() override;

  /// Sets up the window and the director, builds the game's shaders and runs
  /// the loading scene. False when there is no GL view.
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  /// Points the game at the game server `url` ("http://HOST:PORT" or
  /// "https://HOST:PORT"): every web address of the settings list takes that
  /// scheme, host and port (paths stay). A server on another machine must be
  /// reached over https. Writes the changed list into `directory` and puts
  /// that directory in front of the resource search paths. False, with the
  /// reason in `error`, when the address is refused or the list cannot be
  /// written.
  static bool useGameServer(const std::string& url, const std::string& directory,
                            std::string* error);
};
