#pragma once
// Small fixtures shared by the object-model and container tests.

#include <gtest/gtest.h>

#include <functional>

#include "engine2d.h"

namespace cocoa_test {

/// An object that reports its destruction and exposes its bookkeeping.
class Probe : public engine2d::CCObject {
 public:
  explicit Probe(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Probe() override {
    if (destroyed_) *destroyed_ = true;
    if (onDestroy) onDestroy();
  }
  unsigned int autoreleaseCount() const { return m_uAutoReleaseCount; }
  void forceReferenceCount(unsigned int n) { m_uReference = n; }

  std::function<void()> onDestroy;

 private:
  bool* destroyed_;
};

/// Starts every test with a fresh pool manager and drops it afterwards, so
/// pool state never leaks between tests.
class FreshPools : public ::testing::Test {
 protected:
  void SetUp() override { engine2d::CCPoolManager::purgePoolManager(); }
  void TearDown() override { engine2d::CCPoolManager::purgePoolManager(); }
  static engine2d::CCPoolManager* pools() { return engine2d::CCPoolManager::sharedPoolManager(); }
};

}  // namespace cocoa_test
