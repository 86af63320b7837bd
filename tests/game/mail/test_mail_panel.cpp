// The friend mailbox's detail panel with its real layout, filled by mail
// kind from rows the test makes: stolen items (five at most), a pet visit's
// charm, the gift wait's countdown and speed-up (never for an accepted
// gear), the titles of the two buttons, a drag that hides the panel, and
// the empty mailbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../dlg/DlgTestEnv.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/NewMail/TKNewFriendMailItem.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GiftState.h"
#include "testkit/GLTestEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKGiftController;
using TillKeep::TKNewFriendMailItem;
using TillKeep::TKNewFriendMailLayer;

// Each value is stored as a CCString under its key, so numeric fields such as "time" or "gameuid"
// reach the panel as text, exactly as the tests write them.
CCDictionary* record(std::initializer_list<std::pair<const char*, std::string>> values) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& v : values) d->setObject(CCString::create(v.second), v.first);
  return d;
}

// Shows the mailbox as a popup once per test, so every test reads panel nodes from a real layout.
class MailPanel : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // After a fatal failure in the base setup, nothing below has an environment to run in.
    if (HasFatalFailure()) return;
    // Each test starts from the gift controller's reset state, not from a wait or gift count an
    // earlier test left behind.
    gamekit::resetTKGiftController();
    dialog = TKNewFriendMailLayer::shared();
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, false, nullptr, nullptr, true);
    // Two frames at 1/60 s let the popup's layout settle before any node is read.
    pump.step(2, 1.0 / 60);
    // Every test reads the tip layer, so a layout without it stops the test here.
    ASSERT_NE(dialog->m_pTipLayer, nullptr);
  }
  void TearDown() override {
    gamekit::resetTKGiftController();
    gamekit::resetPopupManager();
    // The check keeps teardown from creating a shared dialog when none exists.
    if (TKNewFriendMailLayer::hasShared()) TKNewFriendMailLayer::shared()->purgePopup();
    DlgTest::TearDown();
  }
  /// Makes `row` the only row and presses its item button with `event`.
  void press(const char* kind, CCObject* message, unsigned int event = 32) {
    // Clearing all rows first makes the new row index 0, which the button tagged 0 below selects;
    // the default event 32 is what these tests use for a tap, and 2 is passed for a drag.
    CCDictionary* row = CCDictionary::create();
    row->setObject(CCString::create(kind), "type");
    row->setObject(message, "message");
    row->setObject(CCInteger::create(0), "index");
    dialog->getMailRows()->removeAllObjects();
    dialog->getMailRows()->addObject(row);
    // Any item's onItemClick picks its row by the button's tag, so a fresh button and a fresh item
    // stand in for a cell of the table.
    CCControlButton* button = CCControlButton::create();
    button->setTag(0);
    TKNewFriendMailItem::create()->onItemClick(button, event);
  }
  std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  std::string title(CCControlButton* button) {
    // A state with no title gives an empty string, so a missing title fails the comparison instead
    // of dereferencing null.
    CCString* t = button->getTitleForState(CCControlStateNormal);
    return t != nullptr ? t->getCString() : "";
  }
  TKNewFriendMailLayer* dialog = nullptr;
};

TEST_F(MailPanel, StolenItemsShowFiveIconsInARow) {
  // Six stolen entries are given, but only the first five become icons.
  press("thiefMessage", record({{"gameuid", "42"}, {"time", "1"},
                                {"items", "100004:1,100005:2,100006:3,100007:4,100008:5,100009:6"}}));
  EXPECT_TRUE(dialog->m_pTipLayer->isVisible());
  ASSERT_EQ(dialog->m_pItemsLayer->getChildrenCount(), 1u);
  auto* holder = static_cast<CCNode*>(dialog->m_pItemsLayer->getChildren()->objectAtIndex(0));
  ASSERT_EQ(holder->getChildrenCount(), 5u);
  auto* first = static_cast<CCNode*>(holder->getChildren()->objectAtIndex(0));
  const float w = first->getContentSize().width;
  for (unsigned int i = 0; i < 5; ++i) {
    auto* icon = static_cast<CCNode*>(holder->getChildren()->objectAtIndex(i));
    // Icons overlap at 0.8 of the first icon's width: with width 100 they sit at x 0, 80, 160, 240
    // and 320.
    EXPECT_FLOAT_EQ(icon->getPositionX(), i * w * 0.8f) << i;
    auto* count = static_cast<CCLabelTTF*>(icon->getChildren()->objectAtIndex(0));
    EXPECT_EQ(std::string(count->getString()), std::to_string(i + 1));
  }
  // The thief's buttons: ignore, then visit; the follower's are the other way.
  EXPECT_EQ(title(dialog->m_pConfirmBtn), text("mailbox_ignore"));
  EXPECT_EQ(title(dialog->m_pJumpBtn), text("mailbox_GoToFriendHome"));
  // A follower row carries a TKPlayer, not a dictionary, as its message.
  TillKeep::TKPlayer* follower = TillKeep::TKPlayer::create();
  follower->gameuid = 42;
  follower->displayName = "null";
  press("followers", follower);
  EXPECT_EQ(title(dialog->m_pConfirmBtn), text("mailbox_GoToFriendHome"));
  EXPECT_EQ(title(dialog->m_pJumpBtn), text("mailbox_ignore"));
  // With the display name "null", the second info line shows the gameuid "42".
  EXPECT_EQ(std::string(dialog->m_pInfo2TTF->getString()), "42");
  // Switching from the thief's row to the follower's empties the items layer.
  EXPECT_EQ(dialog->m_pItemsLayer->getChildrenCount(), 0u);
}

TEST_F(MailPanel, APetVisitWithoutACountGivesOneCharm) {
  // The "type" inside the message, not the row's kind, marks a pet visit; with no count given, one
  // charm is expected.
  press("thiefMessage", record({{"gameuid", "42"}, {"time", "1"}, {"type", "animalmessage"}}));
  EXPECT_EQ(std::string(dialog->m_pInfo1TTF->getString()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("doMate_action", "", "1"));
  EXPECT_EQ(std::string(dialog->m_pInfo2TTF->getString()), "42");
  EXPECT_FALSE(dialog->m_pConfirmBtn->isVisible());
  EXPECT_TRUE(dialog->m_pJumpBtn->isVisible());
  ASSERT_EQ(dialog->m_pItemsLayer->getChildrenCount(), 1u);
  auto* icon = static_cast<CCNode*>(dialog->m_pItemsLayer->getChildren()->objectAtIndex(0));
  auto* count = static_cast<CCLabelTTF*>(icon->getChildren()->objectAtIndex(0));
  EXPECT_EQ(std::string(count->getString()), "1");
}

TEST_F(MailPanel, TheGiftWaitShowsForReceivedGiftsOnlyWhileItRuns) {
  // A fixed device clock with zero delta makes getCurrentTime return 1600000000, so the ages below
  // are exact.
  gamekit::ScopedDeviceTime clock(1600000000);
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
  TKGiftController* gifts = TKGiftController::shared();
  gamekit::setPendingGiftCount(1);
  const int now = TillKeep::CommUtil::getCurrentTime();
  CCDictionary* gift = record({{"gameuid", "7"}, {"time", "1"}, {"itemId", "100004"}});
  struct Case {
    const char* kind;
    int acceptedAgo;
    bool waiting;
  } cases[] = {{"sendGift", 100, true},
               {"sendGift", 43200, false},  // remaining 0: the receive button
               {"acceptGear", 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.acceptedAgo));
    gifts->acceptTime = now - c.acceptedAgo;
    press(c.kind, gift);
    EXPECT_EQ(dialog->m_pTimeLayer->isVisible(), c.waiting);
    EXPECT_EQ(dialog->speedBgBtn->isVisible(), c.waiting);
    EXPECT_EQ(dialog->m_pJumpBtn->isVisible(), !c.waiting);
    EXPECT_FALSE(dialog->m_pConfirmBtn->isVisible());
  }
  // The countdown of a wait that began 100 s ago.
  gifts->acceptTime = now - 100;
  // The wait has 43200 - 100 = 43100 s left, which is 11 h 58 min 20 s.
  dialog->buildRows();
  EXPECT_TRUE(dialog->isTicking());
  EXPECT_EQ(std::string(dialog->m_pTimeTTF->getString()), "11:58:20");
  // With no pending gift, the next tick stops the countdown and hides the time layer.
  gamekit::setPendingGiftCount(0);
  dialog->onGameTick();
  EXPECT_FALSE(dialog->isTicking());
  EXPECT_FALSE(dialog->m_pTimeLayer->isVisible());
  screenshot("mailbox_panel.png", 1024, 768);
}

TEST_F(MailPanel, ADragHidesThePanelAndAnEmptyMailboxSaysSo) {
  press("askForGift", record({{"gameuid", "7"}, {"time", "1"}, {"itemId", "100004"}}));
  EXPECT_TRUE(dialog->m_pTipLayer->isVisible());
  EXPECT_EQ(title(dialog->m_pJumpBtn), text("freegift_send"));
  // Event 2 stands for a drag, which hides the panel instead of filling it.
  press("askForGift", record({{"gameuid", "7"}, {"time", "1"}, {"itemId", "100004"}}), 2);
  EXPECT_FALSE(dialog->m_pTipLayer->isVisible());
  dialog->getMailRows()->removeAllObjects();
  // With no rows, the loading label is reused to say the mailbox is empty.
  dialog->refreshItems();
  EXPECT_TRUE(dialog->m_pLoadingTTF->isVisible());
  EXPECT_EQ(std::string(dialog->m_pLoadingTTF->getString()), text("mailbox_empty"));
}

TEST_F(MailPanel, DayGroupsAreRecountedAfterARowGoes) {
  const int now = TillKeep::CommUtil::getCurrentTime();
  // Ages 90000 and 100000 fall in the same day group, and 350000 in a later one, so groups begin
  // at rows 1 and 3.
  for (int age : {0, 90000, 100000, 350000}) {
    CCDictionary* row = CCDictionary::create();
    row->setObject(CCString::create("sendGift"), "type");
    row->setObject(record({{"gameuid", "7"}, {"time", std::to_string(now - age)}, {"itemId", "100004"}}),
                   "message");
    dialog->getMailRows()->addObject(row);
  }
  auto groups = [&] {
    std::string out;
    // The special indexes are CCStrings holding the row indexes where a day group begins.
    CCArray* list = dialog->getSpecialIndexes();
    for (unsigned int i = 0; i < list->count(); ++i) {
      out += std::string(static_cast<CCString*>(list->objectAtIndex(i))->getCString()) + " ";
    }
    return out;
  };
  dialog->refreshItems();
  EXPECT_EQ(groups(), "1 3 ");
  // After row 1 goes, the 100000 s row moves up to index 1 and the 350000 s row to index 2, so the
  // list must be rebuilt to read "1 2".
  dialog->getMailRows()->removeObjectAtIndex(1);
  dialog->refreshItems();
  EXPECT_EQ(groups(), "1 2 ");
  // A row that starts a group is 104 high, making room for its day header; the others are 80.
  EXPECT_FLOAT_EQ(dialog->getTable()->tableCellSizeForIndex(nullptr, 2).height, 104);
  EXPECT_FLOAT_EQ(dialog->getTable()->tableCellSizeForIndex(nullptr, 3).height, 80);
}

TEST_F(MailPanel, ATapOnTheFarmSlidesTheMailboxOutAndClosesIt) {
  press("askForGift", record({{"gameuid", "7"}, {"time", "1"}, {"itemId", "100004"}}));
  CCNode* shown = popups->getChildByTag(TKNewFriendMailLayer::kPopupTag);
  ASSERT_NE(shown, nullptr);
  // Forty frames at 1/60 s give the slide-out time to finish and remove the popup.
  dialog->hide();
  pump.step(40, 1.0 / 60);
  EXPECT_EQ(popups->getChildByTag(TKNewFriendMailLayer::kPopupTag), nullptr);
  // Closing clears the chosen row to -1 and hides the panel.
  EXPECT_EQ(dialog->getChoosedIndex(), -1);
  EXPECT_FALSE(dialog->m_pTipLayer->isVisible());
  // A second hide on a closed mailbox must not fail; the frames after it check that.
  dialog->hide();  // closed already: nothing happens
  pump.step(5, 1.0 / 60);
}

// Opened from the farm, the mailbox slides in over a veil that dims the whole
// window, at any window size (it once covered only the quarter below and left
// of the window's middle).
TEST_F(MailPanel, TheSlideInVeilCoversTheWholeWindow) {
  CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  // The design size is saved so that later tests see the original after the loop changes it.
  const CCSize before = view->getDesignResolutionSize();
  struct Case {
    float width, height;
  };
  for (Case c : {Case{1136, 640}, Case{1024, 768}, Case{960, 640}}) {
    SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
    view->setDesignResolutionSize(c.width, c.height, kResolutionExactFit);
    // Closing first and stepping two frames makes each slide-in start from a closed mailbox.
    dialog->close();
    pump.step(2, 1.0 / 60);
    // The scale is the smaller of the two ratios: 1136x640 gives min(1.109, 0.833) = 0.833, and
    // 1024x768 gives 1.
    TillKeep::TKPopup::setPopupScale(std::min(c.width / 1024.0f, c.height / 768.0f));
    dialog->slideIn();
    // The veil is checked one frame into the slide and again after forty frames, once it is in
    // place.
    for (int frames : {1, 40}) {  // as it starts to slide and once in place
      pump.step(frames, 1.0 / 60);
      CCNode* shown = popups->getChildByTag(TKNewFriendMailLayer::kPopupTag);
      ASSERT_NE(shown, nullptr);
      CCNode* veil = shown->getChildByTag(TKNewFriendMailLayer::kSlideBackdropTag);
      ASSERT_NE(veil, nullptr);
      // Both corners of the veil are taken to world space, and each must reach the window's edges
      // within half a point.
      const CCPoint low = veil->convertToWorldSpace(CCPoint(0, 0));
      const CCSize size = veil->getContentSize();
      const CCPoint high = veil->convertToWorldSpace(CCPoint(size.width, size.height));
      EXPECT_LE(low.x, 0.5f);
      EXPECT_LE(low.y, 0.5f);
      EXPECT_GE(high.x, c.width - 0.5f);
      EXPECT_GE(high.y, c.height - 0.5f);
    }
    // Once in place, the popup sits at x 0.
    EXPECT_FLOAT_EQ(popups->getChildByTag(TKNewFriendMailLayer::kPopupTag)->getPositionX(), 0);
  }
  view->setDesignResolutionSize(before.width, before.height, kResolutionExactFit);
  // The popup scale goes back to 1 so later tests are not laid out at the last case's scale.
  TillKeep::TKPopup::setPopupScale(1.0f);
}

}  // namespace
