/*
 * Holds one process-wide effect engine pointer; sharedEngine returns the installed one or a
 * file-local silent engine whose playEffect plays nothing and returns 0.
 */
#include "audio/SimpleAudioEngine.h"

namespace engine2d {
namespace audio {

namespace {
class SilentAudioEngine : public SimpleAudioEngine {
 public:
  unsigned int playEffect(const char*, bool) override { return 0; }
};

SilentAudioEngine s_silent;
SimpleAudioEngine* s_installed = nullptr;
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
  return s_installed != nullptr ? s_installed : &s_silent;
}

// Storing null brings back the silent fallback, because sharedEngine tests the pointer on each
// call.
void SimpleAudioEngine::setSharedEngine(SimpleAudioEngine* engine) { s_installed = engine; }

}  // namespace audio
}  // namespace engine2d
