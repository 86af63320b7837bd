/*
 * Queues map objects whose skins are built later, and builds at most initStep of them per
 * scheduler tick. add() retains and enqueues an object, and resumes the paused job when the queue
 * goes from empty to one. doIsoInitSkin() pops, builds and releases objects, and pauses itself
 * once the queue is drained; clear() pauses the job and releases everything still unbuilt.
 * shared() runs ensureScheduled on every call, so the job follows a director scheduler that has
 * been replaced.
 */
#include "Controller/TKIsoInitManager.h"

#include "View/Iso/TKIsoEntity.h"

using namespace engine2d;

namespace TillKeep {

TKIsoInitManager* TKIsoInitManager::shared() {
  static TKIsoInitManager* s_manager = [] {
    auto* manager = new TKIsoInitManager();
    manager->init();
    return manager;
  }();
  s_manager->ensureScheduled();
  return s_manager;
}

TKIsoInitManager::TKIsoInitManager() : initStep(10) {}

void TKIsoInitManager::ensureScheduled() {
  // The director's scheduler is new after the director ends and starts
  // again; scheduling again on the same one only keeps the job as it is.
  CCScheduler* current = CCDirector::sharedDirector()->getScheduler();
  if (current == nullptr) {
    return;
  }
  scheduler = current;
  scheduler->scheduleSelector(schedule_selector(TKIsoInitManager::doIsoInitSkin), this, 0.0f,
                              queue.empty());
}

bool TKIsoInitManager::isJobPaused() {
  return scheduler == nullptr || scheduler->isTargetPaused(this);
}

void TKIsoInitManager::add(TKIsoEntity* entity) {
  if (entity == nullptr) {
    return;
  }
  entity->retain();
  queue.push_back(entity);
  if (queue.size() == 1 && scheduler != nullptr) {
    scheduler->resumeTarget(this);
  }
}

void TKIsoInitManager::clear() {
  if (scheduler != nullptr) {
    scheduler->pauseTarget(this);
  }
  while (!queue.empty()) {
    TKIsoEntity* entity = queue.front();
    queue.pop_front();
    entity->release();
  }
}

void TKIsoInitManager::doIsoInitSkin(float /*dt*/) {
  if (queue.empty()) {
    return;
  }
  int built = 0;
  while (!queue.empty()) {
    if (built >= initStep) {
      // Returning here leaves the job running, so the rest is built on the next tick.
      return;
    }
    TKIsoEntity* entity = queue.front();
    queue.pop_front();
    // Objects that already have skins are released without counting toward initStep. Example: with
    // initStep 10, twelve queued objects of which three already have skins need only nine builds,
    // so all twelve are drained in one tick.
    if (!entity->isSkinInitialized()) {
      entity->_initSkin();
      ++built;
    }
    entity->release();
  }
  if (scheduler != nullptr) {
    scheduler->pauseTarget(this);
  }
}

}  // namespace TillKeep
