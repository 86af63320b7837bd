// Posing from skeleton data read out of memory: world transforms under
// scaled and mirrored parents, rotate, scale and attachment timelines, the
// shortest turn across +-180 degrees, blends, an entry's own period, trimmed
// atlas regions and name lookups in large files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SpineFixture.h"

namespace {

using spine::CCSkeletonAnimation;

// Skeleton data read from JSON text (and atlas text, without textures).
class PoseData {
 public:
  explicit PoseData(const std::string& json, const std::string& atlasText = "") {
    if (!atlasText.empty()) {
      atlas = spAtlas_create(atlasText.data(), static_cast<int>(atlasText.size()), "", false);
    }
    spSkeletonJson* reader = spSkeletonJson_create(atlas);
    data = spSkeletonJson_readSkeletonData(reader, json.data(), json.size());
    error = reader->error;
    spSkeletonJson_dispose(reader);
  }
  ~PoseData() {
    spSkeletonData_dispose(data);
    spAtlas_dispose(atlas);
  }
  PoseData(const PoseData&) = delete;
  PoseData& operator=(const PoseData&) = delete;

  spAtlas* atlas = nullptr;
  spSkeletonData* data = nullptr;
  std::string error;
};

// The bone's world position after posing the skeleton in its setup pose.
struct Point {
  float x, y;
};

TEST(Pose, ChildrenComposeWithTheirParentsWholeTransform) {
  struct Case {
    const char* what;
    const char* bones;  // root "p", child "c", grandchild "g" at x 10 under c
    Point g;
    float worldRotation;  // of c
    float worldScaleY;    // of c
  } cases[] = {
      {"uniform parent",
       R"({"name":"p","scaleX":2,"scaleY":2},{"name":"c","parent":"p",
        "rotation":90},{"name":"g","parent":"c","x":10})",
       {0, 20},
       90,
       2},
      // A child turned 90 degrees under a parent stretched along x runs along
      // the parent's y axis, which is not stretched.
      {"non-uniform parent",
       R"({"name":"p","scaleX":2},{"name":"c","parent":"p",
        "rotation":90},{"name":"g","parent":"c","x":10})",
       {0, 10},
       90,
       2},
      // Under a mirrored parent a child's turn goes the other way.
      {"mirrored parent",
       R"({"name":"p","scaleX":-1},{"name":"c","parent":"p",
        "rotation":30},{"name":"g","parent":"c","x":10})",
       {-8.660254f, 5},
       150,
       -1},
      {"translated and turned parent",
       R"({"name":"p","x":5,"y":7,"rotation":180},
        {"name":"c","parent":"p","x":1},{"name":"g","parent":"c","x":10})",
       {5 - 11, 7},
       180,
       1},
  };
  for (const Case& c : cases) {
    PoseData pose(std::string(R"({"bones":[)") + c.bones + "]}");
    ASSERT_NE(pose.data, nullptr) << c.what << ": " << pose.error;
    spSkeleton* skeleton = spSkeleton_create(pose.data);
    spSkeleton_updateWorldTransform(skeleton);
    const spBone* g = spSkeleton_findBone(skeleton, "g");
    const spBone* child = spSkeleton_findBone(skeleton, "c");
    EXPECT_NEAR(g->worldX, c.g.x, 1e-4) << c.what;
    EXPECT_NEAR(g->worldY, c.g.y, 1e-4) << c.what;
    EXPECT_NEAR(std::fmod(child->worldRotation + 360, 360), c.worldRotation, 1e-3) << c.what;
    EXPECT_NEAR(child->worldScaleY, c.worldScaleY, 1e-4) << c.what;
    spSkeleton_dispose(skeleton);
  }
}

TEST(Pose, AttachmentCornersFollowAMirroredBone) {
  PoseData pose(R"({"bones":[{"name":"p","scaleX":-1},{"name":"c","parent":"p"}],
    "slots":[{"name":"s","bone":"c","attachment":"a"}],
    "skins":{"default":{"s":{"a":{"x":10,"width":4,"height":2}}}}})");
  ASSERT_NE(pose.data, nullptr) << pose.error;
  spSkeleton* skeleton = spSkeleton_create(pose.data);
  spSkeleton_updateWorldTransform(skeleton);
  float v[8];
  spRegionAttachment_computeWorldVertices(skeleton->slots[0]->attachment, skeleton->slots[0]->bone,
                                          v);
  // Bottom-left (8, -1) in bone space lands at (-8, -1): mirrored in x only.
  EXPECT_NEAR(v[0], -8, 1e-4);
  EXPECT_NEAR(v[1], -1, 1e-4);
  EXPECT_NEAR(v[4], -12, 1e-4);  // top-right (12, 1)
  EXPECT_NEAR(v[5], 1, 1e-4);
  spSkeleton_dispose(skeleton);
}

const char* const kAnimated = R"({
  "bones":[{"name":"b"}],
  "slots":[{"name":"s","bone":"b","attachment":"one"}],
  "skins":{"default":{"s":{"one":{},"two":{}}}},
  "animations":{
    "across":{"bones":{"b":{"rotate":[{"time":0,"angle":170},{"time":1,"angle":-170}]}}},
    "grow":{"bones":{"b":{"scale":[{"time":0,"x":1,"y":1},{"time":2,"x":3,"y":0.5}]}}},
    "swap":{"slots":{"s":{"attachment":[{"time":0,"name":"one"},{"time":0.5,"name":"two"},
                                          {"time":1,"name":null}]}}},
    "zero":{"bones":{"b":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":0}]}}},
    "right":{"bones":{"b":{"rotate":[{"time":0,"angle":90},{"time":1,"angle":90}]}}},
    "turn":{"bones":{"b":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":40}]}}}
  }})";

TEST(Pose, TimelinesInterpolateAndRotationTakesTheShortTurn) {
  PoseData pose(kAnimated);
  ASSERT_NE(pose.data, nullptr) << pose.error;
  spSkeleton* skeleton = spSkeleton_create(pose.data);
  spBone* b = skeleton->bones[0];
  // 170 to -170 is a turn of 20 degrees through 180, not 340 through 0.
  spAnimation_apply(spSkeletonData_findAnimation(pose.data, "across"), skeleton, 0.5f, false, 1);
  EXPECT_NEAR(std::fmod(b->rotation + 360, 360), 180, 1e-3);
  spAnimation_apply(spSkeletonData_findAnimation(pose.data, "across"), skeleton, 0.25f, false, 1);
  EXPECT_NEAR(b->rotation, 175, 1e-3);

  spSkeleton_setToSetupPose(skeleton);
  spAnimation_apply(spSkeletonData_findAnimation(pose.data, "grow"), skeleton, 1, false, 1);
  EXPECT_NEAR(b->scaleX, 2, 1e-5);
  EXPECT_NEAR(b->scaleY, 0.75, 1e-5);
  spAnimation_apply(spSkeletonData_findAnimation(pose.data, "grow"), skeleton, 5, false, 1);
  EXPECT_NEAR(b->scaleX, 3, 1e-5);  // held past the last key

  struct {
    float time;
    const char* attachment;  // null: none
  } swaps[] = {{0, "one"}, {0.49f, "one"}, {0.5f, "two"}, {0.99f, "two"}, {1, nullptr}};
  const spAnimation* swap = spSkeletonData_findAnimation(pose.data, "swap");
  for (const auto& s : swaps) {
    spAnimation_apply(swap, skeleton, s.time, false, 1);
    const spRegionAttachment* a = skeleton->slots[0]->attachment;
    if (s.attachment == nullptr) {
      EXPECT_EQ(a, nullptr) << s.time;
    } else {
      ASSERT_NE(a, nullptr) << s.time;
      EXPECT_EQ(a->name, s.attachment) << s.time;
    }
  }
  spSkeleton_dispose(skeleton);
}

class PoseNode : public ::testing::Test {
 protected:
  void SetUp() override { engine2d::CCPoolManager::sharedPoolManager()->push(); }
  void TearDown() override { engine2d::CCPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(PoseNode, AMixBlendsFromTheOldPoseToTheNew) {
  PoseData pose(kAnimated);
  ASSERT_NE(pose.data, nullptr) << pose.error;
  auto* node = new CCSkeletonAnimation(pose.data);
  node->setMix("zero", "right", 1.0f);
  node->setAnimation(0, "zero", true);
  node->update(0.25f);
  node->setAnimation(0, "right", true);
  spBone* b = node->findBone("b");
  struct {
    float step;
    float rotation;
  } steps[] = {{0.25f, 22.5f}, {0.25f, 45}, {0.5f, 90}, {0.5f, 90}};
  for (const auto& s : steps) {
    node->update(s.step);
    EXPECT_NEAR(b->rotation, s.rotation, 1e-3);
  }
  node->release();
}

TEST_F(PoseNode, AnEntrysOwnPeriodRulesItsPoseToo) {
  PoseData pose(kAnimated);
  ASSERT_NE(pose.data, nullptr) << pose.error;
  auto* node = new CCSkeletonAnimation(pose.data);
  spTrackEntry* entry = node->setAnimation(0, "turn", true);  // 0 to 40 over 1 s
  entry->endTime = 3;
  spBone* b = node->findBone("b");
  struct {
    float step;
    float rotation;
  } steps[] = {{0.5f, 20},   // 0.5 s
               {1.0f, 40},   // 1.5 s: past the keys, the last one holds
               {1.0f, 40},   // 2.5 s
               {1.0f, 20}};  // 3.5 s: the second period, half a second in
  for (const auto& s : steps) {
    node->update(s.step);
    EXPECT_NEAR(b->rotation, s.rotation, 1e-3) << entry->time;
  }
  node->release();
}

TEST(Pose, TrimmedRegionsSitInsideTheirAttachmentAtTheirOffset) {
  // A 40 x 40 image packed without its blank border: 20 x 10 of it, 5 from
  // the left and 25 from the bottom.
  const std::string atlas =
      "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
      "trimmed\n  rotate: false\n  xy: 0, 0\n  size: 20, 10\n  orig: 40, 40\n"
      "  offset: 5, 25\n  index: -1\n"
      "whole\n  rotate: false\n  xy: 20, 0\n  size: 16, 16\n  orig: 16, 16\n"
      "  offset: 0, 0\n  index: -1\n";
  PoseData pose(R"({"bones":[{"name":"b"}],
    "slots":[{"name":"t","bone":"b","attachment":"trimmed"},
             {"name":"w","bone":"b","attachment":"whole"}],
    "skins":{"default":{"t":{"trimmed":{"width":80,"height":80}},
                        "w":{"whole":{"width":16,"height":16}}}}})",
                atlas);
  ASSERT_NE(pose.data, nullptr) << pose.error;
  // Twice the image's size: the packed part covers x -30..10, y 10..30.
  const float* t = pose.data->slots[0].attachment->offset;
  const float trimmed[8] = {-30, 10, -30, 30, 10, 30, 10, 10};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t[i], trimmed[i], 1e-4) << i;
  const float* w = pose.data->slots[1].attachment->offset;
  const float whole[8] = {-8, -8, -8, 8, 8, 8, 8, -8};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(w[i], whole[i], 1e-4) << i;
}

TEST(Pose, ARotatedRegionIsTurnedBackNotMirrored) {
  // 16 x 8 image stored turned a quarter counter-clockwise: 8 wide, 16 high
  // on the page, at the origin of a 64 x 64 page.
  const std::string atlas =
      "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
      "turned\n  rotate: true\n  xy: 0, 0\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n"
      "  index: -1\n";
  PoseData pose(R"({"bones":[{"name":"b"}],"slots":[{"name":"s","bone":"b","attachment":"turned"}],
    "skins":{"default":{"s":{"turned":{"width":16,"height":8}}}}})",
                atlas);
  ASSERT_NE(pose.data, nullptr) << pose.error;
  const float* uv = pose.data->slots[0].attachment->uvs;
  const float u2 = 8.0f / 64, v2 = 16.0f / 64;
  // Corners bottom-left, top-left, top-right, bottom-right of the image: the
  // image's top-left sits at the page rectangle's bottom left, its top edge
  // runs up the rectangle's left side.
  const float expected[8] = {u2, v2, 0, v2, 0, 0, u2, 0};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], expected[i]) << i;
  // A turn keeps the corners' winding; a mirror would reverse it.
  auto cross = [&](int a, int b, int c) {
    return (uv[b * 2] - uv[a * 2]) * (uv[c * 2 + 1] - uv[a * 2 + 1]) -
           (uv[b * 2 + 1] - uv[a * 2 + 1]) * (uv[c * 2] - uv[a * 2]);
  };
  PoseData plain(R"({"bones":[{"name":"b"}],"slots":[{"name":"s","bone":"b","attachment":"turned"}],
    "skins":{"default":{"s":{"turned":{"width":16,"height":8}}}}})",
                 "page.png\nsize: 64,64\nturned\n  rotate: false\n  xy: 0, 0\n  size: 16, 8\n");
  ASSERT_NE(plain.data, nullptr) << plain.error;
  const float* flat = plain.data->slots[0].attachment->uvs;
  const float flatCross =
      (flat[2] - flat[0]) * (flat[5] - flat[1]) - (flat[3] - flat[1]) * (flat[4] - flat[0]);
  EXPECT_GT(cross(0, 1, 2) * flatCross, 0);
}

TEST(Pose, ManyNamesAndReferencesReadInOnePass) {
  // Hundreds of events, bones and attachments, each referenced: the reader
  // resolves every reference (through its maps) to the right one.
  std::string json = R"({"bones":[{"name":"root"})";
  for (int i = 0; i < 300; ++i)
    json += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"root"})";
  json += R"(],"slots":[{"name":"s","bone":"b299","attachment":"a299"}],"skins":{"default":{"s":{)";
  for (int i = 0; i < 300; ++i) {
    json += (i ? "," : "") + std::string("\"a") + std::to_string(i) + R"(":{"width":)" +
            std::to_string(i + 1) + "}";
  }
  json += R"(}}},"events":{)";
  for (int i = 0; i < 300; ++i) {
    json += (i ? "," : "") + std::string("\"e") + std::to_string(i) + R"(":{"int":)" +
            std::to_string(i) + "}";
  }
  json += R"(},"animations":{"all":{"events":[)";
  for (int i = 0; i < 300; ++i) {
    json +=
        (i ? "," : "") + std::string(R"({"time":0,"name":"e)") + std::to_string(299 - i) + "\"}";
  }
  json += R"(],"slots":{"s":{"attachment":[{"time":0,"name":"a7"}]}},
    "bones":{"b150":{"rotate":[{"time":0,"angle":1}]}}}}})";
  PoseData pose(json);
  ASSERT_NE(pose.data, nullptr) << pose.error;
  EXPECT_EQ(pose.data->slots[0].boneIndex, 300);
  EXPECT_FLOAT_EQ(pose.data->slots[0].attachment->width, 300);
  const spAnimation* all = spSkeletonData_findAnimation(pose.data, "all");
  ASSERT_NE(all, nullptr);
  for (const spTimeline& t : all->timelines) {
    if (t.type == SP_TIMELINE_EVENT) {
      ASSERT_EQ(t.events.size(), 300u);
      EXPECT_EQ(t.events[0]->intValue, 299);
      EXPECT_EQ(t.events[299]->data->name, "e0");
    } else if (t.type == SP_TIMELINE_ATTACHMENT) {
      EXPECT_FLOAT_EQ(t.attachments[0]->width, 8);  // a7
    } else {
      EXPECT_EQ(t.index, 151);
    }
  }
}

}  // namespace
