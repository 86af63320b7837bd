// The developer panel's window: F2 in the game window opens and closes it,
// it pages through a long list, and a row runs its action.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "Dev/TKDevPanel.h"
#include "Dev/TKDevPanelWindow.h"
#include "MoveTestEnv.h"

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

}  // namespace
}  // namespace movetest
