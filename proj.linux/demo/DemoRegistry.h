#pragma once
// To add a demo, put a file proj.linux/demo/Demo<Name>.cpp into this folder
// (the build picks up every .cpp here; no CMake edit). In it, write a function
// that builds the demo's scene (autoreleased, null on failure) and register it
// at file scope:  static demo::Registration reg("Name", &makeMyScene);
// The demo menu lists every registered demo by name; Escape returns to it.

#include <string>
#include <vector>

#include "engine2d.h"

namespace demo {

/// Builds a demo's scene; null when it cannot be shown.
using SceneMaker = engine2d::CCScene* (*)();

struct Entry {
  std::string name;
  SceneMaker make;
};

/// Every registered demo, sorted by name.
const std::vector<Entry>& entries();

/// Registers a demo while the program starts.
struct Registration {
  Registration(const char* name, SceneMaker make);
};

}  // namespace demo
