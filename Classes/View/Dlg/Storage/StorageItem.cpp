/*
 * A table cell that shows one row of the storage dialog in four slots, each made of a picture
 * button, a count label and a background. init loads storageItem.ccbi, whose loader hands the slot
 * nodes to onAssignCCBMemberVariable by names ending in 1 to 4. drawCell runs update, which hides
 * every slot, reads the row from StorageLayer's shared list and fills one slot per entry through
 * changeItem. onImageBtn goes back from a touched button, through the remembered row and the
 * button's tag, to the item id and shows or removes its tip.
 */
#include "View/Dlg/Storage/StorageItem.h"

#include "Controller/TKItemTipController.h"
#include "Ext/TKTextureController.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

// The cell is deleted rather than released when init fails, because it is only autoreleased after
// a successful init.
StorageItem* StorageItem::create() {
  auto* cell = new StorageItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

StorageItem::~StorageItem() {
  // Releases every slot node the layout bound; slots left unbound are null and the safe release
  // skips them.
  for (int i = 0; i < kSlots; ++i) {
    CC_SAFE_RELEASE(imageBtn[i]);
    CC_SAFE_RELEASE(num[i]);
    CC_SAFE_RELEASE(smallbg[i]);
  }
}

bool StorageItem::init() {
  if (!TKCellBase::init() || !readCcbiFile("storageItem.ccbi")) return false;
  for (int i = 0; i < kSlots; ++i) {
    // The tag is the slot number plus one, e.g. slot 2 gets tag 3; onImageBtn subtracts one to
    // find the slot again.
    if (imageBtn[i] != nullptr) imageBtn[i]->setTag(i + 1);
  }
  return true;
}

bool StorageItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Layout names count from 1, so "num3" binds num[2]; a name that matches no slot returns false.
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "imageBtn" + n) return bindTypedMember(imageBtn[i], node);
    if (name == "num" + n) return bindTypedMember(num[i], node);
    if (name == "smallbg" + n) return bindTypedMember(smallbg[i], node);
  }
  return false;
}

SEL_CCControlHandler StorageItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onImageBtn") return cccontrol_selector(StorageItem::onImageBtn);
  return nullptr;
}

CCControlButton* StorageItem::getImageButton(int slot) const {
  // A slot outside 0 to kSlots-1 gives null, as do the two getters below.
  return slot >= 0 && slot < kSlots ? imageBtn[slot] : nullptr;
}
CCLabelTTF* StorageItem::getNumLabel(int slot) const {
  return slot >= 0 && slot < kSlots ? num[slot] : nullptr;
}
CCScale9Sprite* StorageItem::getSlotBackground(int slot) const {
  return slot >= 0 && slot < kSlots ? smallbg[slot] : nullptr;
}

void StorageItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  update(index);
}

// Records the row so that onImageBtn, which reads m_rowIndex, finds the entry under a touched
// picture.
void StorageItem::onCellHighlight(int index) { m_rowIndex = index; }

void StorageItem::onCellTouched(int) {}

void StorageItem::update(int index) {
  // The tips of a reused cell name the items of the row it shows now.
  m_rowIndex = index;
  // Every slot is cleared first, so when a reused cell shows a short last row of, say, two items,
  // slots 2 and 3 stay hidden.
  for (int i = 0; i < kSlots; ++i) {
    if (imageBtn[i] != nullptr) imageBtn[i]->setVisible(false);
    if (smallbg[i] != nullptr) smallbg[i]->setVisible(false);
    if (num[i] != nullptr) num[i]->setString("");
  }
  // Without a shared StorageLayer the row stays null and the cell is left empty, without creating
  // the dialog.
  CCArray* row = StorageLayer::hasShared() ? StorageLayer::shared()->getCurListByIdx(index)
                                           : nullptr;
  for (unsigned int slot = 0; row != nullptr && slot < row->count() && slot < kSlots; ++slot) {
    // Each entry is a dictionary whose first key is the item id and whose value under that key is
    // the count string; an entry that is not a dictionary or has no key leaves its slot hidden.
    auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(slot));
    CCArray* keys = entry != nullptr ? entry->allKeys() : nullptr;
    auto* key = keys != nullptr && keys->count() > 0
                    ? dynamic_cast<CCString*>(keys->objectAtIndex(0))
                    : nullptr;
    if (key == nullptr) continue;
    auto* count = dynamic_cast<CCString*>(entry->objectForKey(key->getCString()));
    // A missing or non-string count is shown as "0".
    changeItem(static_cast<int>(slot), key->getCString(),
               count != nullptr ? count->getCString() : "0");
  }
}

void StorageItem::changeItem(int slot, const std::string& id, const std::string& count) {
  if (slot < 0 || slot >= kSlots) return;
  if (smallbg[slot] != nullptr) smallbg[slot]->setVisible(true);
  if (CCControlButton* button = imageBtn[slot]) {
    button->setVisible(true);
    // The picture is the frame named by the id plus ".png", e.g. id 100004 gives "100004.png". If
    // no frame is found, the button is still shown but keeps its previous background.
    const std::string frame = id + ".png";
    if (CCSpriteFrame* picture =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      button->setBackgroundSpriteFrameForState(picture, CCControlStateNormal);
      button->setBackgroundSpriteFrameForState(picture, CCControlStateHighlighted);
      button->setPreferredSize(picture->getOriginalSize());
    }
  }
  if (num[slot] != nullptr) num[slot]->setString(count.c_str());
}

void StorageItem::onImageBtn(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // m_rowIndex is -1 until the cell is drawn or highlighted, and touches before then are ignored.
  if (button == nullptr || m_rowIndex < 0 || !StorageLayer::hasShared()) return;
  StorageLayer* dialog = StorageLayer::shared();
  CCNode* parent = dialog->getDisplyObject();
  switch (event) {
    case CCControlEventTouchDown:
    case CCControlEventTouchDragEnter: {
      CCArray* row = dialog->getCurListByIdx(m_rowIndex);
      const int slot = button->getTag() - 1;
      // The slot must lie inside the current row, so a touch on a button of a shorter row shows no
      // tip.
      if (row == nullptr || slot < 0 || slot >= static_cast<int>(row->count())) return;
      auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(static_cast<unsigned>(slot)));
      CCArray* keys = entry != nullptr ? entry->allKeys() : nullptr;
      auto* key = keys != nullptr && keys->count() > 0
                      ? dynamic_cast<CCString*>(keys->objectAtIndex(0))
                      : nullptr;
      if (key == nullptr || parent == nullptr) return;
      // The tip is placed 60 and 170 points, times the dialog's scale, right of and above the
      // button's position in world space; e.g. at scale 0.5 the offset is (30, 85).
      const float s = parent->getScale();
      CCNode* holder = button->getParent();
      CCPoint at = holder != nullptr ? holder->convertToWorldSpace(button->getPosition())
                                     : button->getPosition();
      at = at + CCPoint(60 * s, 170 * s);
      TKItemTipController::shared()->addItemTip(parent, at, key->getCString(), false);
      break;
    }
    case CCControlEventTouchDragExit:
    case CCControlEventTouchUpInside:
    case CCControlEventTouchUpOutside:
      // Dragging off the button or lifting the finger removes the tip from the dialog.
      if (parent != nullptr) TKItemTipController::shared()->disableItemTip(parent);
      break;
    default:
      break;
  }
}

}  // namespace TillKeep
