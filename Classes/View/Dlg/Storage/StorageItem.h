#pragma once
// One row of the storage dialog's list: up to four items of the storage,
// each its picture and count. Holding a picture shows the item's tip.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class StorageItem : public TKCellBase {
 public:
  static constexpr int kSlots = 4;

  /// A cell with its layout loaded (autoreleased); null on failure.
  static StorageItem* create();
  StorageItem() = default;
  ~StorageItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;
  void onCellHighlight(int index) override;
  void onCellTouched(int index) override;

  /// Shows row `index` of the storage dialog.
  void update(int index);
  /// Shows item `id` with `count` in slot `slot` (0 to 3).
  void changeItem(int slot, const std::string& id, const std::string& count);
  /// Holding a picture: the tip of its item while the finger is on it.
  void onImageBtn(engine2d::CCObject* sender, unsigned int event);

  int getRowIndex() const { return m_rowIndex; }
  engine2d::extension::CCControlButton* getImageButton(int slot) const;
  engine2d::CCLabelTTF* getNumLabel(int slot) const;
  engine2d::extension::CCScale9Sprite* getSlotBackground(int slot) const;

 private:
  int m_rowIndex = -1;
  engine2d::extension::CCControlButton* imageBtn[kSlots] = {};
  engine2d::CCLabelTTF* num[kSlots] = {};
  engine2d::extension::CCScale9Sprite* smallbg[kSlots] = {};
};

}  // namespace TillKeep
