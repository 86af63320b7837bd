/*
 * Formats each log line into a fixed stack buffer and sends it to stderr and to an optional hook,
 * with one mutex guarding the hook, the echo flag and the output so concurrent lines do not
 * interleave.
 */
#include "platform/CCCommon.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine2d {

namespace {
// Function-local statics are built on first use, so logging works even during other static
// initialisation.
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
CCLogHook& logHook() {
  static CCLogHook hook;
  return hook;
}
bool g_echo = true;
}  // namespace

void CCLog(const char* pszFormat, ...) {
  char buf[kMaxLogLength];
  va_list ap;
  va_start(ap, pszFormat);
  // vsnprintf cuts lines longer than kMaxLogLength - 1 bytes and still terminates the buffer.
  vsnprintf(buf, sizeof(buf), pszFormat, ap);
  va_end(ap);

  std::lock_guard<std::mutex> lock(logMutex());
  if (g_echo) {
    fprintf(stderr, "%s\n", buf);
  }
  if (logHook()) {
    // The hook runs with the mutex held, so it must not call CCLog or the setters below.
    logHook()(std::string(buf));
  }
}

void CCLogSetHook(CCLogHook hook) {
  std::lock_guard<std::mutex> lock(logMutex());
  logHook() = std::move(hook);
}

void CCLogSetEchoToStderr(bool echo) {
  std::lock_guard<std::mutex> lock(logMutex());
  g_echo = echo;
}

}  // namespace engine2d
