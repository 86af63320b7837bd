#pragma once
// The textures of the process, one per image file, kept under the file's full
// path: a file is loaded once however many sprites, atlases and labels use it.
// Files load synchronously (addImage) or in the background (addImageAsync):
// one worker thread decodes, and the GL thread turns one decoded image per
// frame into a texture and calls the requester back.

#include <string>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCDictionary;
class CCImage;
class CCTexture2D;

class CCTextureCache : public CCObject {
 public:
  CCTextureCache();
  ~CCTextureCache() override;

  /// The cache, made on first use.
  static CCTextureCache* sharedTextureCache();
  /// Cancels pending background loads and releases the cache with its
  /// textures; the next sharedTextureCache() makes a new one.
  static void purgeSharedTextureCache();

  /// The texture of the file, loaded on first use. The decoder follows the
  /// name, in any letter case: ".pvr" (also .pvr.ccz, .pvr.gz) and ".pkm"
  /// go to their readers, ".png", ".jpg"/".jpeg", ".tif"/".tiff" and
  /// ".webp" to the image decoder, any other name to the decoder that
  /// recognises the data. Null when the file cannot be loaded. Owned by the
  /// cache: retain it to keep it.
  CCTexture2D* addImage(const char* path);

  /// Loads the file in the background and calls `selector` on `target` (both
  /// may be null) with the texture on the GL thread, in a later frame; at
  /// most one such callback runs per frame, in the order of the requests. A
  /// file that is cached already is handed over at once. A file that cannot
  /// be loaded (unreadable, not an image, compressed formats, larger than
  /// the maximum texture size) is handed over as null. `target` is retained
  /// until its callback has run.
  void addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector);

  /// The per-frame step of the background loads, scheduled on the director's
  /// scheduler while loads are pending.
  void addImageAsyncCallBack(float dt);

  /// The PVR and ETC routes; `path` is the cache key as given. Autoreleased.
  /// No ETC file loads on this platform.
  CCTexture2D* addPVRImage(const char* path);
  CCTexture2D* addETCImage(const char* path);

  /// A texture from an image decoded already. With a key it is cached (a
  /// texture cached under the key already is returned instead) and
  /// autoreleased; without one the caller owns the new texture and must
  /// release it. Null for a null image or one that makes no texture.
  CCTexture2D* addUIImage(CCImage* image, const char* key);

  /// The texture cached under the full path of `key`, or null.
  CCTexture2D* textureForKey(const char* key);

  /// Drops the texture cached under the full path of `key`; null does
  /// nothing.
  void removeTextureForKey(const char* key);

  /// Drops every texture that nothing but the cache holds.
  void removeUnusedTextures();

 private:
  struct AsyncLoader;

  /// Stops the worker, drops every pending request (releasing its target,
  /// without a callback) and stops the per-frame step.
  void cancelAsyncLoads();

  CCDictionary* m_pTextures;
  AsyncLoader* m_pAsync;

  CCTextureCache(const CCTextureCache&);
  CCTextureCache& operator=(const CCTextureCache&);
};

NS_CC_END
