// The move tests' scene and server fixture, built into this program too. Its
// cases run in a process each: the shop lives as long as the program and
// keeps pictures of the scenes it was shown in.
#include "../move/MoveTestEnv.cpp"  // NOLINT(bugprone-suspicious-include)
