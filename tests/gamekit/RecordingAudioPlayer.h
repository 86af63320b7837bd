#pragma once
// An audio player that plays nothing and writes down what it was asked, for
// tests of the sound service and of code that plays sounds.
//
//   gamekit::RecordingAudioPlayer player;
//   TillKeep::TKAudioEngine engine(&player);
//   engine.init();
//   player.calls();        // {"preloadEffect FarmPlant.caf", ...}
//
// Every game test program makes one of these the player of
// TKAudioEngine::shared(); gamekit::playedEffects() lists the effect files
// played through it ("useCash.caf" for playEffect("useCash")).

#include <set>
#include <string>
#include <vector>

#include "Ext/Audio/TKAudioPlayer.h"

namespace gamekit {

class RecordingAudioPlayer : public TillKeep::TKAudioPlayer {
 public:
  void preloadEffect(const char* file) override;
  void preloadBackgroundMusic(const char* file) override;
  void playBackgroundMusic(const char* file, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  void setEffectsVolume(float volume) override;
  unsigned int playEffect(const char* file, bool loop) override;
  void unloadEffect(const char* file) override;
  void end() override;

  /// Every call in order: the operation's name, then its arguments, blank
  /// separated ("playEffect CowMoo.caf 0", "setEffectsVolume 0.3").
  const std::vector<std::string>& calls() const { return m_calls; }
  /// The files passed to playEffect, in order.
  const std::vector<std::string>& effects() const { return m_effects; }
  /// The files passed to playBackgroundMusic, in order.
  const std::vector<std::string>& musicPlays() const { return m_music; }
  /// Effects loaded (preloaded or played) and not unloaded since.
  const std::set<std::string>& loaded() const { return m_loaded; }
  float musicVolume() const { return m_musicVolume; }
  float effectsVolume() const { return m_effectsVolume; }
  void clear();

 private:
  std::vector<std::string> m_calls;
  std::vector<std::string> m_effects;
  std::vector<std::string> m_music;
  std::set<std::string> m_loaded;
  float m_musicVolume = -1.0f;
  float m_effectsVolume = -1.0f;
  unsigned int m_nextId = 1;
};

/// The player under TKAudioEngine::shared() in game test programs.
RecordingAudioPlayer& sharedAudioPlayer();
/// The effect files played through TKAudioEngine::shared().
const std::vector<std::string>& playedEffects();
void clearPlayedEffects();

}  // namespace gamekit
