#pragma once
// Test double of the channel platform: answers the channel test with a value
// the test chooses (true, like a build without a channel adapter, by default)
// and counts the questions. It defines the same members as the game's own
// platform, whose object is then never taken from the game library.

#include "Support/Channel/SNSPlatform.h"

namespace gamekit {

void setGoogleOrIosChannel(bool answer);
int googleOrIosChannelQueries();

/// Sets the answer for the lifetime of the object, then restores true.
class ScopedChannel {
 public:
  explicit ScopedChannel(bool googleOrIos) { setGoogleOrIosChannel(googleOrIos); }
  ~ScopedChannel() { setGoogleOrIosChannel(true); }
  ScopedChannel(const ScopedChannel&) = delete;
  ScopedChannel& operator=(const ScopedChannel&) = delete;
};

}  // namespace gamekit
