#include "Ext/Shader/TKSkeletonDataManager.h"

using namespace engine2d;

namespace TillKeep {

namespace {
TKSkeletonDataManager* s_manager = nullptr;
}  // namespace

TKSkeletonDataManager* TKSkeletonDataManager::shared() {
  if (s_manager == nullptr) s_manager = new TKSkeletonDataManager();
  return s_manager;
}

void TKSkeletonDataManager::purgeShared() {
  if (s_manager != nullptr) s_manager->release();
  s_manager = nullptr;
}

TKSkeletonDataManager::~TKSkeletonDataManager() { clear(); }

void TKSkeletonDataManager::clear() {
  // Data first: it points into the atlases.
  for (auto& entry : m_skeletonData) spSkeletonData_dispose(entry.second);
  for (auto& entry : m_atlases) spAtlas_dispose(entry.second);
  m_skeletonData.clear();
  m_atlases.clear();
}

void TKSkeletonDataManager::followView() {
  // Atlas pages hold pictures of the GL context they were read in; under
  // another view those names belong to other pictures. The game keeps one
  // view for its life; a program that ends its director and opens a new view
  // reads the skeletons again.
  CCEGLView* view = CCEGLView::existingOpenGLView();
  const uint32_t window = view != nullptr ? view->getWindowID() : 0;
  if (view == m_view && window == m_windowId) return;
  if (m_view != nullptr) clear();
  m_view = view;
  m_windowId = window;
}

spSkeletonData* TKSkeletonDataManager::getSkeletonData(const std::string& name, float scale) {
  return getSkeletonData(name + ".json", name + ".atlas", scale);
}

spSkeletonData* TKSkeletonDataManager::getSkeletonData(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale) {
  followView();
  auto found = m_skeletonData.find(jsonFile);
  if (found != m_skeletonData.end()) return found->second;

  spAtlas* atlas = spAtlas_readAtlasFile(atlasFile.c_str());
  spSkeletonData* data = nullptr;
  if (atlas != nullptr) {
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    json->scale = scale == 0 ? 1.0f / CCDirector::sharedDirector()->getContentScaleFactor() : scale;
    data = spSkeletonJson_readSkeletonDataFile(json, jsonFile.c_str());
    spSkeletonJson_dispose(json);
  }
  m_skeletonData[jsonFile] = data;
  m_atlases[jsonFile] = atlas;
  return data;
}

}  // namespace TillKeep
