// The developer panel's window: F2 in the game window opens and closes it,
// it pages through a long list (and keeps its page), a row runs its action,
// and a modal dialog keeps the touches.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Dev/TKDevPanel.h"
#include "Dev/TKDevPanelWindow.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKPopupManager.h"
#include "MoveTestEnv.h"
#include "gamekit/PopupKit.h"

using TillKeep::TKDevPanel;
using TillKeep::TKDevPanelWindow;

namespace movetest {
namespace {

class DevPanel : public MoveTest {
 protected:
  void TearDown() override {
    if (TKDevPanelWindow::current() != nullptr) TKDevPanelWindow::toggle();
    TKDevPanel::clear();
    MoveTest::TearDown();
  }
  static std::vector<engine2d::CCNode*> children(engine2d::CCNode* node) {
    std::vector<engine2d::CCNode*> out;
    engine2d::CCArray* list = node->getChildren();
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      out.push_back(static_cast<engine2d::CCNode*>(list->objectAtIndex(i)));
    }
    return out;
  }
  void pressKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
    SDL_Event drained;
    while (SDL_PollEvent(&drained) != 0) {
    }
    frames(2);
  }
};

TEST_F(DevPanel, F2OpensAndClosesTheWindow) {
  TKDevPanelWindow::installKeyWatch();
  pressKey(SDLK_F3);
  EXPECT_EQ(TKDevPanelWindow::current(), nullptr);
  pressKey(SDLK_F2);
  ASSERT_NE(TKDevPanelWindow::current(), nullptr);
  EXPECT_EQ(TKDevPanelWindow::current()->getParent(), ui);
  pressKey(SDLK_F2);
  EXPECT_EQ(TKDevPanelWindow::current(), nullptr);
}

TEST_F(DevPanel, PagesAndRunsAnAction) {
  TKDevPanel::clear();
  int runs = 0;
  for (int i = 0; i < TKDevPanelWindow::kRowsPerPage + 3; ++i) {
    TKDevPanel::addEntry("Test", "action " + std::to_string(i), [&runs, i] { runs += i; });
  }
  ASSERT_TRUE(TKDevPanelWindow::toggle(ui));
  TKDevPanelWindow* window = TKDevPanelWindow::current();
  ASSERT_GE(window->pageCount(), 2);
  auto rows = window->rowTexts();
  EXPECT_EQ(rows.front(), "[Test]");
  EXPECT_EQ(rows.back(), ">  next page");
  // Page on to the test's own actions, run the last one: the window closes.
  for (int page = 0; page < window->pageCount() && !window->pressRow("action 16"); ++page) {
    ASSERT_TRUE(window->pressRow(">  next page"));
  }
  EXPECT_EQ(runs, 16);
  EXPECT_EQ(TKDevPanelWindow::current(), nullptr);
  // Headings and unknown rows do nothing.
  ASSERT_TRUE(TKDevPanelWindow::toggle(ui));
  EXPECT_TRUE(TKDevPanelWindow::current()->pressRow("[Test]"));
  EXPECT_NE(TKDevPanelWindow::current(), nullptr);
  EXPECT_FALSE(TKDevPanelWindow::current()->pressRow("no such row"));
}

// The window opens again on the page it was left on, its next page wraps
// to the first, it is as wide as its longest row, and it leaves touches to a
// modal dialog over the game.
TEST_F(DevPanel, ReopensOnItsPageFitsItsRowsAndYieldsToModalDialogs) {
  TKDevPanel::clear();
  const std::string longest(50, 'w');
  for (int i = 0; i < TKDevPanelWindow::kRowsPerPage + 3; ++i) {
    TKDevPanel::addEntry("Test", i == 2 ? longest : "action " + std::to_string(i), [] {});
  }
  ASSERT_TRUE(TKDevPanelWindow::toggle(ui));
  TKDevPanelWindow* window = TKDevPanelWindow::current();
  const int pages = window->pageCount();
  ASSERT_GE(pages, 2);
  // The page with the long row: every row lies inside the window, and the
  // window inside the screen.
  for (int i = 0; i < pages; ++i) {
    const auto rows = window->rowTexts();
    if (std::find(rows.begin(), rows.end(), "    " + longest) != rows.end()) break;
    ASSERT_TRUE(window->pressRow(">  next page"));
  }
  for (engine2d::CCNode* child : children(window)) {
    EXPECT_LE(child->boundingBox().getMaxX(), window->getContentSize().width);
  }
  EXPECT_LE(window->getContentSize().width + window->getPositionX(),
            engine2d::CCDirector::sharedDirector()->getWinSize().width);
  // Closed and opened again: the same page; the last page's next is the first.
  const int page = window->getPage();
  TKDevPanelWindow::toggle();
  ASSERT_TRUE(TKDevPanelWindow::toggle(ui));
  window = TKDevPanelWindow::current();
  EXPECT_EQ(window->getPage(), page);
  while (window->getPage() != pages - 1) ASSERT_TRUE(window->pressRow(">  next page"));
  ASSERT_TRUE(window->pressRow(">  next page"));
  EXPECT_EQ(window->getPage(), 0);

  // A touch on the window: its own, unless a modal dialog shows.
  const engine2d::CCPoint inside =
      window->convertToWorldSpace(engine2d::CCPoint(20, window->getContentSize().height / 2));
  engine2d::CCTouch touch;
  const float winHeight = engine2d::CCDirector::sharedDirector()->getWinSize().height;
  touch.setTouchInfo(1, inside.x, winHeight - inside.y);
  ASSERT_NEAR(touch.getLocation().y, inside.y, 1.0f);
  EXPECT_TRUE(window->ccTouchBegan(&touch, nullptr));
  TillKeep::TKConfirmLayer* confirm = TillKeep::TKConfirmLayer::shared();
  confirm->setInfo("a question");
  TillKeep::TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
  ASSERT_EQ(TillKeep::TKPopupManager::shared()->getCurrentPopup(), confirm);
  EXPECT_FALSE(window->ccTouchBegan(&touch, nullptr));
  gamekit::resetPopupManager();
}

}  // namespace
}  // namespace movetest
