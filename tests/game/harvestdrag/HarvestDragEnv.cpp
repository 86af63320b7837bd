// The harvest drag runs on the stage tests' game scene in a program of its
// own: after other scenes of the same process (each ending its director and
// its GL context) the harvest's frames meet objects holding vertex arrays of
// an old context, which crash the driver (see tests/game/tapmenu).
#include "game/stage/StageTestEnv.cpp"  // NOLINT(build/include)
