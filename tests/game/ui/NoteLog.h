#pragma once
// Records the notifications of some names, on the game's safe centre and on
// the engine's centre (through NotifyUtil), with their objects.
#include <string>
#include <vector>

#include "Ext/CCSafeNotificationCenter.h"
#include "Util/NotifyUtil.h"
#include "engine2d.h"

namespace uitest {

class NoteLog : public engine2d::CCObject {
 public:
  static NoteLog* create() {
    NoteLog* log = new NoteLog();
    log->autorelease();
    return log;
  }
  ~NoteLog() override {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(
        this);
    TillKeep::NotifyUtil::shared()->removeAllObservers(this);
  }
  void listenSafe(const char* name) {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(NoteLog::onSafe), name, nullptr);
    safeNames_.push_back(name);
  }
  void listenEngine(const char* name) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(NoteLog::onEngine), name,
                                                nullptr);
  }
  /// Names seen, in order (the safe centre hands no name: listen one name
  /// per log, or read `objects`).
  std::vector<engine2d::CCObject*> objects;
  int count = 0;
  int engineCount = 0;

 private:
  void onSafe(engine2d::CCObject* object) {
    objects.push_back(object);
    ++count;
  }
  void onEngine(engine2d::CCObject*) { ++engineCount; }
  std::vector<std::string> safeNames_;
};

}  // namespace uitest
