// The tap menu's tests run on the stage tests' game scene, in a program of
// their own. Drawn after another stage fixture's scene in the same process,
// the board's buttons crash inside the GL driver (not understood yet); each
// process here starts with a tap menu test.
#include "game/stage/StageTestEnv.cpp"  // NOLINT(build/include)
