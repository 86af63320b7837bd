/*
 * Defines the one static image name used for the loading figure.
 */
#include "View/Widget/TKLoadingModule.h"

namespace TillKeep {

const std::string TKLoadingModule::m_fileName = "loadingMC.png";

}  // namespace TillKeep
