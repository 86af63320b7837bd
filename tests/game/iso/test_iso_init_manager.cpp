// The deferred skin queue: a bounded number of skins per frame, oldest
// first, the frame job paused while the queue is empty.

#include <gtest/gtest.h>

#include <vector>

#include "Controller/TKIsoInitManager.h"
#include "IsoTestEnv.h"

using isotest::CountingView;
using TillKeep::TKIsoInitManager;

namespace {

class IsoInitManager : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    queue = TKIsoInitManager::shared();
    queue->clear();
    // The engine's timer lets its very first frame pass: run one entry
    // through so that every case starts on a counting timer.
    queue->add(CountingView::create());
    frame();
    frame();
    ASSERT_EQ(0u, queue->size());
  }
  void TearDown() override {
    queue->clear();
    queue->setInitStep(10);
    IsoTest::TearDown();
  }
  std::vector<CountingView*> views(int n) {
    std::vector<CountingView*> made;
    for (int i = 0; i < n; ++i) made.push_back(CountingView::create());
    return made;
  }
  /// One frame of the engine's scheduler.
  void frame() { engine2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60); }
  int built(const std::vector<CountingView*>& vs) {
    int n = 0;
    for (CountingView* v : vs) n += v->skins;
    return n;
  }
  TKIsoInitManager* queue = nullptr;
};

TEST_F(IsoInitManager, BuildsTenAFrameThenPauses) {
  EXPECT_EQ(10, queue->getInitStep());
  EXPECT_TRUE(queue->isJobPaused());
  std::vector<CountingView*> vs = views(25);
  for (CountingView* v : vs) queue->add(v);
  EXPECT_FALSE(queue->isJobPaused());
  const int expected[] = {10, 20, 25};
  for (int total : expected) {
    frame();
    EXPECT_EQ(total, built(vs));
  }
  EXPECT_TRUE(queue->isJobPaused());
  EXPECT_EQ(0u, queue->size());
  // oldest first: the first ten went in the first frame
  for (CountingView* v : vs) EXPECT_EQ(1, v->skins);
}

TEST_F(IsoInitManager, BuiltSkinsCostNothing) {
  std::vector<CountingView*> vs = views(12);
  for (int i = 0; i < 5; ++i) vs[static_cast<size_t>(i) * 2]->_initSkin();
  for (CountingView* v : vs) queue->add(v);
  frame();
  EXPECT_EQ(0u, queue->size());
  for (CountingView* v : vs) EXPECT_EQ(1, v->skins);  // none built twice
  EXPECT_TRUE(queue->isJobPaused());
}

TEST_F(IsoInitManager, NullAndClear) {
  queue->add(nullptr);
  EXPECT_EQ(0u, queue->size());
  EXPECT_TRUE(queue->isJobPaused());

  std::vector<CountingView*> vs = views(3);
  for (CountingView* v : vs) {
    EXPECT_EQ(1u, v->retainCount());  // autoreleased, not yet drained
    queue->add(v);
    EXPECT_EQ(2u, v->retainCount());
  }
  queue->clear();
  EXPECT_TRUE(queue->isJobPaused());
  for (CountingView* v : vs) EXPECT_EQ(1u, v->retainCount());
  frame();
  EXPECT_EQ(0, built(vs));
}

TEST_F(IsoInitManager, AddingToAFilledQueueKeepsTheJobRunning) {
  queue->setInitStep(1);
  std::vector<CountingView*> vs = views(3);
  queue->add(vs[0]);
  queue->add(vs[1]);
  frame();
  EXPECT_FALSE(queue->isJobPaused());
  queue->add(vs[2]);
  frame();
  frame();
  EXPECT_EQ(3, built(vs));
  EXPECT_TRUE(queue->isJobPaused());
}

TEST_F(IsoInitManager, AViewLeavingTheStageStillGetsItsTurn) {
  CountingView* v = CountingView::create();
  engine2d::CCNode* layer = engine2d::CCNode::create();
  layer->addChild(v);
  queue->add(v);
  layer->removeChild(v, true);
  frame();
  EXPECT_EQ(1, v->skins);
}

}  // namespace
