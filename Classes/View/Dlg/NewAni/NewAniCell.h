#pragma once
// One row of the zoo-animal house list: up to four animals side by side,
// each as its idle figure (adult or young) with its petting progress.
// Tapping an animal opens a bubble with its nature, its sale price and a
// sell button; tapping it again, another animal or anywhere in the dialog
// closes it. Selling asks first and leaves the sale to the animal's view.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKNewAnimal;
class TKIsoNewAnimal;

class NewAniCell : public TKCellBase {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kBubbleTag = 500;

  /// A cell with its layout loaded (autoreleased); null on failure.
  static NewAniCell* create();
  NewAniCell() = default;
  ~NewAniCell() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int row) override;
  void onCellHighlight(int) override {}

  /// Shows list row `row` of the house dialog.
  void update(int row);
  /// Draws animal `model` in slot `slot`.
  void changeItem(int slot, TKNewAnimal* model);
  /// The petting progress of `model` in slot `slot`: "count/care_value"
  /// and a bar filled count * 100 / care_value percent.
  void makeCareIcon(int slot, TKNewAnimal* model);
  /// The bubble of slot `slot` (its nature and sale price).
  void makeInfoIcon(int slot);
  void removeInfoIcon();
  void resetSelectedIdx() { m_selectedSlot = -1; }
  void onImageClick(engine2d::CCObject* sender, unsigned int event);

  /// The bubble's sell button (its tag is the slot): closes the bubble and
  /// asks about selling that slot's animal.
  void onSellBtnClick(engine2d::CCObject* sender, unsigned int event);
  /// Asks about selling the animal with list key `key` ("row id:data id"):
  /// an animal on its way to play or swim, mating or in rut is refused
  /// with a message; an animal that cannot breed is not for sale.
  void sellAni(const std::string& key);
  /// The confirmation's OK: sells the animal asked about and opens the
  /// house dialog again.
  void doSellAnimal();
  /// The sell button of the open bubble, or null.
  engine2d::extension::CCControlButton* getSellButton();
  /// The list key of slot `slot` of the row shown; empty when none.
  std::string keyAt(int slot) const;
  TKIsoNewAnimal* getSellAnimal() const { return m_sellAnimal; }

  int getRowIndex() const { return m_rowIndex; }
  int getSelectedSlot() const { return m_selectedSlot; }
  engine2d::extension::CCControlButton* getImage(int slot) const;
  engine2d::CCLayer* getAnimalLayer(int slot) const;
  engine2d::CCLayer* getCareLayer(int slot) const;
  /// The model of slot `slot` of the row shown, or null.
  TKNewAnimal* modelAt(int slot) const;
  /// The nature number of an animal's temperament row: its id above 90000,
  /// above 90005 for a horse.
  static int natureNumber(TKNewAnimal* model);

 private:
  int m_rowIndex = -1;
  int m_selectedSlot = -1;
  // Held while its confirmation is open, so that a view leaving the farm
  // meanwhile is not touched after it is gone.
  TKIsoNewAnimal* m_sellAnimal = nullptr;
  engine2d::extension::CCControlButton* image[kSlots] = {};
  engine2d::extension::CCControlButton* mateImage[kSlots] = {};
  engine2d::CCLayer* aniLayer[kSlots] = {};
  engine2d::CCLayer* careLayer[kSlots] = {};
  engine2d::CCLayer* mateLayer[kSlots] = {};
};

}  // namespace TillKeep
