/*
 * Each override of the engine2d script-engine protocol below either has an empty body or returns
 * 0. A derived test class can override only the hooks it cares about and still be installed where
 * an engine is expected, while every other call stays inert.
 */
#pragma once
// A script engine that ignores every call: tests derive from it and override
// only the hooks they record.

#include "script_support/CCScriptSupport.h"

namespace testkit {

class NullScriptEngine : public engine2d::CCScriptEngineProtocol {
 public:
  // The removal hooks keep no bookkeeping, so objects and handler ids passed here are simply
  // dropped.
  void removeScriptObjectByCCObject(engine2d::CCObject*) override {}
  void removeScriptHandler(int) override {}
  int executeNodeEvent(engine2d::CCNode*, int) override { return 0; }
  int executeSchedule(int, float, engine2d::CCNode*) override { return 0; }
  int executeMenuItemEvent(engine2d::CCMenuItem*) override { return 0; }
  int executeNotificationEvent(engine2d::CCNotificationCenter*, const char*) override { return 0; }
  int executeCallFuncActionEvent(engine2d::CCCallFunc*, engine2d::CCObject*) override { return 0; }
  int executeLayerTouchesEvent(engine2d::CCLayer*, int, engine2d::CCSet*) override { return 0; }
  int executeLayerTouchEvent(engine2d::CCLayer*, int, engine2d::CCTouch*) override { return 0; }
  int executeLayerKeypadEvent(engine2d::CCLayer*, int) override { return 0; }
  int executeAccelerometerEvent(engine2d::CCLayer*, engine2d::CCAcceleration*) override {
    return 0;
  }
  int executeEvent(int, const char*, engine2d::CCObject*) override { return 0; }
};

}  // namespace testkit
