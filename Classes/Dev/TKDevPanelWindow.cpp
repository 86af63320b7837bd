/*
 * Shows the developer panel's registered actions as a paged list of text rows on a coloured layer.
 * rebuild turns the current page of TKDevPanel::entries() into Row records and labels: group
 * headings, action rows holding their entry index, and paging rows. A touch is claimed in
 * ccTouchBegan, mapped to a row by rowAt on release, and handled by pressIndex, which either
 * changes page and rebuilds or closes the window and runs the action. The file-level g_open and
 * g_lastPage carry the open window and its page across openings; onEnter and onExit keep g_open in
 * step with the stage.
 */
#include "Dev/TKDevPanelWindow.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKKeyWatch.h"
#include "Ext/TKPopupManager.h"
#include "View/Dlg/TKPopup.h"
#include "View/Layer/TKGameUILayer.h"

using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCSize;

namespace TillKeep {

namespace {

const char* const kBack = "<  previous page";
const char* const kNext = ">  next page";
constexpr float kWidth = 420.0f;
constexpr float kFontSize = 18.0f;
constexpr float kMargin = 10.0f;

// Set in onEnter and cleared in onExit, so it only names a window that is on the stage; toggle
// closes through it.
TKDevPanelWindow* g_open = nullptr;
int g_lastPage = 0;  // the window opens again on the page it was left on

// Adapts toggle to a callback taking no arguments; a defaulted parameter does not make toggle
// itself fit that type.
void toggleWindow() { TKDevPanelWindow::toggle(); }

}  // namespace

// On success the window is autoreleased, so the caller must add it to a parent or retain it to
// keep it.
TKDevPanelWindow* TKDevPanelWindow::create() {
  auto* window = new TKDevPanelWindow();
  if (!window->init()) {
    delete window;
    return nullptr;
  }
  window->autorelease();
  return window;
}

TKDevPanelWindow* TKDevPanelWindow::current() { return g_open; }

// Closing goes through removal, whose onExit clears g_open. The tag and z order are both kTag.
bool TKDevPanelWindow::toggle(CCNode* parent) {
  if (g_open != nullptr) {
    g_open->removeFromParentAndCleanup(true);
    return false;
  }
  if (parent == nullptr) parent = TKGameController::shared()->getUILayer();
  if (parent == nullptr) return false;
  TKDevPanelWindow* window = create();
  if (window == nullptr) return false;
  parent->addChild(window, kTag, kTag);
  return true;
}

void TKDevPanelWindow::installKeyWatch() { TKKeyWatch::watch(SDLK_F2, toggleWindow); }

bool TKDevPanelWindow::init() {
  if (!engine2d::CCLayerColor::initWithColor(engine2d::ccc4(20, 24, 32, 220))) return false;
  // Clamps a stale page when entries shrank: with g_lastPage 3 and only 2 pages the window opens
  // on page 1. pageCount is at least 1, so page never goes below 0.
  page = std::min(g_lastPage, pageCount() - 1);
  rebuild();
  return true;
}

void TKDevPanelWindow::onEnter() {
  engine2d::CCLayerColor::onEnter();
  g_open = this;
  // Swallowing is on, so a touch this window claims in ccTouchBegan does not reach the layers
  // below.
  engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
      this, kTouchPriority, true);
}

void TKDevPanelWindow::onExit() {
  engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  if (g_open == this) g_open = nullptr;
  engine2d::CCLayerColor::onExit();
}

int TKDevPanelWindow::pageCount() const {
  const int n = static_cast<int>(TKDevPanel::entries().size());
  // Ceiling division: 15 entries at 14 per page give 2 pages; no entries still count as one page
  // so paging and clamping stay valid.
  return n == 0 ? 1 : (n + kRowsPerPage - 1) / kRowsPerPage;
}

void TKDevPanelWindow::rebuild() {
  removeAllChildrenWithCleanup(true);
  rows.clear();
  const auto& entries = TKDevPanel::entries();
  const int first = page * kRowsPerPage;
  const int last = std::min(static_cast<int>(entries.size()), first + kRowsPerPage);
  std::string group;
  for (int i = first; i < last; ++i) {
    // A heading is also repeated at the top of each page, so a group that spills over a page break
    // is still labelled.
    if (i == first || entries[i].group != group) {
      group = entries[i].group;
      rows.push_back({"[" + group + "]", -1});
    }
    rows.push_back({"    " + entries[i].label, i});
  }
  // The placeholder uses -1, so it is coloured like a heading and pressing it does nothing.
  if (entries.empty()) rows.push_back({"(no actions)", -1});
  if (page > 0) rows.push_back({kBack, -2});
  // The next page of the last page is the first: the window opens on the
  // page it was left on, and every row stays a few presses away.
  if (pageCount() > 1) rows.push_back({kNext, -3});

  g_lastPage = page;
  // For 14 actions, 2 headings and both paging rows: 18 rows, 10 * 2 + 24 * 18 = 452.
  const float height = kMargin * 2 + rowHeight * static_cast<float>(rows.size());
  const CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
  // As wide as the longest row, within the window.
  float width = kWidth;
  std::vector<CCLabelTTF*> labels;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    CCLabelTTF* label = CCLabelTTF::create(rows[i].text.c_str(), "Arial", kFontSize);
    labels.push_back(label);
    if (label != nullptr) width = std::max(width, label->getContentSize().width + 2 * kMargin);
  }
  // Never narrower than kWidth, even when the game window is smaller.
  width = std::min(width, std::max(kWidth, win.width - 2 * kMargin));
  setContentSize(CCSize(width, height));
  // Pins the top-left corner a margin from the window's top; a panel taller than the window is
  // pinned to the bottom edge instead.
  setPosition(CCPoint(kMargin, std::max(0.0f, win.height - height - kMargin)));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    CCLabelTTF* label = labels[i];
    if (label == nullptr) continue;
    label->setAnchorPoint(CCPoint(0, 0.5f));
    label->setPosition(
        CCPoint(kMargin, height - kMargin - rowHeight * (static_cast<float>(i) + 0.5f)));
    if (rows[i].entry == -1) label->setColor(engine2d::ccc3(255, 214, 120));
    addChild(label);
  }
}

std::vector<std::string> TKDevPanelWindow::rowTexts() const {
  std::vector<std::string> texts;
  for (const Row& row : rows) texts.push_back(row.text);
  return texts;
}

// Inverse of the label layout. With height 452, y = 420 gives (452 - 10 - 420) / 24 = 0.9, so row
// 0; points in the margins or outside the width give -1.
int TKDevPanelWindow::rowAt(const CCPoint& point) const {
  const CCSize size = getContentSize();
  if (point.x < 0 || point.x > size.width || point.y < kMargin || point.y > size.height - kMargin) {
    return -1;
  }
  const int index = static_cast<int>((size.height - kMargin - point.y) / rowHeight);
  return index >= 0 && index < static_cast<int>(rows.size()) ? index : -1;
}

void TKDevPanelWindow::pressIndex(int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  const Row row = rows[index];
  if (row.entry == -2 || row.entry == -3) {
    // Adding pageCount keeps the sum non-negative before the modulo; "next" on the last page wraps
    // to 0.
    page = (page + (row.entry == -2 ? -1 : 1) + pageCount()) % pageCount();
    rebuild();
    return;
  }
  if (row.entry < 0) return;
  const TKDevPanel::Entry entry = TKDevPanel::entries()[row.entry];
  // The window closes first: the action may open a dialog or change the
  // stage under it.
  retain();
  removeFromParentAndCleanup(true);
  if (entry.action) entry.action();
  release();
}

bool TKDevPanelWindow::pressRow(const std::string& text) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Headings and paging rows match their exact text; action rows also match their label without
    // the four-space indent.
    if (rows[i].text == text || rows[i].text == "    " + text) {
      pressIndex(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool TKDevPanelWindow::ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  // Touches on the window are its own; the rest goes to the game. While a
  // modal dialog shows, the dialog has them all.
  TKPopup* dialog = TKPopupManager::shared()->getCurrentPopup();
  if (dialog != nullptr && dialog->isModal()) return false;
  const CCSize size = getContentSize();
  // Claiming the touch is what makes ccTouchEnded arrive for it.
  return engine2d::CCRect(0, 0, size.width, size.height)
      .containsPoint(convertTouchToNodeSpace(touch));
}

void TKDevPanelWindow::ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent*) {
  // The release point picks the row; a release off the rows gives -1, which pressIndex ignores.
  pressIndex(rowAt(convertTouchToNodeSpace(touch)));
}

}  // namespace TillKeep
