// Particle property lists are outside input: any dictionary read from them
// must configure a particle system or fail cleanly, and a few steps of the
// configured system must run without fault. The texture keys are dropped:
// making a texture needs a GL context, and the embedded texture's decoders
// (base64, inflate, images) have fuzz targets of their own.

#include <cstdint>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCPlist.h"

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
      for (int i = 0; i < 8; ++i) {
        system->update(0.25f);
      }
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
