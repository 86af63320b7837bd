// The drag tool's and the progress bar's tests run on the stage tests' game
// scene, apart from the tap menu's (see tests/game/tapmenu/TapMenuEnv.cpp).
#include "game/stage/StageTestEnv.cpp"  // NOLINT(build/include)
