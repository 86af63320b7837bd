#pragma once
// Logging and the assertion macro of the engine.

#include <functional>
#include <string>

#include "platform/CCPlatformMacros.h"

namespace engine2d {

/// Upper bound of one log line; longer lines are cut.
constexpr int kMaxLogLength = 16 * 1024;

/// Writes one printf-style line to stderr (a newline is appended).
void CCLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

/// Receives every logged line (without the trailing newline) in addition to
/// stderr. Tests install one to capture lines; pass an empty function to
/// remove it. Main thread only.
using CCLogHook = std::function<void(const std::string& line)>;
void CCLogSetHook(CCLogHook hook);

/// When false, lines go only to the hook (tests that expect noisy output).
void CCLogSetEchoToStderr(bool echo);

}  // namespace engine2d

// The engine never aborts on a failed assertion: it logs and carries on.
#define CCAssert(cond, msg)                                                                   \
  do {                                                                                        \
    if (!(cond)) {                                                                            \
      ::engine2d::CCLog("Assert failed: %s (%s:%d)", (msg) ? (msg) : "", __FILE__, __LINE__); \
    }                                                                                         \
  } while (0)
