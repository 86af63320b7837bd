// The tap menu's tests run on the stage tests' game scene, in a program of
// their own. Every stage test ends its director, and the GL context goes
// with it; objects that an earlier test of the process left alive keep
// vertex arrays of that old context and crash the driver when a later scene
// draws them. Each process here starts with a tap menu test.
#include "game/stage/StageTestEnv.cpp"  // NOLINT(build/include)
