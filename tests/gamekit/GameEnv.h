#pragma once
// Test set-up for game code.
//
//   gamekit::useGameResources();          // Resources/ of the source tree,
//                                         // a fresh settings store
//   gamekit::ScopedDeviceTime clock(1000000);  // CommUtil::getCurrentTime()
//   clock.advance(51);                         // reads 1000000, then 1000051
//
// Main thread only.

#include <string>

namespace gamekit {

/// The repository's Resources/ directory, ending in "/".
std::string gameResourceDir();
/// tests/data/game/ of the source tree, ending in "/".
std::string gameTestDataDir();

/// Resolves resource names against Resources/ of the source tree and gives
/// the settings store a new empty directory of this process; drops the
/// settings list and the settings store so that both are read again.
void useGameResources();

/// A new empty directory under the system's temporary directory.
std::string makeTempDir();

/// The client as the tests run it: version "1.0", locale "en_US", the
/// distribution channel `channel` ("ios", "dev", ...), an empty settings
/// store and no server time difference.
void useTestClient(const std::string& channel);

/// Makes `xml` the game's configuration: the document is written as
/// "database.local.xml" into a new directory and read from there; the other
/// resources (texts, settings list) still come from Resources/.
void useConfigurationDocument(const std::string& xml);

/// Runs the game's device wall clock at a time the test sets; the server time
/// difference is 0 while it lives unless the test sets one. Restores the
/// real clock and a difference of 0 when it ends.
class ScopedDeviceTime {
 public:
  explicit ScopedDeviceTime(long long seconds);
  ~ScopedDeviceTime();
  ScopedDeviceTime(const ScopedDeviceTime&) = delete;
  ScopedDeviceTime& operator=(const ScopedDeviceTime&) = delete;

  void set(long long seconds) { now_ = seconds; }
  void advance(long long seconds) { now_ += seconds; }
  long long now() const { return now_; }

 private:
  long long now_;
};

}  // namespace gamekit
