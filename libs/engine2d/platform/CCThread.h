#pragma once
// Per-thread platform services for the engine's worker threads.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Wraps one pass of a worker thread (the texture loader). Some platforms need
/// a memory pool around code that runs outside the main thread; Linux does
/// not, so creating the pool and destroying the object do nothing.
class CCThread {
 public:
  CCThread() = default;
  ~CCThread() = default;
  CCThread(const CCThread&) = delete;
  CCThread& operator=(const CCThread&) = delete;

  void createAutoreleasePool() {}
};

NS_CC_END
