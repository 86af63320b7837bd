/*
 * Runs the circus hub popup as a lazily created singleton. Each activation rebuilds the three
 * entry dictionaries and sizes a horizontal table of TKNewCircusItem cells over them, and the
 * cells read their entries back through getItemData. A stored flag makes the pointing arrow blink
 * only on the first opening. purgePopup and the destructor clear the singleton pointer, so
 * shared() builds a fresh layer next time.
 */
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"

#include "Ext/TKLocalization.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusItem.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

const char* const kArrowKey = "playCircusArrow";

std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

// The title and description are localization keys looked up now; the image name is stored as
// given, and every entry's button text comes from "gotoLb".
CCDictionary* entry(const char* title, const char* image, const char* info) {
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create(raw(title)), "title");
  d->setObject(CCString::create(image), "itemName");
  d->setObject(CCString::create(raw(info)), "disInfo");
  d->setObject(CCString::create(raw("gotoLb")), "btnInfo");
  return d;
}

}  // namespace

TKNewCircusLayer* TKNewCircusLayer::s_shared = nullptr;

TKNewCircusLayer* TKNewCircusLayer::shared() {
  // The layer is created with new and never autoreleased; purgePopup gives up that reference.
  if (s_shared == nullptr) s_shared = new TKNewCircusLayer();
  return s_shared;
}

TKNewCircusLayer::TKNewCircusLayer() {
  setCCBFileName("TKNewCircusLayer.ccbi");
  setClassName("TKNewCircusLayer");
  setPopupTag(kPopupTag);
  itemDataList = CCArray::create();
  itemDataList->retain();
}

TKNewCircusLayer::~TKNewCircusLayer() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(tableView);
  CC_SAFE_RELEASE(itemDataList);
}

void TKNewCircusLayer::purgePopup() {
  // Only the current singleton releases itself, so a second purge, or one on a layer that is no
  // longer shared, releases nothing.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKNewCircusLayer::onActive() {
  initItemData();
  initTableView();
  if (TKStaticData::shared()->getInt(kArrowKey, 0) == 0) {
    if (m_arrowSp != nullptr) m_arrowSp->setVisible(true);
    playArrowAni();
  } else if (m_arrowSp != nullptr) {
    // The arrow has shown the way once: later openings go without it.
    m_arrowSp->stopAllActions();
    m_arrowSp->setVisible(false);
  }
}

void TKNewCircusLayer::initItemData() {
  // The list is emptied before refilling, so repeated activations keep three entries instead of
  // appending three more each time.
  if (itemDataList == nullptr) {
    itemDataList = CCArray::create();
    itemDataList->retain();
  }
  itemDataList->removeAllObjects();
  // The order matters: TKNewCircusItem treats row 1 as the treasure game and row 2 as the jigsaw.
  itemDataList->addObject(entry("newCircusBox", "newCircusSp1.png", "circusNpcMessage"));
  itemDataList->addObject(entry("newbox_9", "newCircusSp2.png", "newbox_10"));
  itemDataList->addObject(entry("pintu002", "newCircusSp3.png", "pintutips3"));
}

void TKNewCircusLayer::initTableView() {
  // The table is made once, retained by this layer and held as a child of m_itemLayer; onReloadCCB
  // drops both holds.
  if (tableView == nullptr) {
    tableView = TKTableViewExt<TKNewCircusItem>::create();
    tableView->retain();
    tableView->setPosition(CCPoint(0, 0));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(tableView);
  }
  // The count is set again on every activation, so the table follows the rebuilt list.
  tableView->setProperty(static_cast<int>(itemDataList->count()),
                         kCCScrollViewDirectionHorizontal, 850, 500, 210, 500);
}

void TKNewCircusLayer::playArrowAni() {
  if (m_arrowSp != nullptr) {
    m_arrowSp->runAction(CCRepeatForever::create(CCSequence::create(
        CCFadeTo::create(1.0f, 0), CCFadeTo::create(1.0f, 255), nullptr)));
  }
  // The flag is set as soon as the blinking starts, so every later activation takes the hiding
  // branch in onActive.
  TKStaticData::shared()->setInt(kArrowKey, 1);
}

void TKNewCircusLayer::onReloadCCB() {
  // The old children are removed and the table released before the layout reloads, so the next
  // initTableView builds a new table inside the new item layer.
  if (m_itemLayer != nullptr && m_itemLayer->getChildrenCount() > 0) {
    m_itemLayer->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(tableView);
  TKNewCircusLayerBase::onReloadCCB();
}

void TKNewCircusLayer::onCloseBtnClick(CCObject*, unsigned int) { close(); }

CCDictionary* TKNewCircusLayer::getItemData(int index) {
  // A list not yet built or an index out of range gives nullptr, and the cell then shows empty
  // strings.
  if (itemDataList == nullptr || index < 0 || index >= static_cast<int>(itemDataList->count())) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(itemDataList->objectAtIndex(index));
}

}  // namespace TillKeep
