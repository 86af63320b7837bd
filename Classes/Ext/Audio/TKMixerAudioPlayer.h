#pragma once
// The audio player of the Linux build: sound files (Core Audio ".caf" and
// whatever else libsndfile reads) are decoded with libsndfile and played
// through SDL_mixer. The device opens on first use; where there is none (a
// headless machine, CI) SDL's dummy driver takes the sound and nothing
// fails. The music track plays on a channel of its own.

#include <map>
#include <string>

#include "Ext/Audio/TKAudioPlayer.h"

struct Mix_Chunk;

namespace TillKeep {

class TKMixerAudioPlayer : public TKAudioPlayer {
 public:
  TKMixerAudioPlayer() = default;
  ~TKMixerAudioPlayer() override;
  TKMixerAudioPlayer(const TKMixerAudioPlayer&) = delete;
  TKMixerAudioPlayer& operator=(const TKMixerAudioPlayer&) = delete;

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

  /// Opens the device now (otherwise the first call that needs it does);
  /// false only when not even the dummy driver could be opened.
  bool open();
  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), ""
  /// while closed.
  std::string getDriverName() const;
  /// Whether any sound (music or effect) is playing.
  bool isPlaying() const;
  /// Effects currently loaded.
  int getLoadedEffectCount() const { return static_cast<int>(m_effects.size()); }

 private:
  Mix_Chunk* loadChunk(const char* file);
  Mix_Chunk* effectChunk(const char* file);

  std::map<std::string, Mix_Chunk*> m_effects;
  std::string m_musicFile;
  Mix_Chunk* m_music = nullptr;
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
  bool m_triedOpen = false;
  bool m_open = false;
  unsigned int m_nextSoundId = 1;
};

}  // namespace TillKeep
