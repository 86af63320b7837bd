#pragma once
// The developer panel's window: a plain list on the interface layer of the
// panel's groups and actions. A tap on an action runs it and closes the
// window; the arrows at the bottom page through a long list. F2 in the game
// window opens and closes it; headless runs never watch the key, tests open
// it themselves.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKDevPanelWindow : public engine2d::CCLayerColor {
 public:
  /// Tag and z order of the window on the interface layer: above the
  /// dialogs, below the touch mask.
  static constexpr int kTag = 2950;
  /// Touch priority: before the interface layer and the stage.
  static constexpr int kTouchPriority = -600;
  /// Rows of actions on one page.
  static constexpr int kRowsPerPage = 14;

  static TKDevPanelWindow* create();

  /// Opens the window on the game's interface layer (or `parent` when
  /// given); closes it when it is open. True when it is open afterwards.
  static bool toggle(engine2d::CCNode* parent = nullptr);
  /// The open window, or null.
  static TKDevPanelWindow* current();
  /// Watches the game window's keyboard for F2 (interactive runs only); the
  /// key toggles the window on the next frame.
  static void installKeyWatch();

  bool init() override;
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// The rows shown: "[group]" headings, action labels, "<" and ">".
  std::vector<std::string> rowTexts() const;
  /// Runs what the row of that text does (an action, or paging); false
  /// when no row shows that text.
  bool pressRow(const std::string& text);
  int getPage() const { return page; }
  int pageCount() const;

 private:
  void rebuild();
  int rowAt(const engine2d::CCPoint& point) const;
  void pressIndex(int index);

  struct Row {
    std::string text;
    int entry = -1;   // index into the panel's entries; -1 heading, -2 back, -3 next
  };
  std::vector<Row> rows;
  int page = 0;
  float rowHeight = 24.0f;
};

}  // namespace TillKeep
