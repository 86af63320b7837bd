#pragma once
// Shared set-up of the protocol tests: known device values, empty session
// values, fresh doubles, the test signing key, and a clean controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"

namespace nettest {

/// Records the results a command's callbacks receive.
class ResultSink : public engine2d::CCObject {
 public:
  static ResultSink* create();
  void onSuccess(engine2d::CCObject* result);
  void onFail(engine2d::CCObject* result);
  /// Sets both callbacks of `command` to this sink.
  void attach(TillKeep::TKNetCommand* command);

  struct Call {
    bool success;
    int code;
    std::string message;
    engine2d::CCDictionary* data;  // retained by `results`
    TillKeep::TKNetResult* result;
  };
  std::vector<Call> calls;
  engine2d::CCArray* results = nullptr;
  ~ResultSink() override;

  int successes() const;
  int failures() const;
};

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Writes the test salt into a key file and uses it.
  void useTestKey();
  std::string keyDir_;
};

/// The request body text of a command built now.
std::string bodyOf(TillKeep::TKNetCommand* command);

}  // namespace nettest
