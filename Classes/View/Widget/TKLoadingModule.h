#pragma once
// The loading figure's image name.

#include <string>

namespace TillKeep {

class TKLoadingModule {
 public:
  static const std::string m_fileName;  ///< "loadingMC.png"
};

}  // namespace TillKeep
