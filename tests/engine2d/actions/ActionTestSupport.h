#pragma once
// Shared pieces of the action tests: a recorder of what actions and
// callbacks did (with the frame they did it in), a probe interval action that
// writes its start, updates and stop there, a callback target, and a fixture
// that runs a scene under the frame pump.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testkit/FramePump.h"

namespace actions_test {

using engine2d::CCActionInterval;
using engine2d::CCNode;
using engine2d::CCObject;

struct Event {
  int frame;
  std::string what;  // "<name>.start", "<name>.update", "<name>.stop", ...
  float t;           // the update's time; 0 for other events
};

/// Collects events; `frame` is the number of the frame being run (0 before
/// the first one).
struct Recorder {
  int frame = 0;
  std::vector<Event> events;

  void add(const std::string& what, float t = 0.0f) { events.push_back({frame, what, t}); }
  /// The events of one frame, as names.
  std::vector<std::string> namesIn(int f) const {
    std::vector<std::string> out;
    for (const Event& e : events) {
      if (e.frame == f) out.push_back(e.what);
    }
    return out;
  }
  /// The update times of one actor, in order.
  std::vector<float> updatesOf(const std::string& name) const {
    std::vector<float> out;
    for (const Event& e : events) {
      if (e.what == name + ".update") out.push_back(e.t);
    }
    return out;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const Event& e : events) n += e.what == what ? 1 : 0;
    return n;
  }
  /// The first frame with this event, or -1.
  int firstFrameOf(const std::string& what) const {
    for (const Event& e : events) {
      if (e.what == what) return e.frame;
    }
    return -1;
  }
};

/// An interval action of a given duration that only records.
class Probe : public CCActionInterval {
 public:
  static Probe* create(float duration, Recorder* rec, const std::string& name) {
    Probe* p = new Probe(rec, name);
    p->initWithDuration(duration);
    p->autorelease();
    return p;
  }
  ~Probe() override { rec_->add(name_ + ".destroyed"); }

  void startWithTarget(CCNode* target) override {
    CCActionInterval::startWithTarget(target);
    rec_->add(name_ + ".start");
  }
  void update(float t) override {
    lastT = t;
    rec_->add(name_ + ".update", t);
  }
  void stop() override {
    rec_->add(name_ + ".stop");
    CCActionInterval::stop();
  }
  CCActionInterval* reverse() override { return Probe::create(m_fDuration, rec_, name_ + "'"); }

  float lastT = -1.0f;

 private:
  Probe(Recorder* rec, std::string name) : rec_(rec), name_(std::move(name)) {}
  Recorder* rec_;
  std::string name_;
};

/// A target for call-function actions. Each callback records itself and runs
/// the optional hook.
class Callee : public CCObject {
 public:
  Callee(Recorder* rec, std::string name) : rec_(rec), name_(std::move(name)) {}
  ~Callee() override {
    if (rec_) rec_->add(name_ + ".destroyed");
  }

  void call() {
    ++calls;
    rec_->add(name_ + ".call");
    if (hook) hook(nullptr, nullptr, nullptr);
  }
  void callN(CCNode* node) {
    ++calls;
    lastNode = node;
    rec_->add(name_ + ".callN");
    if (hook) hook(node, nullptr, nullptr);
  }
  void callND(CCNode* node, void* data) {
    ++calls;
    lastNode = node;
    lastData = data;
    rec_->add(name_ + ".callND");
    if (hook) hook(node, data, nullptr);
  }
  void callO(CCObject* object) {
    ++calls;
    lastObject = object;
    rec_->add(name_ + ".callO");
    if (hook) hook(nullptr, nullptr, object);
  }

  int calls = 0;
  CCNode* lastNode = nullptr;
  void* lastData = nullptr;
  CCObject* lastObject = nullptr;
  std::function<void(CCNode*, void*, CCObject*)> hook;

 private:
  Recorder* rec_;
  std::string name_;
};

/// A fresh director with an empty running scene; the director is purged at
/// the end, so anything still held by it is released and the leak checker
/// sees what remains.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine2d::CCDirector::sharedDirector();
    scene = engine2d::CCScene::create();
    director->runWithScene(scene);
    pump.step();  // the scene enters
  }
  void TearDown() override {
    engine2d::CCDirector::sharedDirector()->end();
    pump.step();
  }

  /// A node added to the running scene.
  CCNode* runningNode() {
    CCNode* n = CCNode::create();
    scene->addChild(n);
    return n;
  }
  /// `n` frames of `dt` seconds each; the recorder counts them.
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      ++rec.frame;
      pump.step(1, dt);
    }
  }

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
  Recorder rec;
};

}  // namespace actions_test
