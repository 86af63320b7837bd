/*
 * Provides helpers for tests that load skeleton fixtures from tests/data/skeletons on the headless
 * GL view. SpineFixture pushes an autorelease pool in SetUp. In TearDown it pops that pool, then
 * frees every skeleton data and atlas that load returned. Recorder turns each animation-listener
 * callback into a text line in log. After logging, it calls hook, so a test can react to a
 * callback, for example by changing the animation.
 */
#pragma once
// Skeleton fixtures from tests/data/skeletons (tools/skelgen) on the headless
// GL view, with a recording listener.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine2d.h"
#include "spine/spine.h"
#include "testkit/GLFixtures.h"
#include "testkit/GLTestEnv.h"
#include "testkit/LogSink.h"

namespace spinetest {

inline std::string fixturePath(const std::string& file) {
  // For example, fixturePath("Probe.json") gives the test data folder followed by
  // "/skeletons/Probe.json".
  return std::string(FARM_TEST_DATA_DIR) + "/skeletons/" + file;
}

/// Atlas and data of one fixture skeleton, freed at the end of the test.
class SpineFixture : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    // Objects autoreleased during the test land in this pool and are freed when it is popped in
    // TearDown, before the spine data goes.
    engine2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    // Data is disposed before atlases, the reverse of the order load creates them.
    for (spSkeletonData* d : data_) spSkeletonData_dispose(d);
    for (spAtlas* a : atlases_) spAtlas_dispose(a);
  }
  spSkeletonData* load(const std::string& name, float scale = 1) {
    spAtlas* atlas = spAtlas_readAtlasFile(fixturePath(name + ".atlas").c_str());
    // A missing atlas stops here, before any JSON is read. If the JSON then fails, the atlas stays
    // in atlases_ and is still freed in TearDown.
    if (atlas == nullptr) return nullptr;
    atlases_.push_back(atlas);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    json->scale = scale;
    spSkeletonData* data =
        spSkeletonJson_readSkeletonDataFile(json, fixturePath(name + ".json").c_str());
    spSkeletonJson_dispose(json);
    if (data != nullptr) data_.push_back(data);
    return data;
  }

 private:
  std::vector<spAtlas*> atlases_;
  std::vector<spSkeletonData*> data_;
};

/// Writes every listener call as "<animation>:<type>[:<event>|:<loops>]".
class Recorder : public engine2d::CCObject {
 public:
  void onEvent(spine::CCSkeletonAnimation* skeleton, int track, spEventType type, spEvent* event,
               int loopCount) {
    spTrackEntry* current = skeleton->getCurrent(track);
    // "-" stands for a track with no current entry.
    std::string line = current != nullptr ? current->animation->name : "-";
    // The array is indexed by the event type's value, so it follows the order of spEventType:
    // start, end, complete, event.
    static const char* kTypes[] = {"start", "end", "complete", "event"};
    line += std::string(":") + kTypes[type];
    if (type == SP_ANIMATION_EVENT) line += ":" + event->data->name;
    if (type == SP_ANIMATION_COMPLETE) line += ":" + std::to_string(loopCount);
    log.push_back(line);
    // The hook runs after the line is logged, so callbacks it triggers, such as an end and a start
    // from setAnimation, appear after this line.
    if (hook) hook(skeleton, type);
  }
  void attach(spine::CCSkeletonAnimation* skeleton) {
    skeleton->setAnimationListener(this, animationStateEvent_selector(Recorder::onEvent));
  }
  std::vector<std::string> log;
  std::function<void(spine::CCSkeletonAnimation*, spEventType)> hook;
};

}  // namespace spinetest
