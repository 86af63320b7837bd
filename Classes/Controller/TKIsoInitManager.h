#pragma once
// The deferred skin queue: map objects first drawn far from the screen wait
// here and get their skins built a few per frame, oldest first.

#include <deque>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKIsoInitManager : public engine2d::CCNode {
 public:
  /// The one queue, made on first use.
  static TKIsoInitManager* shared();

  /// Queues `entity` (retained); a queue that was empty starts the frame job.
  void add(TKIsoEntity* entity);
  /// Stops the job and releases every queued object without building it.
  void clear();
  int getInitStep() const { return initStep; }
  void setInitStep(int step) { initStep = step; }
  /// The frame job: builds at most `initStep` missing skins.
  void doIsoInitSkin(float dt);
  /// Objects waiting.
  size_t size() const { return queue.size(); }
  /// True while the frame job is paused.
  bool isJobPaused();

 private:
  TKIsoInitManager();
  /// Schedules the paused frame job on the director's current scheduler.
  void ensureScheduled();
  engine2d::CCScheduler* scheduler = nullptr;
  std::deque<TKIsoEntity*> queue;
  int initStep = 10;
};

}  // namespace TillKeep
