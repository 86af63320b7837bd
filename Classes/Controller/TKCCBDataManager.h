#pragma once
// The bytes of every layout file read so far, kept for the whole process:
// each layout is read from storage once, later builds parse the kept bytes.

#include <map>
#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKCCBDataManager : public engine2d::CCObject {
 public:
  static TKCCBDataManager* shared();

  ~TKCCBDataManager() override;

  /// The kept bytes of the layout (by the name as requested), read and kept
  /// on the first request. A file that cannot be read is kept as empty data.
  engine2d::extension::CCData* getCCBData(const std::string& fileName);
  /// Reads the whole file into new data (one reference, for the caller).
  engine2d::extension::CCData* readCCBIData(const std::string& fileName);

  /// Number of distinct layout names kept.
  size_t getCachedCount() const { return m_data.size(); }

 private:
  TKCCBDataManager() = default;

  std::map<std::string, engine2d::extension::CCData*> m_data;
};

}  // namespace TillKeep
