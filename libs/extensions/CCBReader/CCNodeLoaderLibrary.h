#pragma once
// The registry of node loaders by class name that the layout reader asks for
// each node record. The shared library holds the engine's loaders; the game
// adds its own or replaces one (unregister the name, then register).
//
//   CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
//   library->registerCCNodeLoader("FarmSign", FarmSignLoader::loader());

#include <map>
#include <string>

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCNodeLoaderLibrary : public ::engine2d::CCObject {
 public:
  CCNodeLoaderLibrary() = default;
  /// purge(true).
  ~CCNodeLoaderLibrary() override;
  CCNodeLoaderLibrary(const CCNodeLoaderLibrary&) = delete;
  CCNodeLoaderLibrary& operator=(const CCNodeLoaderLibrary&) = delete;

  /// The process-wide library with the default loaders, made on first use.
  static CCNodeLoaderLibrary* sharedCCNodeLoaderLibrary();
  /// A new autoreleased library without loaders.
  static CCNodeLoaderLibrary* library();
  /// A new autoreleased library with the default loaders.
  static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();

  /// Registers the engine's fourteen loaders.
  void registerDefaultCCNodeLoaders();
  /// Stores and retains the loader; a name already registered keeps its
  /// first loader.
  void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
  /// Releases and removes the loader of the name, if any.
  void unregisterCCNodeLoader(const char* pClassName);
  /// The loader of the name; null when none.
  CCNodeLoader* getCCNodeLoader(const char* pClassName);
  /// Empties the library, releasing the loaders when asked to.
  void purge(bool pDelete);
  /// The number of registered names.
  size_t count() const { return mCCNodeLoaders.size(); }

 private:
  std::map<std::string, CCNodeLoader*> mCCNodeLoaders;
};

NS_CC_EXT_END
