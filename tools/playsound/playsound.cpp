// Plays sounds of the game the way the game does (cue names through the cue
// map, other names as effects with ".caf" added) and waits until they end.
//
//   playsound                      # FarmPlant, CowMoo, LootPickupCoin
//   playsound Cow_grow_5 useCash   # cues and effect names
//   playsound --music              # the game music, once through
//
// Prints the audio driver used; on a machine without a sound device that is
// "dummy" and the run succeeds silently. Resources come from FARM_RESOURCE_ROOT
// or the source tree's Resources/.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Ext/Audio/TKMixerAudioPlayer.h"
#include "Ext/TKAudioEngine.h"
#include "engine2d.h"

int main(int argc, char** argv) {
  if (!std::getenv("FARM_RESOURCE_ROOT")) {
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
  }
  // Settings of its own (full volumes), never the player's.
  char dir[] = "/tmp/playsound_XXXXXX";
  if (mkdtemp(dir)) engine2d::CCFileUtilsLinux::setWritablePath(dir);
  bool music = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--music") == 0) {
      music = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("usage: playsound [--music] [cue or sound name ...]\n");
      return 0;
    } else {
      names.push_back(argv[i]);
    }
  }
  if (names.empty() && !music) names = {"FarmPlant", "CowMoo", "LootPickupCoin"};

  TillKeep::TKMixerAudioPlayer player;
  if (!player.open()) {
    std::printf("playsound: no audio at all (not even SDL's dummy driver)\n");
    return 1;
  }
  std::printf("playsound: audio driver %s\n", player.getDriverName().c_str());
  // A service of its own, not initialised: no game music unless asked.
  TillKeep::TKAudioEngine sounds(&player);

  int failures = 0;
  auto waitForSilence = [&player] {
    for (int ms = 0; player.isPlaying() && ms < 15000; ms += 20) SDL_Delay(20);
  };
  if (music) {
    std::string file = TillKeep::TKAudioEngine::getAudioFile("ingame_music_01");
    player.playBackgroundMusic(file.c_str(), false);
    std::printf("playsound: music %s\n", file.c_str());
    waitForSilence();
  }
  for (const std::string& name : names) {
    // A cue of the map (or a ".caf" name) plays as the game plays it; any
    // other name as an effect.
    if (!sounds.playSound(name)) sounds.playEffect(name.c_str(), false);
    const bool played = player.isPlaying();
    std::printf("playsound: %s %s\n", name.c_str(), played ? "playing" : "cannot play");
    if (!played) ++failures;
    waitForSilence();
  }
  player.end();
  rmdir(dir);  // empty: nothing was stored
  return failures == 0 ? 0 : 1;
}
