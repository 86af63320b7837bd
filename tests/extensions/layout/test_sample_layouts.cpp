// The sample layouts of the resources (written by tools/layout from
// tools/layout/layouts/*.json) read and bind as the demo expects.

#include <fstream>
#include <iterator>

#include "LayoutTestSupport.h"

using namespace engine2d;
using namespace engine2d::extension;
using layouttest::RecordingTarget;

namespace {

class SampleLayouts : public layouttest::LayoutFixture {
 protected:
  // Loads a compiled layout from the resources tree, two levels above the test data directory, and
  // reads it with owner as the binding target. A missing file gives empty bytes: the failure is
  // recorded with the file's name, but the bytes are still handed to the reader.
  CCNode* read(const char* name, CCObject* owner) {
    std::ifstream in(std::string(FARM_TEST_DATA_DIR) + "/../../Resources/layouts/" + name,
                     std::ios::binary);
    layouttest::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name;
    return keep(layouttest::readBytes(bytes, owner));
  }
};

TEST_F(SampleLayouts, TheDialogBindsItsMembersAndCallbacks) {
  layouttest::RecordingAudio audio;
  // The owner records each member it is given and each callback selector it is asked to resolve,
  // in the order the reader asks.
  auto* owner = static_cast<RecordingTarget*>(keep(RecordingTarget::create()));
  testkit::LogSink log;
  CCNode* dialog = read("demo_dialog.ccbi", owner);
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> members;
  // Only the member names are compared, in the order owner->members yields them.
  for (const auto& m : owner->members) members.push_back(m.first);
  EXPECT_EQ(members, (std::vector<std::string>{"m_panel", "m_title", "m_collect"}));
  EXPECT_EQ(owner->resolved,
            (std::vector<std::string>{"menu:onClose", "control:onCollect", "callfunc:onOpened"}));
  // The reader leaves the root's timelines as its user object, and the dialog's autoplay sequence
  // is already running before the dialog joins the scene.
  auto* timelines = dynamic_cast<CCBAnimationManager*>(dialog->getUserObject());
  ASSERT_NE(timelines, nullptr);
  EXPECT_STREQ(timelines->getRunningSequenceName(), "Open");
  scene->addChild(dialog);
  // Forty default frames are two thirds of a second at 60 a second, long enough for Open's sound
  // keyframe to fire and for Open to complete.
  pump.step(40);
  EXPECT_EQ(audio.played, std::vector<std::string>{"PopUpOpen.caf"});
  EXPECT_EQ(timelines->getLastCompletedSequenceName(), "Open");
  EXPECT_FALSE(log.contains("Unexpected property"));
}

TEST_F(SampleLayouts, TheSceneEmbedsItsWalkingHens) {
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites/farm.plist");
  testkit::LogSink log;
  CCNode* farm = read("demo_scene.ccbi", nullptr);
  ASSERT_NE(farm, nullptr);
  int hens = 0;
  CCObject* object = nullptr;
  // Each direct child of the scene root is checked, and a child with timelines of its own counts
  // as a hen from a nested layout.
  CCARRAY_FOREACH(farm->getChildren(), object) {
    auto* node = static_cast<CCNode*>(object);
    EXPECT_EQ(dynamic_cast<CCBFile*>(node), nullptr);  // every container was replaced
    auto* own = dynamic_cast<CCBAnimationManager*>(node->getUserObject());
    if (own != nullptr) {
      ++hens;
      EXPECT_STREQ(own->getRunningSequenceName(), "Walk");
    }
  }
  // Exactly two children carry their own timelines. Every other child has none.
  EXPECT_EQ(hens, 2);
  EXPECT_FALSE(log.contains("Unexpected property"));
  // No message with the reader's prefix may appear while the scene is read.
  EXPECT_FALSE(log.contains("CCBReader"));
}

}  // namespace
