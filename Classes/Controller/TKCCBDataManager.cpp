/*
 * Caches layout file bytes by the requested name. getCCBData returns the kept data, or reads the
 * file once through readCCBIData and stores the result. The destructor releases the single
 * reference that each stored entry holds.
 */
#include "Controller/TKCCBDataManager.h"

using namespace engine2d;
using engine2d::extension::CCData;

namespace TillKeep {

TKCCBDataManager* TKCCBDataManager::shared() {
  static TKCCBDataManager* s_manager = new TKCCBDataManager();
  return s_manager;
}

TKCCBDataManager::~TKCCBDataManager() {
  for (auto& entry : m_data) entry.second->release();
}

// A failed read still stores an entry, so a missing file is not read again on later requests for
// the same name.
CCData* TKCCBDataManager::getCCBData(const std::string& fileName) {
  auto it = m_data.find(fileName);
  if (it != m_data.end()) return it->second;
  CCData* data = readCCBIData(fileName);
  m_data.emplace(fileName, data);
  return data;
}

CCData* TKCCBDataManager::readCCBIData(const std::string& fileName) {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  unsigned long size = 0;
  unsigned char* bytes = nullptr;
  if (!fileName.empty()) {
    std::string path = files->fullPathForFilename(fileName.c_str());
    // The game's layouts are written into the resources' "layouts" folder
    // and named by their bare file names.
    if (!files->isFileExist(path) && fileName.find('/') == std::string::npos) {
      path = files->fullPathForFilename(("layouts/" + fileName).c_str());
    }
    bytes = files->getFileData(path.c_str(), "rb", &size);
  }
  CCData* data = new CCData(bytes, bytes != nullptr ? size : 0);
  delete[] bytes;
  return data;
}

}  // namespace TillKeep
