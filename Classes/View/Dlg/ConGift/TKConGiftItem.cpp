/*
 * Shows one giftable item on the layer loaded from "conGiftItem.ccbi", reading its numeric id into
 * a building row for the name and cash cost. The cost also gives the charm shown. The session's
 * sale value decides whether the sale mark and sale price show. A tap on the picture asks the
 * shared gift layer to open its send panel for this id and bounces the picture.
 */
#include "View/Dlg/ConGift/TKConGiftItem.h"

#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Dlg/ConGift/TKConGiftLayer.h"
#include "View/Dlg/ConGift/TKConGiftManager.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void setLabel(CCNode* layer, int tag, const std::string& value) {
  if (auto* label = dynamic_cast<CCLabelTTF*>(layer->getChildByTag(tag))) label->setString(value.c_str());
}
}  // namespace

TKConGiftItem* TKConGiftItem::create() {
  auto* item = new TKConGiftItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// If the ccbi can't be read, init fails and create() returns null.
bool TKConGiftItem::init() { return TKCellBase::init() && readCcbiFile("conGiftItem.ccbi"); }

void TKConGiftItem::drawCell(int index) {
  m_index = index;
  TKCellBase::drawCell(index);
  update();
}

void TKConGiftItem::update() {
  // Without a bound layer from the ccbi there is nothing to draw.
  if (m_itemLayer1 == nullptr) return;
  onUpdateLayer(m_itemLayer1, m_itemId);
  m_itemLayer1->setVisible(true);
}

void TKConGiftItem::onUpdateLayer(CCLayer* layer, std::string itemId) {
  if (layer == nullptr) return;
  // The id is read with atoi, so an id that isn't a number looks up row 0.
  TKBuildingDefault* row = TKModelRows::building(std::atoi(itemId.c_str()));
  if (auto* picture = dynamic_cast<CCSprite*>(layer->getChildByTag(1))) {
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        (itemId + ".png").c_str());
    if (frame != nullptr) picture->setDisplayFrame(frame);
  }
  // With no row the cost is 0 and the raw id stands in for the name. The labels use tags 2 (name),
  // 3 (description), 5 (price), 8 (charm) and 11 ("+").
  const int cost = row != nullptr ? row->cash_cost : 0;
  setLabel(layer, 2, row != nullptr ? text(row->name.c_str()) : itemId);
  setLabel(layer, 3, text("Bench_desc"));
  setLabel(layer, 5, std::to_string(cost));
  setLabel(layer, 8, std::to_string(TKConGiftManager::shared()->calSendCharmNum(cost)));
  setLabel(layer, 11, "+");
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // A sale value of 1 or more marks the item as on sale; it then shows the mark (tag 10) and, in
  // tag 9, that value.
  const int sale = session != nullptr ? session->isSaleItem(std::atoi(itemId.c_str())) : 0;
  CCNode* mark = layer->getChildByTag(10);
  CCNode* salePrice = layer->getChildByTag(9);
  if (mark != nullptr) mark->setVisible(sale >= 1);
  if (salePrice != nullptr) salePrice->setVisible(sale >= 1);
  if (sale >= 1) setLabel(layer, 9, std::to_string(sale));
}

void TKConGiftItem::onImageBtnClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A tap is ignored while the send panel is already open or when the button reports dragFarY, so
  // a drag over the list doesn't count as a tap.
  if (!TKConGiftLayer::hasShared() || TKConGiftLayer::shared()->isSendLayerVisiable() ||
      button == nullptr || button->dragFarY) {
    return;
  }
  TKConGiftLayer::shared()->updateSendlayerVisiable(true, m_itemId);
  CCNode* parent = button->getParent();
  auto* picture = parent != nullptr ? dynamic_cast<CCSprite*>(parent->getChildByTag(1)) : nullptr;
  if (picture == nullptr) return;
  // The last bounce is stopped and the scale is set again, so quick taps don't stack. Scale goes
  // 1.2, then x1.3 to 1.56, then x0.6 to 0.936.
  picture->stopActionByTag(kBounceTag);
  picture->setScale(1.2f);
  CCAction* bounce = CCSequence::create(CCScaleBy::create(0.2f, 1.3f), CCScaleBy::create(0.2f, 0.6f),
                                        nullptr);
  bounce->setTag(kBounceTag);
  picture->runAction(bounce);
}

}  // namespace TillKeep
