#pragma once
// Skeleton data and atlases, read once per JSON file name and shared by every
// skeleton that shows them; kept for the life of the GL view they were read
// under (the game's whole run).

#include <map>
#include <string>

#include "engine2d.h"
#include "spine/spine.h"

namespace TillKeep {

class TKSkeletonDataManager : public engine2d::CCObject {
 public:
  static TKSkeletonDataManager* shared();
  /// Disposes of the instance and everything it read (process end; tests).
  static void purgeShared();
  ~TKSkeletonDataManager() override;

  /// The data of name + ".json" with name + ".atlas".
  spSkeletonData* getSkeletonData(const std::string& name, float scale);
  /// The cached data of the JSON file, read on the first request at `scale`
  /// (0: one over the content scale factor); later scales are ignored. A
  /// file pair that does not read gives null, now and on every later request.
  spSkeletonData* getSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                  float scale);

 private:
  TKSkeletonDataManager() = default;
  void clear();
  /// Drops what was read under another GL view.
  void followView();

  std::map<std::string, spSkeletonData*> m_skeletonData;
  std::map<std::string, spAtlas*> m_atlases;
  engine2d::CCEGLView* m_view = nullptr;
  uint32_t m_windowId = 0;
};

}  // namespace TillKeep
