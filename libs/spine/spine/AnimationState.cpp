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

// Delivers the events of every event timeline with lo < time <= hi, while
// the entry stays current; false once it is not.
bool fireEvents(spAnimationState* state, int track, spTrackEntry* entry, double lo, double hi) {
  for (const spTimeline& t : entry->animation->timelines) {
    if (t.type != SP_TIMELINE_EVENT) continue;
    if (!fireWindow(state, track, entry, t, lo, hi)) return false;
  }
  return isCurrent(state, track, entry);
}

int clampCount(double n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// The events and completions of the entry's advance from `last` to `now`, in
// time order: a looping entry delivers each loop's events, then the
// completion at that loop's end, then the next loop's events. False once the
// entry is no longer current.
bool deliver(spAnimationState* state, int track, spTrackEntry* entry, double last, double now,
             double duration) {
  if (!entry->loop || duration <= 0) {
    if (!fireEvents(state, track, entry, last, now)) return false;
    if (last < duration && now >= duration) {
      const double n = duration <= 0 ? 1 : std::max(1.0, std::floor(now / duration));
      notify(state, track, SP_ANIMATION_COMPLETE, nullptr, clampCount(n));
    }
    return isCurrent(state, track, entry);
  }
  double first = last < 0 ? 0 : std::floor(last / duration);
  const double lastLoop = std::floor(now / duration);
  if (lastLoop - first > kMaxLoopsPerUpdate) first = lastLoop - kMaxLoopsPerUpdate;
  for (double k = first; k <= lastLoop; k += 1) {
    const double lo = last - k * duration;
    const double hi = std::min(now - k * duration, duration);
    if (!fireEvents(state, track, entry, lo, hi)) return false;
    if (k + 1 <= lastLoop) {
      notify(state, track, SP_ANIMATION_COMPLETE, nullptr, clampCount(k + 1));
      if (!isCurrent(state, track, entry)) return false;
    }
  }
  return true;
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
    // Pose: the entry being mixed out first, the new one over it, each
    // repeating with its own period.
    float alpha = 1;
    if (e->previous != nullptr) {
      spTrackEntry* p = e->previous;
      spAnimation_applyWithPeriod(p->animation, skeleton, p->time,
                                  p->loop ? spTrackEntry_getDuration(p) : 0, 1);
      alpha = e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1.0f;
    }
    const float period = spTrackEntry_getDuration(e);
    spAnimation_applyWithPeriod(e->animation, skeleton, e->time, e->loop ? period : 0, alpha);
    if (alpha >= 1 && e->previous != nullptr) {
      retire(state, e->previous);
      e->previous = nullptr;
    }
    // Events and completions, while the entry stays the track's current one.
    if (!deliver(state, track, e, e->lastTime, e->time, period)) continue;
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
