#pragma once
// The sound effects the engine itself plays (the sound keyframes of layout
// timelines). The game installs its sound service here; until then effects
// are silently dropped. Tests install a recording engine.
//
//   class GameSounds : public engine2d::audio::SimpleAudioEngine { ... };
//   engine2d::audio::SimpleAudioEngine::setSharedEngine(&gameSounds);
//
// Main thread only.

namespace engine2d {
namespace audio {

class SimpleAudioEngine {
 public:
  virtual ~SimpleAudioEngine() = default;

  /// The installed engine, or a silent one when none is installed.
  static SimpleAudioEngine* sharedEngine();
  /// Installs `engine` (not owned; it must outlive its use); null goes back
  /// to the silent one.
  static void setSharedEngine(SimpleAudioEngine* engine);

  /// Plays the effect in `file` once (or looping); an id of the playing
  /// effect, 0 when nothing plays.
  virtual unsigned int playEffect(const char* file, bool loop) = 0;
};

}  // namespace audio
}  // namespace engine2d
