#pragma once
// The game's one sound object. It plays through the platform's audio player
// (TKAudioPlayer) and adds the game's rules:
//   - a sound name without any "." gets ".caf" ("coin" plays coin.caf);
//   - cue names of animals and workshops map to sound names (playSound);
//   - the music and effects volumes are the persisted user settings
//     "TK_MUSIC" and "TK_SOUND", handed to the player scaled to three tenths;
//   - the game music ("ingame_music_01") starts at most once per process:
//     switching music off only silences it;
//   - with an effect limit set, only that many effects stay loaded, the
//     oldest played is unloaded first.
// The shared service is also the engine's effect player, so the sound
// keyframes of layout timelines play under the same rules.
//
//   TKAudioEngine::shared()->playEffect("TreeClick", false);
//   TKAudioEngine::shared()->playSound("Cow_grow_5");        // CowMoo.caf
//
// Main thread only.

#include <deque>
#include <map>
#include <string>

#include "Ext/Audio/TKAudioPlayer.h"
#include "audio/SimpleAudioEngine.h"

namespace TillKeep {

class TKAudioEngine : public engine2d::audio::SimpleAudioEngine {
 public:
  /// The service of the game; the first call builds it on the audio player
  /// (the sound card's, unless setAudioPlayer chose another), runs init()
  /// and installs it as the engine's effect player.
  static TKAudioEngine* shared();
  /// The player shared() builds on; takes effect only before the first
  /// shared() (game test programs hand in a recording player). Not owned.
  static void setAudioPlayer(TKAudioPlayer* player);

  /// A service on `player` (not owned), with the volumes of the user
  /// settings and the cue map; init() is still to be called.
  explicit TKAudioEngine(TKAudioPlayer* player);
  ~TKAudioEngine() override;
  TKAudioEngine(const TKAudioEngine&) = delete;
  TKAudioEngine& operator=(const TKAudioEngine&) = delete;

  /// Preloads "FarmPlant" and the music, applies the volumes and starts the
  /// music. Always true.
  virtual bool init();

  /// `name` + ".caf" when it holds no "." at all, else `name` unchanged.
  static std::string getAudioFile(const std::string& name);

  /// Starts the music when it was never started, the music volume is above
  /// 0 and the name is not null; otherwise nothing.
  void playBackgroundMusic(const char* name, bool loop);
  /// Stores, applies and persists the music volume; a volume above 0 starts
  /// "ingame_music_01" when it never ran.
  void setBackgroundMusicVolume(float volume);
  /// Stores, applies and persists the effects volume.
  void setEffectsVolume(float volume);
  float getBackgroundMusicVolume() const { return m_musicVolume; }
  float getEffectsVolume() const { return m_effectsVolume; }
  bool isMusicStarted() const { return m_musicStarted; }

  /// Plays an effect when the effects volume is above 0; the player's sound
  /// id, 0 when nothing was played.
  unsigned int playEffect(const char* name, bool loop = false) override;
  /// Plays a cue: through the cue map, or the name itself when it holds
  /// ".caf". Plays nothing and returns true while the effects volume is
  /// below 1 or for an empty name; false for a name that is neither.
  bool playSound(const std::string& name);
  /// Keeps the loaded effects within the limit (see above).
  void checkForEffectLimit(const std::string& file);

  virtual int getEffectLimitSize() const { return m_effectLimitSize; }
  /// 0 or less: no limit.
  virtual void setEffectLimitSize(int limit) { m_effectLimitSize = limit; }
  /// The effects loaded under the limit, oldest first.
  const std::deque<std::string>& getLoadedEffects() const { return m_loadedEffects; }

  /// The player's own operations, used at background, foreground and exit.
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void end();

  TKAudioPlayer* getAudioPlayer() const { return m_player; }

 private:
  static float scaled(float volume);

  TKAudioPlayer* m_player;
  std::map<std::string, std::string> m_soundNames;
  std::deque<std::string> m_loadedEffects;
  int m_effectLimitSize = 0;
  float m_effectsVolume;
  float m_musicVolume;
  bool m_musicStarted = false;
};

}  // namespace TillKeep
