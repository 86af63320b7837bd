#include "spine/AnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Looping entries deliver the events of at most this many loops per update;
// a very long frame skips the older ones.
constexpr double kMaxLoopsPerUpdate = 16;

void retire(spAnimationState* state, spTrackEntry* entry) {
  if (entry == nullptr) return;
  retire(state, entry->previous);
  entry->previous = nullptr;
  state->retired.push_back(entry);
}

void freeRetired(spAnimationState* state) {
  if (state->dispatchDepth > 0) return;
  for (spTrackEntry* e : state->retired) delete e;
  state->retired.clear();
}

bool isCurrent(const spAnimationState* state, int track, const spTrackEntry* entry) {
  return static_cast<size_t>(track) < state->tracks.size() &&
         state->tracks[static_cast<size_t>(track)] == entry;
}

void notify(spAnimationState* state, int track, spEventType type, spEvent* event, int count) {
  if (state->listener != nullptr) state->listener(state, track, type, event, count);
}

// Delivers the keyed events with lo < time <= hi while the entry stays current.
bool fireWindow(spAnimationState* state, int track, spTrackEntry* entry, const spTimeline& t,
                double lo, double hi) {
  for (size_t i = 0; i < t.times.size(); ++i) {
    const double time = t.times[i];
    if (time <= lo || time > hi) continue;
    if (!isCurrent(state, track, entry)) return false;
    notify(state, track, SP_ANIMATION_EVENT, t.events[i].get(), 0);
  }
  return isCurrent(state, track, entry);
}

void fireEvents(spAnimationState* state, int track, spTrackEntry* entry, double last, double now,
                double duration) {
  for (const spTimeline& t : entry->animation->timelines) {
    if (t.type != SP_TIMELINE_EVENT) continue;
    if (!entry->loop || duration <= 0) {
      if (!fireWindow(state, track, entry, t, last, now)) return;
      continue;
    }
    double first = last < 0 ? 0 : std::floor(last / duration);
    const double lastLoop = std::floor(now / duration);
    if (lastLoop - first > kMaxLoopsPerUpdate) first = lastLoop - kMaxLoopsPerUpdate;
    for (double k = first; k <= lastLoop; k += 1) {
      const double lo = last - k * duration;
      const double hi = std::min(now - k * duration, duration);
      if (!fireWindow(state, track, entry, t, lo, hi)) return;
    }
  }
}

int loopCount(double now, double duration) {
  if (duration <= 0) return 1;
  const double n = std::floor(now / duration);
  if (n < 1) return 1;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

float spTrackEntry_getDuration(const spTrackEntry* entry) {
  if (entry == nullptr || entry->animation == nullptr) return 0;
  return entry->endTime >= 0 ? entry->endTime : entry->animation->duration;
}

spAnimationStateData* spAnimationStateData_create(const spSkeletonData* data) {
  spAnimationStateData* d = new spAnimationStateData();
  d->skeletonData = data;
  return d;
}

void spAnimationStateData_dispose(spAnimationStateData* data) { delete data; }

bool spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to,
                                       float duration) {
  if (data == nullptr) return false;
  const spAnimation* a = spSkeletonData_findAnimation(data->skeletonData, from);
  const spAnimation* b = spSkeletonData_findAnimation(data->skeletonData, to);
  if (a == nullptr || b == nullptr || !std::isfinite(duration)) return false;
  for (spMixEntry& m : data->mixes) {
    if (m.from == a && m.to == b) {
      m.duration = duration;
      return true;
    }
  }
  data->mixes.push_back({a, b, duration});
  return true;
}

float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from,
                                  const spAnimation* to) {
  if (data == nullptr) return 0;
  for (const spMixEntry& m : data->mixes) {
    if (m.from == from && m.to == to) return m.duration;
  }
  return data->defaultMix;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data) {
  spAnimationState* s = new spAnimationState();
  s->data = data;
  s->tracks.reserve(4);
  s->retired.reserve(8);
  return s;
}

void spAnimationState_dispose(spAnimationState* state) {
  if (state == nullptr) return;
  for (spTrackEntry* e : state->tracks) retire(state, e);
  state->tracks.clear();
  state->dispatchDepth = 0;
  freeRetired(state);
  delete state;
}

void spAnimationState_update(spAnimationState* state, float delta) {
  if (state == nullptr) return;
  delta *= state->timeScale;
  for (spTrackEntry* e : state->tracks) {
    if (e == nullptr) continue;
    const float d = delta * e->timeScale;
    e->time += d;
    if (e->previous != nullptr) {
      e->previous->time += d;
      e->mixTime += d;
    }
  }
}

void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton) {
  if (state == nullptr) return;
  ++state->dispatchDepth;
  for (size_t i = 0; i < state->tracks.size(); ++i) {
    spTrackEntry* e = state->tracks[i];
    if (e == nullptr) continue;
    const int track = static_cast<int>(i);
    // Pose: the entry being mixed out first, the new one over it.
    float alpha = 1;
    if (e->previous != nullptr) {
      spAnimation_apply(e->previous->animation, skeleton, e->previous->time, e->previous->loop, 1);
      alpha = e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1.0f;
    }
    spAnimation_apply(e->animation, skeleton, e->time, e->loop, alpha);
    if (alpha >= 1 && e->previous != nullptr) {
      retire(state, e->previous);
      e->previous = nullptr;
    }
    // Events, then completion, while the entry stays the track's current one.
    const double duration = spTrackEntry_getDuration(e);
    const double last = e->lastTime;
    const double now = e->time;
    fireEvents(state, track, e, last, now, duration);
    if (!isCurrent(state, track, e)) continue;
    bool complete = false;
    if (e->loop && duration > 0) {
      complete = std::floor(now / duration) > std::floor(std::max(last, 0.0) / duration);
    } else {
      complete = last < duration && now >= duration;
    }
    if (complete) notify(state, track, SP_ANIMATION_COMPLETE, nullptr, loopCount(now, duration));
    if (isCurrent(state, track, e)) e->lastTime = e->time;
  }
  --state->dispatchDepth;
  freeRetired(state);
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex,
                                            spAnimation* animation, bool loop) {
  if (state == nullptr || animation == nullptr || trackIndex < 0 || trackIndex >= kSpMaxTracks) {
    return nullptr;
  }
  // Entries replaced since the last update are freed now, unless a delivery
  // is running; the entry returned here stays valid until the next call.
  freeRetired(state);
  const size_t track = static_cast<size_t>(trackIndex);
  if (state->tracks.size() <= track) state->tracks.resize(track + 1, nullptr);
  ++state->dispatchDepth;
  // END for whatever is current, while it still is; a listener may itself
  // set another animation, which then ends in turn.
  spTrackEntry* current = nullptr;
  while ((current = state->tracks[track]) != nullptr && !current->ended) {
    current->ended = true;
    notify(state, trackIndex, SP_ANIMATION_END, nullptr, 0);
  }
  spTrackEntry* entry = new spTrackEntry();
  entry->animation = animation;
  entry->loop = loop;
  current = state->tracks[track];
  if (current != nullptr) {
    const float mix = spAnimationStateData_getMix(state->data, current->animation, animation);
    if (mix > 0) {
      // Mix out of the pose the old entry shows; older mixes are dropped.
      retire(state, current->previous);
      current->previous = nullptr;
      entry->previous = current;
      entry->mixDuration = mix;
    } else {
      retire(state, current);
    }
  }
  state->tracks[track] = entry;
  notify(state, trackIndex, SP_ANIMATION_START, nullptr, 0);
  --state->dispatchDepth;
  return entry;
}

spTrackEntry* spAnimationState_getCurrent(spAnimationState* state, int trackIndex) {
  if (state == nullptr || trackIndex < 0 ||
      static_cast<size_t>(trackIndex) >= state->tracks.size()) {
    return nullptr;
  }
  return state->tracks[static_cast<size_t>(trackIndex)];
}

void spAnimationState_clearTracks(spAnimationState* state) {
  if (state == nullptr) return;
  for (size_t i = 0; i < state->tracks.size(); ++i) {
    spTrackEntry* e = state->tracks[i];
    if (e == nullptr) continue;
    if (!e->ended) {
      e->ended = true;
      ++state->dispatchDepth;
      notify(state, static_cast<int>(i), SP_ANIMATION_END, nullptr, 0);
      --state->dispatchDepth;
    }
    if (state->tracks[i] == e) {
      state->tracks[i] = nullptr;
      retire(state, e);
    }
  }
  freeRetired(state);
}
