// The harvest drag runs on the stage tests' game scene in a program of its
// own: drawn after other scenes of the same process, the harvest effect's
// frames crash inside the GL driver (not understood yet).
#include "game/stage/StageTestEnv.cpp"  // NOLINT(build/include)
