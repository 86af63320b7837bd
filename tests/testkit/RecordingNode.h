#pragma once
// Nodes and scenes that write their lifecycle, drawing and timer calls to an
// event list, for tests of call order.
//
//   std::vector<std::string> log;
//   auto* scene = testkit::RecordingScene::create(&log, "A");
//   auto* child = testkit::RecordingNode::create(&log, "a1");
//   scene->addChild(child);
//   ... run frames ...
//   EXPECT_EQ(log, (std::vector<std::string>{"a1.onEnter", "A.onEnter", ...}));
//
// Entries are "<name>.<event>" with the events onEnter, onEnterTransitionDidFinish,
// onExitTransitionDidStart, onExit, cleanup, draw, update, tick, tock and
// destroyed. onEnter is written after the base class ran (so children, which
// enter first, come first); every other event is written on entry. `on` holds
// optional hooks keyed by event name, run right after the entry is written.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace testkit {

template <class Base>
class Recording : public Base {
 public:
  static Recording* create(std::vector<std::string>* log, const std::string& name) {
    Recording* node = new Recording(log, name);
    if (!node->init()) {
      delete node;
      return nullptr;
    }
    node->autorelease();
    return node;
  }

  ~Recording() override { record("destroyed"); }

  void onEnter() override {
    Base::onEnter();
    record("onEnter");
  }
  void onEnterTransitionDidFinish() override {
    record("onEnterTransitionDidFinish");
    Base::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    record("onExitTransitionDidStart");
    Base::onExitTransitionDidStart();
  }
  void onExit() override {
    record("onExit");
    Base::onExit();
  }
  void cleanup() override {
    record("cleanup");
    Base::cleanup();
  }
  void draw() override { record("draw"); }
  void update(float dt) override {
    record("update");
    Base::update(dt);
  }
  /// Timer callbacks; the last argument is kept in lastDt.
  void tick(float dt) {
    lastDt = dt;
    record("tick");
  }
  void tock(float dt) {
    lastDt = dt;
    record("tock");
  }

  const std::string& name() const { return name_; }

  std::map<std::string, std::function<void()>> on;
  float lastDt = 0.0f;

 private:
  Recording(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

  void record(const char* event) {
    if (log_) log_->push_back(name_ + "." + event);
    auto it = on.find(event);
    if (it != on.end() && it->second) it->second();
  }

  std::vector<std::string>* log_;
  std::string name_;
};

using RecordingNode = Recording<engine2d::CCNode>;
using RecordingScene = Recording<engine2d::CCScene>;

/// The entries of `log` that end with ".<event>", in order.
std::vector<std::string> eventsOf(const std::vector<std::string>& log, const std::string& event);

}  // namespace testkit
