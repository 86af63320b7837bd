// The sound card's player on a machine without one: the dummy driver takes
// over and the generated sample sounds decode and play.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "Ext/Audio/TKMixerAudioPlayer.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKMixerAudioPlayer;

namespace {

// The test points SDL_AUDIODRIVER at a driver that cannot exist; open() must still succeed and
// report the dummy driver instead.
TEST(MixerAudioPlayer, WithoutADeviceFallsBackToTheDummyDriverAndPlays) {
  gamekit::useGameResources();
  // A driver that does not exist stands for a machine without sound.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  TKMixerAudioPlayer player;
  ASSERT_TRUE(player.open());
  EXPECT_EQ(player.getDriverName(), "dummy");
  // The variable is process-wide, so it is cleared once the player is open, keeping later tests
  // from inheriting it.
  unsetenv("SDL_AUDIODRIVER");

  player.setEffectsVolume(0.3f);
  player.preloadEffect("FarmPlant.caf");
  EXPECT_EQ(player.getLoadedEffectCount(), 1);
  // CowMoo was not preloaded: the first play loads it and the second reuses it, so the count goes
  // from 1 to 2, not 3.
  EXPECT_NE(player.playEffect("CowMoo.caf", false), 0u);
  EXPECT_NE(player.playEffect("CowMoo.caf", true), 0u);
  EXPECT_EQ(player.getLoadedEffectCount(), 2);
  EXPECT_TRUE(player.isPlaying());

  player.playBackgroundMusic("ingame_music_01.caf", true);
  player.pauseBackgroundMusic();
  player.resumeBackgroundMusic();

  // Missing files and files that are no sound play nothing.
  EXPECT_EQ(player.playEffect("no_such_sound.caf", false), 0u);
  // A file that is no sound fails like a missing one, and neither is counted as loaded.
  EXPECT_EQ(player.playEffect("settings.plist", false), 0u);
  EXPECT_EQ(player.playEffect(nullptr, false), 0u);
  EXPECT_EQ(player.getLoadedEffectCount(), 2);

  player.unloadEffect("CowMoo.caf");
  // Unloading a name that was never loaded leaves the count alone.
  player.unloadEffect("never_loaded.caf");
  EXPECT_EQ(player.getLoadedEffectCount(), 1);
  // end() drops every loaded effect, stops playback and clears the driver name.
  player.end();
  EXPECT_EQ(player.getLoadedEffectCount(), 0);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.getDriverName(), "");
}

TEST(MixerAudioPlayer, EveryGeneratedSoundDecodes) {
  gamekit::useGameResources();
  // The hint at override priority selects the dummy driver directly, without the environment
  // variable.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  TKMixerAudioPlayer player;
  ASSERT_TRUE(player.open());
  const char* sounds[] = {
      "FarmPlant",  "ingame_music_01", "PopUpOpen", "PopUpClose",     "nonModelPopupOpen",
      "ChestOpen",  "ClickTip",        "useCash",   "LootPickupCoin", "TreeClick",
      "TruckStart", "PigCall",         "CowMoo",    "ChickenSing",    "SheepBaa",
      "Bakery",     "FeedMill",        "Dairy",     "SugarMill",      "PopcornPot",
      "BBQGrill",   "PieOven"};
  int count = 0;
  for (const char* name : sounds) {
    std::string file = std::string(name) + ".caf";
    player.preloadEffect(file.c_str());
    // Every name is distinct, so each preload must add exactly one; the message names the first
    // file that fails.
    EXPECT_EQ(player.getLoadedEffectCount(), ++count) << file << " does not decode";
  }
  player.end();
}

}  // namespace
