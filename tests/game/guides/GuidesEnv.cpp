// The tutorial action tests' set-up (scene, stage, notes), shared as it is.
#include "game/tutoractions/TutorActionsEnv.cpp"
