// The move tests' scene and server fixture, built into this program too.
#include "../move/MoveTestEnv.cpp"  // NOLINT(bugprone-suspicious-include)
