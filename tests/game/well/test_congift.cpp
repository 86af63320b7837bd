// Gifts for charm against the local game server: which decorations are
// listed and in what order, the rows of four, the send panel's price and
// charm, a gift that moves cash and charm once, too little cash, and a
// refused gift undone.

#include <gtest/gtest.h>

#include "WellDialogsEnv.h"
#include "Controller/TKGameController.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Dlg/ConGift/TKColumn4GiftCell.h"
#include "View/Dlg/ConGift/TKConGiftItem.h"
#include "View/Dlg/ConGift/TKConGiftLayer.h"
#include "View/Dlg/ConGift/TKConGiftManager.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Setting/TKSettingLayer.h"

using TillKeep::TKConGiftLayer;

namespace {

class ConGift : public welltest::WellDialogsTest {
 protected:
  void TearDown() override {
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    gamekit::resetPopupManager();
    if (TKConGiftLayer::hasShared()) TKConGiftLayer::shared()->purgePopup();
    WellDialogsTest::TearDown();
  }
  // Visits a befriended farm (its "reserve2" as given) and opens the dialog.
  TKConGiftLayer* visitAndOpen(int reserve2 = 0, int friendId = 0) {
    if (friendId == 0) friendId = server.makeFriendPlayer(player()->gameuid, "Ann");
    TillKeep::TKPlayer* visited = TillKeep::TKPlayer::create();
    visited->gameuid = friendId;
    visited->displayName = "Ann";
    visited->reserveValue2 = reserve2;
    TillKeep::TKGameController::shared()->setNeighbor(visited);
    TillKeep::TKPopupManager::shared()->showPopup(TKConGiftLayer::shared(), false, nullptr,
                                                  nullptr, true);
    return gamekit::pumpUntil([] { return gamekit::currentPopup() == TKConGiftLayer::shared(); })
               ? TKConGiftLayer::shared()
               : nullptr;
  }
  // Whether `tab` is drawn (its current background) with the frame `name`:
  // the pieces of its nine-slice background are cut from that frame.
  static bool drawnWith(engine2d::extension::CCControlButton* tab, const char* name) {
    engine2d::CCSpriteFrame* frame =
        TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(name);
    engine2d::extension::CCScale9Sprite* bg = tab != nullptr ? tab->getBackgroundSprite() : nullptr;
    if (frame == nullptr || bg == nullptr || !bg->isVisible() || bg->getScale9Image() == nullptr) {
      return false;
    }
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
  // The item ids the list view shows, in its visible rows.
  static std::vector<std::string> shownItems(TKConGiftLayer* dialog) {
    std::vector<std::string> out;
    auto* list = dialog->getTableView();
    if (list == nullptr || list->getParent() == nullptr || list->getTableView() == nullptr) {
      return out;
    }
    for (unsigned int row = 0; row < 4; ++row) {
      engine2d::extension::CCTableViewCell* cell = list->getTableView()->cellAtIndex(row);
      if (cell == nullptr || !cell->isVisible()) continue;
      for (int slot = 0; slot < 4; ++slot) {
        auto* item = dynamic_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(100 + slot));
        if (item != nullptr && item->isVisible()) out.push_back(item->getItemId());
      }
    }
    return out;
  }
  static std::vector<std::string> ids(engine2d::CCArray* list) {
    std::vector<std::string> out;
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      out.push_back(static_cast<engine2d::CCString*>(list->objectAtIndex(i))->getCString());
    }
    return out;
  }
};

TEST_F(ConGift, TheCharmIsAFifthOfTheCatalogueCashPrice) {
  const struct {
    int price, charm;
  } cases[] = {{4, 0}, {5, 1}, {14, 2}, {15, 3}, {9, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(TillKeep::TKConGiftManager::shared()->calSendCharmNum(c.price), c.charm) << c.price;
  }
}

TEST_F(ConGift, DecorationsAreListedCheapestFirstInRowsOfFour) {
  ASSERT_TRUE(start());
  TKConGiftLayer* dialog = visitAndOpen();
  ASSERT_NE(dialog, nullptr);
  // the decorations with a cash price: arch 8, beach chair 10, fountain 15;
  // the water slides (20) and the boat pier (30) are quality decorations of
  // the second tab; buildings of other types never
  EXPECT_EQ(ids(dialog->getSellArr()), (std::vector<std::string>{"290009", "240005", "290010"}));
  ASSERT_EQ(dialog->getRows()->count(), 1u);
  EXPECT_EQ(dialog->getCurListByIdx(0)->count(), 3u);
  EXPECT_EQ(dialog->getCurListByIdx(1), nullptr);

  // A row cell shows its row's items at 210-point steps.
  TillKeep::TKColumn4GiftCell* cell = TillKeep::TKColumn4GiftCell::create();
  cell->drawCell(0);
  for (int i = 0; i < 3; ++i) {
    auto* item = dynamic_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(100 + i));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FLOAT_EQ(item->getPositionX(), 210.0f * i);
  }
  EXPECT_EQ(cell->getChildByTag(103), nullptr);
  auto* first = static_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(100));
  EXPECT_EQ(first->getItemId(), "290009");
  auto* price = dynamic_cast<engine2d::CCLabelTTF*>(first->getItemLayer()->getChildByTag(5));
  auto* charm = dynamic_cast<engine2d::CCLabelTTF*>(first->getItemLayer()->getChildByTag(8));
  EXPECT_EQ(labelText(price), "8");
  EXPECT_EQ(labelText(charm), "1");
  EXPECT_FALSE(first->getItemLayer()->getChildByTag(10)->isVisible());  // not on sale

  // The second tab lists the quality decorations only for a friend whose
  // "reserve2" is 212 or more.
  dialog->onTab2Click(nullptr, 0);
  EXPECT_EQ(dialog->gettabIndex(), 2);
  EXPECT_EQ(dialog->getRows()->count(), 0u);
  dialog->onTab1Click(nullptr, 0);
  gamekit::resetPopupManager();
  TKConGiftLayer::shared()->purgePopup();
  dialog = visitAndOpen(212);
  ASSERT_NE(dialog, nullptr);
  dialog->onTab2Click(nullptr, 0);
  EXPECT_EQ(ids(dialog->getSellArr()), (std::vector<std::string>{"240006", "240007"}));
  ASSERT_EQ(dialog->getRows()->count(), 1u);
  // the cell reused for a shorter row hides the slot the row does not fill
  cell->drawCell(0);
  EXPECT_TRUE(cell->getChildByTag(100)->isVisible());
  EXPECT_TRUE(cell->getChildByTag(101)->isVisible());
  EXPECT_FALSE(cell->getChildByTag(102)->isVisible());
  EXPECT_EQ(static_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(101))->getItemId(), "240007");
}

TEST_F(ConGift, ADecorationOnSaleCostsItsSalePriceOnBothSidesAndBringsTheCatalogueCharm) {
  ASSERT_TRUE(start());
  std::string reply;
  ASSERT_TRUE(server.postControl(
      "/control/player",
      "{\"gameuid\":" + std::to_string(player()->gameuid) + ",\"saleItems\":{\"290010\":8}}",
      &reply))
      << reply;
  ASSERT_TRUE(start());  // the login brings the sale list
  TKConGiftLayer* dialog = visitAndOpen();
  ASSERT_NE(dialog, nullptr);
  TillKeep::TKColumn4GiftCell* cell = TillKeep::TKColumn4GiftCell::create();
  cell->drawCell(0);
  auto* fountain = static_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(102));
  ASSERT_EQ(fountain->getItemId(), "290010");
  auto tagged = [&](int tag) {
    return dynamic_cast<engine2d::CCLabelTTF*>(fountain->getItemLayer()->getChildByTag(tag));
  };
  EXPECT_EQ(labelText(tagged(5)), "15");  // the catalogue price stays on the cell
  EXPECT_EQ(labelText(tagged(9)), "8");
  EXPECT_TRUE(tagged(9)->isVisible());
  EXPECT_TRUE(fountain->getItemLayer()->getChildByTag(10)->isVisible());

  const int cash = player()->points;
  const int charm = player()->charm;
  dialog->updateSendlayerVisiable(true, "290010");
  EXPECT_EQ(labelText(dialog->getCashNum()), "8");
  EXPECT_EQ(labelText(dialog->getCharmNum()), "X3");
  dialog->onSendBtnClick(dialog->getSendBtn(), 0);
  EXPECT_EQ(player()->points, cash - 8);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ConGiftCmd") == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(player()->points, cash - 8);
  EXPECT_EQ(player()->charm, charm + 3);
  // the server took the sale price and counts the catalogue charm
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 8);
  EXPECT_EQ(player()->charm, charm + 3);
}

TEST_F(ConGift, ATapOnAPictureOpensTheSendPanelAndBouncesItADragDoesNot) {
  ASSERT_TRUE(start());
  TKConGiftLayer* dialog = visitAndOpen();
  ASSERT_NE(dialog, nullptr);
  TillKeep::TKColumn4GiftCell* cell = TillKeep::TKColumn4GiftCell::create();
  cell->drawCell(0);
  auto* item = static_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(101));  // beach chair
  engine2d::CCNode* picture = item->getItemLayer()->getChildByTag(1);
  engine2d::extension::CCControlButton* button = nullptr;
  engine2d::CCArray* children = item->getItemLayer()->getChildren();
  for (unsigned int i = 0; button == nullptr && i < children->count(); ++i) {
    button = dynamic_cast<engine2d::extension::CCControlButton*>(children->objectAtIndex(i));
  }
  ASSERT_NE(button, nullptr);
  button->dragFarY = true;  // the finger scrolled the list
  item->onImageBtnClick(button, 0);
  EXPECT_FALSE(dialog->isSendLayerVisiable());
  button->dragFarY = false;
  item->onImageBtnClick(button, 0);
  EXPECT_TRUE(dialog->isSendLayerVisiable());
  EXPECT_EQ(dialog->getSelectedItemId(), 240005);
  EXPECT_FLOAT_EQ(picture->getScale(), 1.2f);
  EXPECT_NE(picture->getActionByTag(TillKeep::TKConGiftItem::kBounceTag), nullptr);
  // the panel is open: another picture's tap does nothing
  auto* other = static_cast<TillKeep::TKConGiftItem*>(cell->getChildByTag(100));
  other->onImageBtnClick(button, 0);
  EXPECT_EQ(dialog->getSelectedItemId(), 240005);
}

TEST_F(ConGift, ThePrivateCaptionFitsBesideItsBoxAndClearOfTheSendButton) {
  ASSERT_TRUE(start());
  TKConGiftLayer* dialog = visitAndOpen();
  ASSERT_NE(dialog, nullptr);
  dialog->updateSendlayerVisiable(true, "290010");
  engine2d::CCLabelTTF* caption = dialog->getCheckBoxLb();
  ASSERT_NE(caption, nullptr);
  ASSERT_FALSE(std::string(caption->getString()).empty());
  // The whole text, wrapped at the field's width, fits its height.
  engine2d::CCLabelTTF* probe = engine2d::CCLabelTTF::create(
      caption->getString(), caption->getFontName(), caption->getFontSize(),
      engine2d::CCSize(caption->getDimensions().width, 0), engine2d::kCCTextAlignmentLeft);
  EXPECT_LE(probe->getContentSize().height, caption->getDimensions().height) << caption->getString();
  EXPECT_FALSE(caption->boundingBox().intersectsRect(dialog->getSendBtn()->boundingBox()));
  EXPECT_FALSE(caption->boundingBox().intersectsRect(dialog->getOkSprite()->boundingBox()));
}

TEST_F(ConGift, AGiftMovesCashAndCharmOnceAndTheNoteGoesWithIt) {
  ASSERT_TRUE(start());
  TKConGiftLayer* dialog = visitAndOpen();
  ASSERT_NE(dialog, nullptr);
  const int cash = player()->points;
  const int charm = player()->charm;
  // the picture's tap opens the send panel; a second tap meanwhile does nothing
  engine2d::CCArray* row = dialog->getCurListByIdx(0);
  ASSERT_NE(row, nullptr);
  dialog->updateSendlayerVisiable(true, "290010");
  EXPECT_TRUE(dialog->isSendLayerVisiable());
  EXPECT_EQ(labelText(dialog->getCashNum()), "15");
  EXPECT_EQ(labelText(dialog->getCharmNum()), "X3");
  EXPECT_EQ(dialog->getMessage(),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("con_gift4", text("heart fountain").c_str()));
  const bool privately = !dialog->getOkSprite()->isVisible();
  dialog->onCheckBoxClick(nullptr, 0);
  EXPECT_EQ(dialog->getOkSprite()->isVisible(), privately);

  // with the cash confirmation on, the first tap does nothing
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  dialog->getSendBtn()->setCanhandle(false);
  dialog->onSendBtnClick(dialog->getSendBtn(), 0);
  EXPECT_EQ(player()->points, cash);
  dialog->getSendBtn()->setCanhandle(true);
  dialog->onSendBtnClick(dialog->getSendBtn(), 0);
  EXPECT_EQ(player()->points, cash - 15);
  EXPECT_EQ(player()->charm, charm + 3);
  EXPECT_FALSE(dialog->isSendLayerVisiable());
  // The charm's heart flies to the HUD (and goes away there: see the
  // flight tests).
  engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500);
  ASSERT_NE(loot, nullptr);
  EXPECT_NE(loot->getChildByTag(TillKeep::UIUtil::flightTag(100037, 3)), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ConGiftCmd") == 1; }));
  const std::string body = lastBodyWith("ConGiftCmd");
  EXPECT_NE(body.find("\"itemid\":290010"), std::string::npos) << body;
  EXPECT_NE(body.find("\"s_points\":3"), std::string::npos) << body;
  EXPECT_NE(body.find(std::string("\"isPrivate\":") + (privately ? "1" : "0")), std::string::npos)
      << body;
  gamekit::pumpFrames(10);
  EXPECT_EQ(player()->points, cash - 15);
  EXPECT_EQ(player()->charm, charm + 3);
  // The server kept the cash it took (the charm it added is its "charmValue").
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 15);
}

TEST_F(ConGift, TooLittleCashSendsNothingAndARefusedGiftIsUndone) {
  ASSERT_TRUE(start());
  TKConGiftLayer* dialog = visitAndOpen(0, 999999);  // a farm that is no friend
  ASSERT_NE(dialog, nullptr);
  const int cash = player()->points;
  const int charm = player()->charm;
  dialog->updateSendlayerVisiable(true, "290010");
  player()->points = 14;
  dialog->onSendBtnClick(dialog->getSendBtn(), 0);
  EXPECT_EQ(toastShown(), text("moneyNotEnough"));
  EXPECT_TRUE(dialog->isSendLayerVisiable());
  EXPECT_EQ(player()->points, 14);
  player()->points = cash;
  dialog->onSendBtnClick(dialog->getSendBtn(), 0);
  EXPECT_EQ(player()->points, cash - 15);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  EXPECT_EQ(player()->charm, charm);
  EXPECT_EQ(commandsSeen("ConGiftCmd"), 1);
}

TEST_F(ConGift, TheFirstShowListsTheFirstTabAndMarksItSelected) {
  // A 1024 x 768 window: the dialog and its layout outlive a close (a small
  // screen frees them).
  struct ScreenKept {
    bool was = TillKeep::TKGlobalData::shared()->smallScreen;
    ScreenKept() { TillKeep::TKGlobalData::shared()->smallScreen = false; }
    ~ScreenKept() { TillKeep::TKGlobalData::shared()->smallScreen = was; }
  } screen;
  ASSERT_TRUE(start());
  TKConGiftLayer* dialog = visitAndOpen(212);
  ASSERT_NE(dialog, nullptr);
  gamekit::pumpFrames(5);
  engine2d::extension::CCControlButton* tab1 = dialog->getTab1Btn();
  engine2d::extension::CCControlButton* tab2 = dialog->getTab2Btn();
  ASSERT_NE(tab1, nullptr);
  ASSERT_NE(tab2, nullptr);
  // Opened: the first tab is current, drawn selected, and its items are listed.
  EXPECT_EQ(dialog->gettabIndex(), 1);
  EXPECT_TRUE(drawnWith(tab1, "DlgTabBtnSelected.png"));
  EXPECT_TRUE(drawnWith(tab2, "DlgTabBtnUnselected.png"));
  EXPECT_EQ(shownItems(dialog), (std::vector<std::string>{"290009", "240005", "290010"}));

  // Each tab tap moves the selected look with the list.
  const struct {
    int tab;
    std::vector<std::string> items;
  } steps[] = {{2, {"240006", "240007"}}, {1, {"290009", "240005", "290010"}}, {2, {"240006", "240007"}}};
  for (const auto& step : steps) {
    // A finger's tap on the tab button.
    engine2d::extension::CCControlButton* tab = step.tab == 1 ? tab1 : tab2;
    engine2d::CCTouch* touch = touchAt(worldOf(tab));
    ASSERT_TRUE(tab->ccTouchBegan(touch, nullptr)) << step.tab;
    tab->ccTouchEnded(touch, nullptr);
    gamekit::pumpFrames(3);
    EXPECT_EQ(dialog->gettabIndex(), step.tab);
    EXPECT_TRUE(drawnWith(step.tab == 1 ? tab1 : tab2, "DlgTabBtnSelected.png")) << step.tab;
    EXPECT_TRUE(drawnWith(step.tab == 1 ? tab2 : tab1, "DlgTabBtnUnselected.png")) << step.tab;
    EXPECT_EQ(shownItems(dialog), step.items) << step.tab;
  }

  // Closed on the second tab and opened again: still the second tab, and
  // still drawn so.
  gamekit::resetPopupManager();
  ASSERT_EQ(TKConGiftLayer::shared(), dialog);
  TillKeep::TKPopupManager::shared()->showPopup(dialog, false, nullptr, nullptr, true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == dialog; }));
  gamekit::pumpFrames(3);
  EXPECT_EQ(dialog->gettabIndex(), 2);
  EXPECT_TRUE(drawnWith(tab2, "DlgTabBtnSelected.png"));
  EXPECT_TRUE(drawnWith(tab1, "DlgTabBtnUnselected.png"));
  EXPECT_EQ(shownItems(dialog), (std::vector<std::string>{"240006", "240007"}));
}

TEST_F(ConGift, OpenedFromTheProfileOnAFriendsFarmListsTheFirstTab) {
  ASSERT_TRUE(start());
  const int friendId = server.makeFriendPlayer(player()->gameuid, "Ann");
  TillKeep::TKPlayer* visited = TillKeep::TKPlayer::create();
  visited->gameuid = friendId;
  visited->displayName = "Ann";
  TillKeep::TKGameController::shared()->setNeighbor(visited);
  player()->level = 10;
  TillKeep::TKSettingLayer* profile = TillKeep::TKSettingLayer::shared();
  TillKeep::TKPopupManager::shared()->showPopup(profile->setTabIndex(1), true, nullptr, nullptr, true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == profile; }));
  gamekit::pumpFrames(5);
  engine2d::extension::CCControlButton* send = profile->getSendGiftBtn();
  ASSERT_NE(send, nullptr);
  profile->onsendGift(send, engine2d::extension::CCControlEventTouchUpInside);
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == TKConGiftLayer::shared(); }));
  gamekit::pumpFrames(5);
  TKConGiftLayer* dialog = TKConGiftLayer::shared();
  // The opening fade runs on a tree in the running scene: this one is
  // entered by hand. It ends with the list and the tabs fully drawn.
  engine2d::CCNode* mask = dialog->getDisplyObject()->getParent();
  ASSERT_NE(mask, nullptr);
  if (!mask->isRunning()) mask->onEnter();
  gamekit::pumpUntil([] { return false; }, std::chrono::milliseconds(1500));
  engine2d::extension::CCTableViewCell* row = dialog->getTableView()->getTableView()->cellAtIndex(0);
  ASSERT_NE(row, nullptr);
  auto* first = dynamic_cast<TillKeep::TKConGiftItem*>(row->getChildByTag(100));
  ASSERT_NE(first, nullptr);
  for (int tag : {1, 2}) {
    auto* shown = dynamic_cast<engine2d::CCNodeRGBA*>(first->getItemLayer()->getChildByTag(tag));
    ASSERT_NE(shown, nullptr) << tag;
    EXPECT_EQ(shown->getOpacity(), 255) << tag;
  }
  EXPECT_EQ(dialog->getTab1Btn()->getBackgroundSprite()->getOpacity(), 255);
  EXPECT_EQ(dialog->getTab2Btn()->getBackgroundSprite()->getOpacity(), 255);
  EXPECT_EQ(dialog->gettabIndex(), 1);
  EXPECT_TRUE(drawnWith(dialog->getTab1Btn(), "DlgTabBtnSelected.png"));
  EXPECT_TRUE(drawnWith(dialog->getTab2Btn(), "DlgTabBtnUnselected.png"));
  EXPECT_EQ(shownItems(dialog), (std::vector<std::string>{"290009", "240005", "290010"}));
}

}  // namespace
