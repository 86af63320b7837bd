/*
 * Implements the first page's two picture entries: the promotion entry and the advert entry. Both
 * share the create helper, the frame helper and the tap helper goTo. Each binds its own two
 * members, and setAdvertiseItem puts a fixed picture on its background. A tap clears the pressed
 * marker and scrolls the map to that class's grid constants. The advert entry loads the daily
 * deal's layout but binds only that layout's title and background.
 */
#include "View/Dlg/Newspaper/TKGotoFacebookItem.h"

#include "Controller/TKGameController.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Newspaper/TKNewsAdvertiseItem.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;

namespace TillKeep {

namespace {

void showFrame(CCSprite* sprite, const char* frame) {
  if (sprite == nullptr) return;
  // If the frame is not found, the sprite keeps its current picture.
  if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame)) {
    sprite->setDisplayFrame(f);
  }
}

// Both picture entries: nothing on a friend's farm; else the newspaper
// closes and the map moves to the place in two seconds.
void goTo(int x, int y) {
  if (TKGameController::shared()->isVisitFriendHome()) return;
  TKPopupManager::shared()->closePopup();
  CommUtil::isoScrollToPos(x, y, 2);
}

template <class T>
T* make() {
  // Both classes are built the same way. The result is null when init fails; otherwise it is
  // autoreleased, so the caller must retain it to keep it.
  auto* item = new T();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

}  // namespace

// -- the promotion entry ------------------------------------------------------------

TKGotoFacebookItem* TKGotoFacebookItem::create() { return make<TKGotoFacebookItem>(); }

TKGotoFacebookItem* TKGotoFacebookItem::newGotoFacebookItem(CCNode* slot) {
  TKGotoFacebookItem* item = create();
  if (item != nullptr) item->embed("facebookItemRender.ccbi", "TKGotoFacebookItem", slot, kSlotTag);
  return item;
}

TKGotoFacebookItem::~TKGotoFacebookItem() {
  CC_SAFE_RELEASE(m_activityBg);
  CC_SAFE_RELEASE(m_activityTitle);
}

bool TKGotoFacebookItem::bindMember(const std::string& name, CCNode* node) {
  if (name == "m_pActivityBg") return bindTypedMember(m_activityBg, node);
  if (name == "m_pActivityTitle") return bindTypedMember(m_activityTitle, node);
  return false;
}

void TKGotoFacebookItem::setAdvertiseItem() {
  // The promotion's title is emptied but stays visible. The advert entry hides its title instead.
  if (m_activityTitle != nullptr) m_activityTitle->setString("");
  showFrame(m_activityBg, "page_swim.png");
}

void TKGotoFacebookItem::onCellClick(CCObject*, unsigned int) {
  // The marker is released before goTo. The button therefore returns to idle even on a friend's
  // farm, where goTo does nothing.
  releaseMark();
  goTo(kGridX, kGridY);
}

// -- the advert entry ---------------------------------------------------------------

TKNewsAdvertiseItem* TKNewsAdvertiseItem::create() { return make<TKNewsAdvertiseItem>(); }

TKNewsAdvertiseItem* TKNewsAdvertiseItem::newAdvertiseItem(CCNode* slot) {
  TKNewsAdvertiseItem* item = create();
  // The daily deal's layout also names members this class's bindMember does not know. For those,
  // bindMember returns false.
  if (item != nullptr) item->embed("dailyDealItemRender.ccbi", "TKNewsAdvertiseItem", slot, kSlotTag);
  return item;
}

TKNewsAdvertiseItem::~TKNewsAdvertiseItem() {
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_activityBg);
}

bool TKNewsAdvertiseItem::bindMember(const std::string& name, CCNode* node) {
  if (name == "title_txt") return bindTypedMember(m_title, node);
  if (name == "m_pActivityBg") return bindTypedMember(m_activityBg, node);
  return false;
}

void TKNewsAdvertiseItem::setAdvertiseItem() {
  // The title of the daily deal's layout is hidden here, because the advert shows only its
  // picture.
  if (m_title != nullptr) m_title->setVisible(false);
  showFrame(m_activityBg, "newsPage5.png");
}

void TKNewsAdvertiseItem::onCellClick(CCObject*, unsigned int) {
  releaseMark();
  goTo(kGridX, kGridY);
}

}  // namespace TillKeep
