/*
 * create bumps a file counter and returns null; resetProgressBars zeroes the counter.
 */
#include "gamekit/doubles/ProgressBar.h"

namespace {
int g_created = 0;
}

namespace gamekit {
int progressBarsCreated() { return g_created; }
void resetProgressBars() { g_created = 0; }
}  // namespace gamekit

namespace TillKeep {

ProgressBar* ProgressBar::create() {
  ++g_created;
  return nullptr;
}

}  // namespace TillKeep
