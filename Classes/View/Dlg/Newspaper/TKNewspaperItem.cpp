/*
 * Fills a sale entry from one newspaper list entry and handles a tap on it. setNewspaperItem
 * writes into the view passed to it, which need not be this entry. It looks up "itemid" in the
 * item catalogue; only a found row fills the labels, picture, seller head image, price tip and
 * charm, and sets m_filled. onCellClick checks m_filled and then visits the seller whose id
 * m_sellerId holds. The head loader is created once per view, retained, and released only in the
 * destructor.
 */
#include "View/Dlg/Newspaper/TKNewspaperItem.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Trade/TKTradeLayerManager.h"

using namespace engine2d;

namespace TillKeep {

namespace {

std::string textAt(CCDictionary* entry, const char* key) {
  auto* text = entry != nullptr ? dynamic_cast<CCString*>(entry->objectForKey(key)) : nullptr;
  return text != nullptr ? text->getCString() : "";
}

}  // namespace

// If init fails, the object is freed and null is returned. Otherwise it is autoreleased, and the
// caller must retain it to keep it.
TKNewspaperItem* TKNewspaperItem::create() {
  auto* item = new TKNewspaperItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

TKNewspaperItem* TKNewspaperItem::newNewspaperItem(CCNode* slot) {
  TKNewspaperItem* item = create();
  if (item != nullptr) item->embed("newspaperItemRender.ccbi", "TKNewspaperItem", slot, kSlotTag);
  return item;
}

TKNewspaperItem::~TKNewspaperItem() {
  // The head loader was retained in setNewspaperItem and is released here, together with the bound
  // layout members.
  CC_SAFE_RELEASE(m_headLoader);
  CCNode* members[] = {m_coin,          m_count,      m_name,  m_itemName, m_itemImage,
                       m_discountTipSp, m_friendImg1, m_charm};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
}

bool TKNewspaperItem::bindMember(const std::string& name, CCNode* node) {
  if (name == "coin") return bindTypedMember(m_coin, node);
  if (name == "count") return bindTypedMember(m_count, node);
  if (name == "name") return bindTypedMember(m_name, node);
  if (name == "itemName") return bindTypedMember(m_itemName, node);
  if (name == "itemImage") return bindTypedMember(m_itemImage, node);
  if (name == "m_discountTipSp") return bindTypedMember(m_discountTipSp, node);
  if (name == "m_friendImg1") return bindTypedMember(m_friendImg1, node);
  if (name == "m_pCharmCountTTF") return bindTypedMember(m_charm, node);
  return false;
}

void TKNewspaperItem::setNewspaperItem(CCDictionary* entry, TKNewspaperItem* view) {
  if (view == nullptr) return;
  const std::string itemId = textAt(entry, "itemid");
  auto* row = dynamic_cast<TKItemDefault*>(
      TKDatabaseDefault::shared()->objectForKey(CommUtil::toInt(itemId)));
  // A null entry or an id missing from the catalogue only marks the view empty. The earlier
  // labels, picture and seller id stay as they were.
  if (entry == nullptr || row == nullptr) {
    view->m_filled = false;
    return;
  }
  view->m_filled = true;
  const std::string price = textAt(entry, "price");
  if (view->m_coin != nullptr) view->m_coin->setString(price.c_str());
  if (view->m_itemImage != nullptr) {
    if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
            (itemId + ".png").c_str())) {
      view->m_itemImage->setDisplayFrame(frame);
    }
  }
  // The count is shown with an "x" suffix; "itemcnt" 5 shows as "5x".
  if (view->m_count != nullptr) view->m_count->setString((textAt(entry, "itemcnt") + "x").c_str());
  if (view->m_name != nullptr) UIUtil::fitLabelText(view->m_name, textAt(entry, "uname"), true);
  if (view->m_itemName != nullptr) {
    // The catalogue name is used as a localization key. If it has no text, the raw name is shown.
    const char* name = TKLocalization::sharedLocalization()->getRawText(row->name.c_str());
    UIUtil::fitLabelText(view->m_itemName, name != nullptr ? name : row->name, true);
  }
  // The seller id is kept for the tap, which visits this player.
  view->m_sellerId = CommUtil::toInt(textAt(entry, "gameuid"));
  // The loader is built only on the first fill and reused on every later refill of the same view.
  if (view->m_headLoader == nullptr) {
    view->m_headLoader = TKHeadImgNode::create();
    CC_SAFE_RETAIN(view->m_headLoader);
  }
  if (view->m_headLoader != nullptr && view->m_friendImg1 != nullptr) {
    // The seller's head image loads only when both the loader and the sprite exist.
    view->m_headLoader->initFriendCellHeadImg(view->m_friendImg1, view->m_sellerId, 1);
  }
  if (view->m_discountTipSp != nullptr) {
    // The price tip sprite is set from the item id, price and count, all parsed from the entry.
    TKTradeLayerManager::dealWithTipSpAndLb(CommUtil::toInt(itemId), CommUtil::toInt(price),
                                            CommUtil::toInt(textAt(entry, "itemcnt")),
                                            view->m_discountTipSp);
  }
  if (view->m_charm != nullptr) {
    // An entry without "socialxpbad" shows a charm of "0".
    const bool has = entry->objectForKey("socialxpbad") != nullptr;
    UIUtil::fitLabelText(view->m_charm, has ? textAt(entry, "socialxpbad") : "0", false);
  }
}

void TKNewspaperItem::onCellClick(CCObject*, unsigned int) {
  // An empty entry returns before releaseMark, so a tap changes nothing at all.
  if (!m_filled) return;
  releaseMark();
  TKGameController* game = TKGameController::shared();
  TKPlayer* shown = game->isVisitFriendHome() ? game->getNeighbor() : nullptr;
  // If the player is already on this seller's farm, the newspaper stays open and no visit starts.
  if (shown != nullptr && shown->gameuid == m_sellerId) return;
  TKPopupManager::shared()->closePopup();
  game->visitNeighbor(m_sellerId, "", true);
}

}  // namespace TillKeep
