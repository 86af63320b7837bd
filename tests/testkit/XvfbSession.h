#pragma once
// An X server of our own (Xvfb) for the length of a test, and a way to run one
// test of this program again as a child on that server, so that the window
// system the other tests use is left alone.
//
//   TEST(Suite, Name) {
//     if (std::getenv(kChildFlag) != nullptr) { checks(); return; }  // the child
//     testkit::runTestUnderXvfb(kChildFlag, "Suite.Name", "what stays untested");
//   }
#include <sys/types.h>

#include <string>

namespace testkit {

/// Full path of the executable `name` on PATH; empty when there is none.
std::string findProgram(const char* name);

/// What a child test run left behind.
struct ChildRun {
  /// The wait status, or -1 when the child had to be killed after the time limit.
  int status = -1;
  /// Its standard output and error together.
  std::string output;
};

/// Runs the test `testName` of this program again in a child on an Xvfb of its
/// own (see XvfbSession::runTestInChild) and fails the calling test unless the
/// child ends in time with that one test passed. Skips the calling test, with
/// "Xvfb is not installed (Debian package xvfb); " and `untested`, when there
/// is no Xvfb.
void runTestUnderXvfb(const char* childFlag, const char* testName, const char* untested);

class XvfbSession {
 public:
  XvfbSession() = default;
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  /// Starts `program` (the Xvfb executable) and waits up to 15 s for the
  /// display it serves. False with `error` set when it does not come up.
  bool start(const std::string& program, std::string& error);

  /// The display, ":N", once started.
  const std::string& display() const { return display_; }

  /// Runs this test program again, filtered to `testName`, with DISPLAY on
  /// this server, SDL's x11 driver and `childFlag`=1 in its environment.
  /// Waits up to 90 s for its output and 10 s more for it to end (killed
  /// then). False with `error` set when the child cannot be started.
  bool runTestInChild(const char* childFlag, const char* testName, ChildRun& run,
                      std::string& error) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testkit
