/*
 * Records HUD calls into one process-wide list through a trace callback installed on first use;
 * every entry point starts recording, so whichever is called first begins it.
 */
#include "gamekit/GuiProbe.h"

namespace gamekit {

namespace {
std::vector<std::string>& calls() {
  static std::vector<std::string> record;
  return record;
}
void startRecording() {
  static bool started = false;
  if (started) return;
  started = true;
  TillKeep::Gui::setCallTrace([](const std::string& call) { calls().push_back(call); });
}
}  // namespace

const std::vector<std::string>& guiCalls() {
  startRecording();
  return calls();
}

void resetGui() {
  startRecording();
  calls().clear();
  TillKeep::Gui::clearTargetOverrides();
}

void setGuiTarget(const std::string& key, const engine2d::CCPoint& point) {
  startRecording();
  TillKeep::Gui::setTargetOverride(key, point);
}

}  // namespace gamekit
