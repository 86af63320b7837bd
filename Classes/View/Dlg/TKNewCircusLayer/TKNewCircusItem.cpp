/*
 * Fills one entry of the circus hub and opens the game behind it. drawCell stores the row, then
 * updateItem reads that row's dictionary from the hub layer and shows either the game's text and
 * button or, below a level, the unlock note. The show button routes by row: 0 opens the circus, 1
 * the treasure-box dialog, and 2 the jigsaw after its own checks. The small helpers tolerate null
 * dictionaries, null nodes and missing texts.
 */
#include "View/Dlg/TKNewCircusLayer/TKNewCircusItem.h"

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Circus/TKCircusLayer.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/TKNewBox/TKNewBoxLayer.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// With no active player the level counts as 0, so both level-gated rows show as locked.
int playerLevel() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  return player != nullptr ? player->level : 0;
}

// A null dictionary, a missing key or a value that is not a string all give "".
std::string stringAt(CCDictionary* d, const char* key) {
  auto* text = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  return text != nullptr ? text->getCString() : "";
}

std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

void floating(const std::string& text) {
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
}

void setLabel(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) label->setString(text.c_str());
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

}  // namespace

TKNewCircusItem* TKNewCircusItem::create() {
  auto* cell = new TKNewCircusItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool TKNewCircusItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("TKNewCircusItem.ccbi");
  return true;
}

void TKNewCircusItem::drawCell(int row) {
  TKCellBase::drawCell(row);
  itemIndex = row;
  updateItem();
}

void TKNewCircusItem::updateItem() {
  // Each call starts from the unlocked state, so redrawing a row after the player reaches its
  // level shows the button again.
  setShown(m_unlockLayer, false);
  setShown(m_disLb, true);
  setShown(m_showBtn, true);
  setShown(m_btnLb, true);
  CCDictionary* data = TKNewCircusLayer::shared()->getItemData(itemIndex);
  const std::string title = stringAt(data, "title");
  const std::string image = stringAt(data, "itemName");
  const std::string info = stringAt(data, "disInfo");
  const std::string button = stringAt(data, "btnInfo");
  const int level = playerLevel();
  const char* unlockAt = nullptr;
  // Row 1 is the treasure game and row 2 the jigsaw, following initItemData's order. The note
  // shows these literal levels, not the constants, so both must change together.
  if (itemIndex == 1 && level < TKNewCircusLayer::kTreasureLevel) unlockAt = "15";
  if (itemIndex == 2 && level < TKNewCircusLayer::kJigsawLevel) unlockAt = "10";
  if (unlockAt != nullptr) {
    setShown(m_unlockLayer, true);
    setShown(m_showBtn, false);
    setShown(m_btnLb, false);
    setShown(m_disLb, false);
    setLabel(m_unlockLb, TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", unlockAt));
  }
  if (m_disLb != nullptr) UIUtil::fitlabelForHeight(m_disLb, info);
  setLabel(m_title, title);
  if (m_itemSp != nullptr) {
    // If no frame can be made from the name, the sprite keeps the frame it had.
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(image.c_str())) {
      m_itemSp->setDisplayFrame(frame);
    }
  }
  setLabel(m_disLb, info);
  setLabel(m_btnLb, button);
}

void TKNewCircusItem::onShowBtnClick(CCObject*, unsigned int) {
  TKPopupManager* popups = TKPopupManager::shared();
  // The cases follow the order of the entries in TKNewCircusLayer::initItemData.
  switch (itemIndex) {
    case 0:
      popups->showPopup(TKCircusLayer::shared(), false, nullptr, nullptr, true);
      break;
    case 1:
      popups->showPopup(TKNewBoxLayer::shared(), false, nullptr, nullptr, true);
      break;
    case 2: {
      TKGameSession* session = TKGameObjectManager::shared()->getSession();
      TKGameJigsaw* jigsaw = session != nullptr ? session->jigsaw : nullptr;
      // The checks run in order: with no jigsaw or no first animal id the player sees "coming
      // soon", below level 10 the unlock note, and with a pending refresh command refCmd runs
      // instead of the board opening.
      if (jigsaw == nullptr || jigsaw->getAnimalId(1).empty()) {
        floating(raw("comingsoon"));
        return;
      }
      if (playerLevel() < TKNewCircusLayer::kJigsawLevel) {
        floating(TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", "10"));
        return;
      }
      if (jigsaw->isRefCommand()) {
        jigsaw->refCmd();
        return;
      }
      if (TKPopup* board = TKJigsawDlg::shared()->getPopup()) {
        popups->showPopup(board, true, nullptr, nullptr, true);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace TillKeep
