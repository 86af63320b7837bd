// Linux entry point. Until the game exists this runs the engine demo.
#include <cstdio>

#include "engine2d.h"

int main(int, char**) {
  engine2d::CCLog("engine2d demo: the runtime core is built; nothing to draw yet.");
  return 0;
}
