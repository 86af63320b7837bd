/*
 * Hands out the folders and interpreter path taken from the FARM_PATHS_* macros, which only this
 * translation unit uses.
 */
#include "FarmPaths.h"

namespace farmpaths {

const char* sourceDir() { return FARM_PATHS_SOURCE; }
const char* testDataDir() { return FARM_PATHS_SOURCE "/tests/data"; }
const char* testOutputDir() { return FARM_PATHS_OUTPUT; }
const char* python3() { return FARM_PATHS_PYTHON3; }

}  // namespace farmpaths
