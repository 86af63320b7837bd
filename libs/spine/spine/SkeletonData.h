#pragma once
// Skeleton data: the shared, read-only description of a skeleton (bones,
// slots, region attachments, events, animations). Many skeletons use one.

#include <memory>
#include <string>
#include <vector>

struct spAtlasRegion;

struct spBoneData {
  std::string name;
  int parentIndex = -1;  ///< -1 for a root; always an earlier bone
  float length = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// A textured rectangle attached to a slot's bone.
struct spRegionAttachment {
  std::string name;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  /// Corners in bone space: bottom-left, top-left, top-right, bottom-right (x, y each).
  float offset[8] = {};
  /// Texture coordinates of the same corners.
  float uvs[8] = {};
  spAtlasRegion* region = nullptr;  ///< null when read without an atlas
};

struct spSlotData {
  std::string name;
  int boneIndex = 0;
  float r = 1, g = 1, b = 1, a = 1;
  spRegionAttachment* attachment = nullptr;  ///< setup attachment, or null
  /// Every attachment of the default skin for this slot.
  std::vector<std::unique_ptr<spRegionAttachment>> skin;
};

struct spEventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

/// A user event keyed in an animation; handed to listeners as is.
struct spEvent {
  const spEventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

enum spTimelineType {
  SP_TIMELINE_ROTATE,
  SP_TIMELINE_TRANSLATE,
  SP_TIMELINE_SCALE,
  SP_TIMELINE_ATTACHMENT,
  SP_TIMELINE_EVENT
};

struct spTimeline {
  spTimelineType type = SP_TIMELINE_ROTATE;
  int index = 0;  ///< bone (rotate, translate, scale) or slot (attachment)
  /// Key times, ascending.
  std::vector<float> times;
  /// Values per key: one (rotate) or two (translate, scale).
  std::vector<float> values;
  std::vector<spRegionAttachment*> attachments;  ///< attachment keys (null: none)
  std::vector<std::unique_ptr<spEvent>> events;  ///< event keys
};

struct spAnimation {
  explicit spAnimation(const std::string& n) : nameStorage(n), name(nameStorage.c_str()) {}
  spAnimation(const spAnimation&) = delete;
  spAnimation& operator=(const spAnimation&) = delete;

  std::string nameStorage;
  const char* name;
  /// Seconds; the last key time. Writable: track entries read it live.
  float duration = 0;
  std::vector<spTimeline> timelines;
};

struct spSkeletonData {
  std::vector<spBoneData> bones;
  std::vector<spSlotData> slots;
  std::vector<std::unique_ptr<spEventData>> events;
  std::vector<std::unique_ptr<spAnimation>> animations;
};

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name);
int spSkeletonData_findBoneIndex(const spSkeletonData* data, const char* name);
int spSkeletonData_findSlotIndex(const spSkeletonData* data, const char* name);
void spSkeletonData_dispose(spSkeletonData* data);
