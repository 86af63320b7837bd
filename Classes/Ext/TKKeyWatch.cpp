#include "Ext/TKKeyWatch.h"

#include <SDL.h>

#include <atomic>

#include "engine2d.h"

namespace TillKeep {

namespace {

struct WatchedKey {
  int key = 0;
  void (*action)() = nullptr;
  std::atomic<int> presses{0};
};

constexpr int kMostKeys = 8;
WatchedKey g_keys[kMostKeys];
// Entries below this count are complete: the event watch reads no further.
std::atomic<int> g_keyCount{0};

int onKeyEvent(void*, SDL_Event* event) {
  if (event->type != SDL_KEYDOWN || event->key.repeat != 0) return 1;
  const int count = g_keyCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    if (g_keys[i].key == event->key.keysym.sym) ++g_keys[i].presses;
  }
  return 1;
}

// Runs the counted presses' actions once a frame on the game thread.
class KeyPoller : public engine2d::CCObject {
 public:
  void tick(float) {
    const int count = g_keyCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
      for (int n = g_keys[i].presses.exchange(0); n > 0; --n) g_keys[i].action();
    }
  }
};

}  // namespace

bool TKKeyWatch::watch(int key, void (*action)()) {
  if (action == nullptr) return false;
  const int count = g_keyCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    if (g_keys[i].key == key) return g_keys[i].action == action;
  }
  if (count == kMostKeys) return false;
  if (count == 0) {
    static KeyPoller* poller = new KeyPoller();  // lives as long as the game
    SDL_AddEventWatch(onKeyEvent, nullptr);
    engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(KeyPoller::tick), poller, 0.0f, false);
  }
  g_keys[count].key = key;
  g_keys[count].action = action;
  g_keyCount.store(count + 1, std::memory_order_release);
  return true;
}

}  // namespace TillKeep
