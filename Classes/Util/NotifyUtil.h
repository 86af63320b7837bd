#pragma once
// The game's facade over the engine's plain notification center.

#include "engine2d.h"

namespace TillKeep {

class NotifyUtil : public engine2d::CCObject {
 public:
  /// The facade, made on first use and kept for the process.
  static NotifyUtil* shared();

  ~NotifyUtil() override;

  void addObserver(engine2d::CCObject* target, engine2d::SEL_CallFuncO selector, const char* name,
                   engine2d::CCObject* object);
  void removeObserver(engine2d::CCObject* target, const char* name);
  void postNotification(const char* name);
  void postNotification(const char* name, engine2d::CCObject* object);
  int removeAllObservers(engine2d::CCObject* target);

 private:
  NotifyUtil() = default;
};

}  // namespace TillKeep
