#pragma once
// Plays animations on tracks, mixes between them and tells a listener about
// starts, ends, completed loops and user events.
//
// Rules the game relies on:
// - setAnimation with a new entry first delivers END for the entry it
//   replaces (while that is still the current one), then START for the new
//   one; the new entry starts at time 0 with lastTime -1.
// - update advances time; apply poses the skeleton and delivers the user
//   events keyed in (lastTime, time] (wrapping for loops), then COMPLETE when
//   the end is crossed (once without loop; at loop boundaries with
//   loopCount = floor(time / duration)), then sets lastTime = time.
// - The duration is read live from the animation, unless the entry has its
//   own `endTime` (>= 0).
// - Listeners may replace the entry, remove the listener or destroy what
//   owns the state's listener target; delivery stops for a replaced entry and
//   replaced entries are freed only when no delivery is running.

#include <vector>

#include "spine/Skeleton.h"

enum spEventType {
  SP_ANIMATION_START = 0,
  SP_ANIMATION_END = 1,
  SP_ANIMATION_COMPLETE = 2,
  SP_ANIMATION_EVENT = 3
};

struct spAnimationState;
typedef void (*spAnimationStateListener)(spAnimationState* state, int trackIndex, spEventType type,
                                         spEvent* event, int loopCount);

struct spTrackEntry {
  spAnimation* animation = nullptr;
  spTrackEntry* previous = nullptr;  ///< entry being mixed out
  bool loop = false;
  float time = 0;
  float lastTime = -1;
  /// This entry's own loop period; below 0 the animation's duration is used.
  float endTime = -1;
  float timeScale = 1;
  float mixTime = 0;
  float mixDuration = 0;
  bool ended = false;  ///< END delivered
};

struct spMixEntry {
  const spAnimation* from;
  const spAnimation* to;
  float duration;
};

struct spAnimationStateData {
  const spSkeletonData* skeletonData = nullptr;
  float defaultMix = 0;
  std::vector<spMixEntry> mixes;
};

struct spAnimationState {
  spAnimationStateData* data = nullptr;  ///< not owned
  float timeScale = 1;
  spAnimationStateListener listener = nullptr;
  void* rendererObject = nullptr;
  std::vector<spTrackEntry*> tracks;
  int dispatchDepth = 0;
  std::vector<spTrackEntry*> retired;
};

/// The most tracks a state plays at once.
constexpr int kSpMaxTracks = 16;

spAnimationStateData* spAnimationStateData_create(const spSkeletonData* data);
void spAnimationStateData_dispose(spAnimationStateData* data);
/// Any pair is accepted; names the data lacks are ignored (false).
bool spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to,
                                       float duration);
float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from,
                                  const spAnimation* to);

spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* state);
void spAnimationState_update(spAnimationState* state, float delta);
void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton);
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex,
                                            spAnimation* animation, bool loop);
spTrackEntry* spAnimationState_getCurrent(spAnimationState* state, int trackIndex);
void spAnimationState_clearTracks(spAnimationState* state);
/// The entry's loop period: its own endTime when set, else the animation's
/// duration.
float spTrackEntry_getDuration(const spTrackEntry* entry);
