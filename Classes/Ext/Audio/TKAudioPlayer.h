#pragma once
// The platform's audio player: what the game's sound service asks of the
// machine. File names are resolved through the engine's file utilities
// (search paths apply). Volumes run from 0 (silent) to 1 (full). Main thread
// only.
//
// TKMixerAudioPlayer plays through the sound card; tests hand the sound
// service a recording player instead.

namespace TillKeep {

class TKAudioPlayer {
 public:
  virtual ~TKAudioPlayer() = default;

  /// Loads an effect so that its first play starts at once.
  virtual void preloadEffect(const char* file) = 0;
  /// Loads the music track.
  virtual void preloadBackgroundMusic(const char* file) = 0;
  /// Starts the music track (replacing any track that plays), repeating it
  /// when `loop` is set.
  virtual void playBackgroundMusic(const char* file, bool loop) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual void setEffectsVolume(float volume) = 0;
  /// Plays an effect (loading it first when needed); returns the id of the
  /// playing sound, 0 when nothing plays (a missing or undecodable file).
  virtual unsigned int playEffect(const char* file, bool loop) = 0;
  /// Stops the effect wherever it plays and frees it.
  virtual void unloadEffect(const char* file) = 0;
  /// Stops every sound and frees everything loaded.
  virtual void end() = 0;
};

}  // namespace TillKeep
