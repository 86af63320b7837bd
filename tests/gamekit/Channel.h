#pragma once
// The build's channel value for game tests. The channel platform reads it
// from the settings list ("SNS_CHANNEL"); this helper puts a settings list
// with the chosen value in front of the resources in use (the rest of the
// list as it was) and lets the platform select again.
//
//   gamekit::ScopedChannel store("quellan");   // the live store channel
//   ... SNSPlatform::shared() now has SNSQuellanChannel ...
//
// "dev" (the desktop channel) answers like a Google Play or iOS build in
// every channel test; "quellan" like any store channel.

#include <string>
#include <vector>

namespace gamekit {

class ScopedChannel {
 public:
  explicit ScopedChannel(const std::string& value);
  ~ScopedChannel();
  ScopedChannel(const ScopedChannel&) = delete;
  ScopedChannel& operator=(const ScopedChannel&) = delete;

 private:
  std::vector<std::string> searchPaths_;
};

/// Drops the channel platform and selects again from the settings list in
/// use (the selection logs its channel value: done here, not in the test).
void resetChannelPlatform();

/// Makes the platform forward to an adapter that writes the game's channel
/// calls into the feature log ("SNSPlatform::uploadScore(7)",
/// "SNSPlatform::getChannalGameFriend") and answers as the desktop channel,
/// until resetChannelPlatform().
void useRecordingChannel();

}  // namespace gamekit
