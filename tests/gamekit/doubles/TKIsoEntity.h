#pragma once
// Test doubles of the map-object kinds not built yet: each is the real view
// base under its own class name and records what was made and called.

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace gamekit {

struct ViewCalls {
  std::vector<std::string> created;  // class of every view made
  std::vector<const TillKeep::TKIsoEntity*> frames;      // RecordingViews given onEnterFrame
  std::vector<const TillKeep::TKIsoEntity*> ticks;       // RecordingViews given onGameTick
  std::vector<const TillKeep::TKIsoEntity*> fingerOver;  // RecordingViews given onFingerOver
};
ViewCalls& viewCalls();
void resetViewCalls();
void noteViewCreated(const char* className);

/// The real view base, recording the ticks and finger-overs it is given.
class RecordingView : public TillKeep::TKIsoEntity {
 public:
  void onEnterFrame() override { viewCalls().frames.push_back(this); }
  void onGameTick() override { viewCalls().ticks.push_back(this); }
  void onFingerOver() override { viewCalls().fingerOver.push_back(this); }
};

}  // namespace gamekit
