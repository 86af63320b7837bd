#pragma once
// The base of the channel classes: a reference count of their own, apart
// from the engine object's, starting at 1. The channel objects live through
// these three operations only.

#include "engine2d.h"

namespace TillKeep {

class SNSBase : public engine2d::CCObject {
 public:
  SNSBase() = default;
  ~SNSBase() override = default;

  /// Adds 1 to the count.
  virtual void retain();
  /// Takes 1 from the count; the object deletes itself when it reaches 0.
  virtual void release();
  virtual int retainCount();

 private:
  int m_snsReferenceCount = 1;
};

}  // namespace TillKeep
