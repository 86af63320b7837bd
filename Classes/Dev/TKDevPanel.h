#pragma once
// The developer panel: a key in the game window (F2) opens a list of
// actions for what a player cannot reach in the game yet, and for the
// developer's own tools on the local game server (a befriended second
// player, test letters and levels, an event started now, a monkey let in).
// An action goes once the game has its own way to it (a HUD button, a
// building's tap, a dialog). Headless runs never open it unless a test does.
//
// Areas add their actions from one function each, listed in
// TKDevPanelEntries.cpp; an action runs on the game thread.

#include <functional>
#include <string>
#include <vector>

namespace TillKeep {

class TKDevPanel {
 public:
  struct Entry {
    std::string group;   // e.g. "Friends", "Monkey"
    std::string label;   // what the panel's row shows
    std::function<void()> action;
  };

  /// Adds (or replaces, by group and label) an action.
  static void addEntry(const std::string& group, const std::string& label,
                       std::function<void()> action);
  /// Every action, in the order added; the features' functions run once,
  /// on first use.
  static const std::vector<Entry>& entries();
  /// Runs the action of that group and label; false when there is none.
  static bool run(const std::string& group, const std::string& label);
  /// Forgets every action (tests).
  static void clear();
};

/// Called once by entries(): each feature's function adds its actions.
void addDevPanelEntries();

}  // namespace TillKeep
