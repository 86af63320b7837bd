// Dialog tabs read as selected: the chosen tab is drawn from the lit tab
// picture and every other from the muted one, at the tab's own size; the
// dialogs with tabs draw them only through the one tab look.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Ext/TKTextureController.h"
#include "View/Widget/TKTabLook.h"
#include "engine2d.h"
#include "extensions.h"
#include "gamekit/GameEnv.h"
#include "testkit/GLTestEnv.h"

namespace {

using engine2d::extension::CCControlButton;
using engine2d::extension::CCControlStateNormal;

// Whether `tab`'s background pieces are all cut from the frame `name`.
bool drawnWith(CCControlButton* tab, const char* name) {
  engine2d::CCSpriteFrame* frame =
      TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(name);
  engine2d::extension::CCScale9Sprite* bg = tab->getBackgroundSprite();
  if (frame == nullptr || bg == nullptr || bg->getScale9Image() == nullptr) return false;
  engine2d::CCArray* pieces = bg->getScale9Image()->getChildren();
  if (pieces == nullptr || pieces->count() == 0) return false;
  const engine2d::CCRect area = frame->getRect();
  for (unsigned int i = 0; i < pieces->count(); ++i) {
    auto* piece = static_cast<engine2d::CCSprite*>(pieces->objectAtIndex(i));
    if (piece->getTexture() != frame->getTexture()) return false;
    const engine2d::CCRect cut = piece->getTextureRect();
    if (cut.getMinX() < area.getMinX() - 0.5f || cut.getMaxX() > area.getMaxX() + 0.5f ||
        cut.getMinY() < area.getMinY() - 0.5f || cut.getMaxY() > area.getMaxY() + 0.5f) {
      return false;
    }
  }
  return true;
}

class TabLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    gamekit::useGameResources();
  }
};

TEST_F(TabLook, TheChosenTabIsDrawnLitTheOthersMutedAtTheirOwnSize) {
  const struct {
    bool wide;
    const char* lit;
    const char* muted;
  } cases[] = {{false, "DlgTabBtnSelected.png", "DlgTabBtnUnselected.png"},
               {true, "DlgTabBtn2Selected.png", "DlgTabBtn2Unselected.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wide ? "wide" : "narrow");
    CCControlButton* tab = CCControlButton::create();
    ASSERT_NE(tab, nullptr);
    tab->setPreferredSize(engine2d::CCSize(150, 50));
    // Chosen, not chosen, chosen again: each look replaces the last.
    for (bool chosen : {true, false, true}) {
      TillKeep::setTabLook(tab, chosen, c.wide);
      EXPECT_TRUE(drawnWith(tab, chosen ? c.lit : c.muted)) << chosen;
      EXPECT_FALSE(drawnWith(tab, chosen ? c.muted : c.lit)) << chosen;
      EXPECT_EQ(tab->getPreferredSize().width, 150);
      EXPECT_EQ(tab->getPreferredSize().height, 50);
    }
    EXPECT_STREQ(TillKeep::tabFrameName(true, c.wide), c.lit);
    EXPECT_STREQ(TillKeep::tabFrameName(false, c.wide), c.muted);
  }
  TillKeep::setTabLook(nullptr, true);  // nothing to draw
}

// The charm gift, friend bar, help, recharge, gift box and charm rank
// dialogs pick no tab picture of their own.
TEST(TabLookUse, DialogsWithTabsDrawThemThroughTheTabLook) {
  const char* const sources[] = {
      "View/Dlg/ConGift/TKConGiftLayer.cpp",      "View/Dlg/Friend/TKFriendLayer2.cpp",
      "View/Dlg/Help/TKHelpLayer.cpp",            "View/Dlg/Recharge/TKRechargeLayer.cpp",
      "View/Dlg/GiftBox/TKFreeGiftBoxLayer.cpp", "View/Dlg/CharmRank/TKCharmRankLayer.cpp"};
  for (const char* source : sources) {
    std::ifstream in(std::string(FARM_SOURCE_DIR) + "/Classes/" + source);
    ASSERT_TRUE(in.good()) << source;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("setTabLook("), std::string::npos) << source;
    for (const char* picture : {"DlgTabBtn", "shopTabBtn_"}) {
      EXPECT_EQ(text.find(picture), std::string::npos) << source << " names " << picture;
    }
  }
}

}  // namespace
