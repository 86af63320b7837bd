/*
 * Poses skeleton instances on shared skeleton data. Creation lays out bones and slots in fixed
 * storage and applies the setup pose; animations write local bone values and slot attachments
 * sampled from their timelines; spSkeleton_updateWorldTransform then turns local values into world
 * matrices, which spRegionAttachment_computeWorldVertices uses to place attachment corners. World
 * values and vertices are stale after any change to the local pose until the world transform is
 * recomputed. Name lookups are linear scans giving null or -1 on a null argument or no match.
 */
#include "spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Multiplying converts degrees to radians; dividing converts back, as for worldRotation.
constexpr float kDegRad = static_cast<float>(M_PI) / 180.0f;

// Index of the last key at or before `time`; -1 before the first key.
int keyAt(const std::vector<float>& times, float time) {
  // upper_bound gives the first key strictly after time, so one less is the last key at or before
  // it: times {0, 0.5, 1} at 0.5 give key 1, at -0.1 give -1; no keys also give -1.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

// Shortest turn from `from` to `to`, in degrees within (-180, 180].
float wrapDegrees(float d) {
  // fmod keeps the sign of d, then one fold brings it into (-180, 180]: 190 becomes -170, -340
  // becomes 20.
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Value `i` of the timeline at `time`, linear between keys.
float sample(const spTimeline& t, int key, int stride, int i, float time, bool angle) {
  // Values are stored stride per key, so value i of key k is at k * stride + i. At the last key
  // the value holds.
  const size_t n = t.times.size();
  const size_t k = static_cast<size_t>(key);
  const float a = t.values[k * static_cast<size_t>(stride) + static_cast<size_t>(i)];
  if (k + 1 >= n) return a;
  const float b = t.values[(k + 1) * static_cast<size_t>(stride) + static_cast<size_t>(i)];
  const float span = t.times[k + 1] - t.times[k];
  // Keys at the same time would divide by zero; the later key's value is used.
  if (span <= 0) return b;
  const float f = (time - t.times[k]) / span;
  // Angles go the shorter way: a = 170, b = -170 turn by 20, so halfway gives 180 rather than 0.
  if (angle) return a + wrapDegrees(b - a) * f;
  return a + (b - a) * f;
}

}  // namespace

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name) {
  if (data == nullptr || name == nullptr) return nullptr;
  for (const auto& a : data->animations) {
    // Compared by content; with duplicate names the first animation wins.
    if (a->nameStorage == name) return a.get();
  }
  return nullptr;
}

int spSkeletonData_findBoneIndex(const spSkeletonData* data, const char* name) {
  if (data == nullptr || name == nullptr) return -1;
  for (size_t i = 0; i < data->bones.size(); ++i) {
    if (data->bones[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int spSkeletonData_findSlotIndex(const spSkeletonData* data, const char* name) {
  if (data == nullptr || name == nullptr) return -1;
  for (size_t i = 0; i < data->slots.size(); ++i) {
    if (data->slots[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void spSkeletonData_dispose(spSkeletonData* data) { delete data; }

spSkeleton* spSkeleton_create(const spSkeletonData* data) {
  // A null data pointer gives a null skeleton, which the other spSkeleton functions accept.
  if (data == nullptr) return nullptr;
  spSkeleton* s = new spSkeleton();
  s->data = data;
  const size_t boneCount = data->bones.size();
  const size_t slotCount = data->slots.size();
  // The storage is sized once before any address is taken and never resized, so the bone, parent
  // and slot pointers stay valid for the skeleton's life.
  s->boneStorage.resize(boneCount);
  s->slotStorage.resize(slotCount);
  s->boneList.resize(boneCount);
  s->slotList.resize(slotCount);
  for (size_t i = 0; i < boneCount; ++i) {
    spBone* b = &s->boneStorage[i];
    b->data = &data->bones[i];
    // A parent is always an earlier bone, so its index is within the storage and the world pass
    // meets it first.
    if (b->data->parentIndex >= 0) b->parent = &s->boneStorage[b->data->parentIndex];
    s->boneList[i] = b;
  }
  for (size_t i = 0; i < slotCount; ++i) {
    spSlot* slot = &s->slotStorage[i];
    slot->data = &data->slots[i];
    slot->bone = &s->boneStorage[slot->data->boneIndex];
    s->slotList[i] = slot;
  }
  s->boneCount = static_cast<int>(boneCount);
  s->bones = s->boneList.data();
  s->slotCount = static_cast<int>(slotCount);
  s->slots = s->slotList.data();
  // A new skeleton is posed and has world transforms before any update.
  spSkeleton_setToSetupPose(s);
  spSkeleton_updateWorldTransform(s);
  return s;
}

void spSkeleton_dispose(spSkeleton* s) { delete s; }

void spSkeleton_updateWorldTransform(spSkeleton* s) {
  if (s == nullptr) return;
  // Each bone's world matrix is its parent's times its local translation,
  // rotation and scale, so a child under a scaled or mirrored parent is
  // sheared or reflected with it. Parents come before their children, so one
  // pass suffices.
  for (int i = 0; i < s->boneCount; ++i) {
    spBone* b = s->bones[i];
    // The local matrix has columns (cos, sin) x scaleX and (-sin, cos) x scaleY: rotation 90 with
    // unit scales gives la 0, lb -1, lc 1, ld 0.
    const float rad = b->rotation * kDegRad;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const float la = c * b->scaleX;
    const float lb = -sn * b->scaleY;
    const float lc = sn * b->scaleX;
    const float ld = c * b->scaleY;
    const spBone* p = b->parent;
    if (p != nullptr) {
      // The local position is carried through the parent's matrix, so a parent rotated 90 turns a
      // child at (10, 0) to (0, 10) from the parent's origin.
      b->worldX = b->x * p->m00 + b->y * p->m01 + p->worldX;
      b->worldY = b->x * p->m10 + b->y * p->m11 + p->worldY;
      b->m00 = p->m00 * la + p->m01 * lc;
      b->m01 = p->m00 * lb + p->m01 * ld;
      b->m10 = p->m10 * la + p->m11 * lc;
      b->m11 = p->m10 * lb + p->m11 * ld;
    } else {
      b->worldX = b->x;
      b->worldY = b->y;
      b->m00 = la;
      b->m01 = lb;
      b->m10 = lc;
      b->m11 = ld;
    }
    // The rotation and scales the matrix amounts to: the x axis's direction
    // and length, and the y axis's length, negative for a reflection.
    b->worldRotation = std::atan2(b->m10, b->m00) / kDegRad;
    b->worldScaleX = std::hypot(b->m00, b->m10);
    // A negative determinant means a reflection: a parent with scaleY -1 gives m = diag(1, -1),
    // det -1 and worldScaleY -1.
    const float det = b->m00 * b->m11 - b->m01 * b->m10;
    b->worldScaleY = (det < 0 ? -1.0f : 1.0f) * std::hypot(b->m01, b->m11);
  }
}

void spSkeleton_setBonesToSetupPose(spSkeleton* s) {
  if (s == nullptr) return;
  for (int i = 0; i < s->boneCount; ++i) {
    spBone* b = s->bones[i];
    b->x = b->data->x;
    b->y = b->data->y;
    b->rotation = b->data->rotation;
    b->scaleX = b->data->scaleX;
    b->scaleY = b->data->scaleY;
  }
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* s) {
  if (s == nullptr) return;
  for (int i = 0; i < s->slotCount; ++i) {
    spSlot* slot = s->slots[i];
    slot->attachment = slot->data->attachment;
    slot->r = slot->data->r;
    slot->g = slot->data->g;
    slot->b = slot->data->b;
    slot->a = slot->data->a;
  }
}

void spSkeleton_setToSetupPose(spSkeleton* s) {
  spSkeleton_setBonesToSetupPose(s);
  spSkeleton_setSlotsToSetupPose(s);
}

void spSkeleton_update(spSkeleton* s, float delta) {
  // Only the clock moves; posing is done by the animation functions.
  if (s != nullptr) s->time += delta;
}

spBone* spSkeleton_findBone(const spSkeleton* s, const char* name) {
  if (s == nullptr || name == nullptr) return nullptr;
  for (int i = 0; i < s->boneCount; ++i) {
    if (s->bones[i]->data->name == name) return s->bones[i];
  }
  return nullptr;
}

void spRegionAttachment_computeWorldVertices(const spRegionAttachment* a, const spBone* bone,
                                             float* v) {
  // Each corner's bone-space offset goes through the bone's world matrix; v must hold 8 floats in
  // the corner order of offset.
  for (int k = 0; k < 4; ++k) {
    const float x = a->offset[k * 2];
    const float y = a->offset[k * 2 + 1];
    v[k * 2] = x * bone->m00 + y * bone->m01 + bone->worldX;
    v[k * 2 + 1] = x * bone->m10 + y * bone->m11 + bone->worldY;
  }
}

void spAnimation_apply(const spAnimation* animation, spSkeleton* s, float time, bool loop,
                       float alpha) {
  if (animation == nullptr) return;
  // A looping animation wraps at its duration; a period of 0 leaves time unwrapped, so past the
  // end the last keys hold.
  spAnimation_applyWithPeriod(animation, s, time, loop ? animation->duration : 0, alpha);
}

void spAnimation_applyWithPeriod(const spAnimation* animation, spSkeleton* s, float time,
                                 float period, float alpha) {
  if (animation == nullptr || s == nullptr) return;
  // Past the last key the last key holds, so a period longer than the
  // animation shows its end pose until the period is over.
  if (period > 0) time = std::fmod(time, period);
  for (const spTimeline& t : animation->timelines) {
    // Event keys carry no pose and are skipped here.
    if (t.type == SP_TIMELINE_EVENT) continue;
    const int key = keyAt(t.times, time);
    // Before its first key a timeline leaves its bone or slot as it is.
    if (key < 0) continue;  // before the first key
    switch (t.type) {
      case SP_TIMELINE_ROTATE: {
        spBone* b = s->bones[t.index];
        // Keyed rotations are offsets from the setup rotation, blended by the shorter turn: at 170
        // toward -170 with alpha 0.5 the bone moves 10 degrees to 180.
        const float target = b->data->rotation + sample(t, key, 1, 0, time, true);
        b->rotation += wrapDegrees(target - b->rotation) * alpha;
        break;
      }
      case SP_TIMELINE_TRANSLATE: {
        spBone* b = s->bones[t.index];
        // Translations add to the setup position and scales multiply the setup scale; alpha 1 sets
        // the value exactly and 0 leaves it unchanged.
        b->x += (b->data->x + sample(t, key, 2, 0, time, false) - b->x) * alpha;
        b->y += (b->data->y + sample(t, key, 2, 1, time, false) - b->y) * alpha;
        break;
      }
      case SP_TIMELINE_SCALE: {
        spBone* b = s->bones[t.index];
        b->scaleX += (b->data->scaleX * sample(t, key, 2, 0, time, false) - b->scaleX) * alpha;
        b->scaleY += (b->data->scaleY * sample(t, key, 2, 1, time, false) - b->scaleY) * alpha;
        break;
      }
      case SP_TIMELINE_ATTACHMENT:
        // Attachment keys switch without blending, whatever alpha is; a null key clears the slot.
        s->slots[t.index]->attachment = t.attachments[static_cast<size_t>(key)];
        break;
      case SP_TIMELINE_EVENT:
        break;
    }
  }
}
