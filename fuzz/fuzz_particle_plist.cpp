// Particle property lists are outside input: any dictionary read from them
// must configure a particle system or fail cleanly, and a few steps of the
// configured system must run without fault. The texture keys are dropped:
// making a texture needs a GL context, and the embedded texture's decoders
// (base64, inflate, images) have fuzz targets of their own.
//
// The per-input work stays with the reader: the simulation runs two steps
// over a pool cut to a few particles (a pool of thousands stepped eight times
// took half of each run and tests the simulation, not the reading).

#include <cstdint>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCPlist.h"
#include "platform/CCCommon.h"

namespace {
const unsigned int kSteppedParticles = 16;
}  // namespace

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine2d;
  CCPoolManager::sharedPoolManager()->push();
  CCDictionary* dict = plist::dictionaryFromXml(reinterpret_cast<const char*>(data), size);
  // The pool limit of the quad system, which every effect is drawn with.
  if (dict != nullptr && dict->valueForKey("maxParticles")->intValue() <= 16384) {
    dict->removeObjectForKey("textureFileName");
    dict->removeObjectForKey("textureImageData");
    CCParticleSystem* system = new CCParticleSystem();
    if (system->initWithDictionary(dict, "fuzz/")) {
      if (system->getTotalParticles() > kSteppedParticles) {
        system->setTotalParticles(kSteppedParticles);
      }
      system->update(0.25f);
      system->update(1.0f);
    }
    system->unscheduleUpdate();
    system->release();
  }
  if (dict != nullptr) {
    dict->release();
  }
  CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
