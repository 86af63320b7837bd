#include "FarmPaths.h"

namespace farmpaths {

const char* sourceDir() { return FARM_PATHS_SOURCE; }
const char* testDataDir() { return FARM_PATHS_SOURCE "/tests/data"; }
const char* testOutputDir() { return FARM_PATHS_OUTPUT; }

}  // namespace farmpaths
