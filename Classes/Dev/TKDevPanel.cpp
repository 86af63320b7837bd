/*
 * Keeps the panel's rows in a function-local static vector that is filled lazily: the first call
 * to entries() or run() calls addDevPanelEntries once. clear() empties the rows and resets the
 * flag, so the next call fills them again.
 */
#include "Dev/TKDevPanel.h"

#include <utility>

namespace TillKeep {

namespace {

std::vector<TKDevPanel::Entry>& table() {
  static std::vector<TKDevPanel::Entry> rows;
  return rows;
}

bool& filled() {
  static bool done = false;
  return done;
}

void fillOnce() {
  if (filled()) return;
  // The flag is set before filling, so a call to entries() or run() made during the fill returns
  // the rows so far instead of filling again.
  filled() = true;
  addDevPanelEntries();
}

}  // namespace

void TKDevPanel::addEntry(const std::string& group, const std::string& label,
                          std::function<void()> action) {
  for (auto& row : table()) {
    if (row.group == group && row.label == label) {
      row.action = std::move(action);
      return;
    }
  }
  table().push_back({group, label, std::move(action)});
}

const std::vector<TKDevPanel::Entry>& TKDevPanel::entries() {
  fillOnce();
  return table();
}

bool TKDevPanel::run(const std::string& group, const std::string& label) {
  fillOnce();
  for (const auto& row : table()) {
    if (row.group == group && row.label == label) {
      if (row.action) row.action();
      return true;
    }
  }
  return false;
}

void TKDevPanel::clear() {
  table().clear();
  filled() = false;
}

}  // namespace TillKeep
