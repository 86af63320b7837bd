#pragma once
// Desktop keys as game actions: the window's event watch (which SDL may run
// on another thread than the game's) counts the presses of each watched key,
// and once a frame, on the game thread, each press runs its key's action
// once. A held key's repeats are not presses.

namespace TillKeep {

class TKKeyWatch {
 public:
  /// Runs `action` on the game thread once for each press of the SDL key
  /// `key`, from the next frame on. A key watched already keeps its first
  /// action; false when the key is not watched (its action differs, or the
  /// table of keys is full).
  static bool watch(int key, void (*action)());
};

}  // namespace TillKeep
