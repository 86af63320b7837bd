#pragma once
// Where the checkout and the build keep the files tests, tools and fuzz
// targets read. The folders are compiled into one translation unit only
// (FarmPaths.cpp), so every other object file is the same whichever folder
// the checkout sits in, and the compiler cache can share it between clones.
//
// This header is included into every file of the targets that link
// farm_paths; the macros keep the spelling the code has always used.

namespace farmpaths {
/// The checkout's root folder, without a trailing slash.
const char* sourceDir();
/// tests/data of the checkout.
const char* testDataDir();
/// The folder tests write their output (screenshots, scratch files) into.
const char* testOutputDir();
/// The Python interpreter's own program (not a launcher script on the PATH).
const char* python3();
}  // namespace farmpaths

#define FARM_SOURCE_DIR (::farmpaths::sourceDir())
#define FARM_TEST_DATA_DIR (::farmpaths::testDataDir())
#define FARM_TEST_OUTPUT_DIR (::farmpaths::testOutputDir())
#define FARM_PYTHON3 (::farmpaths::python3())
