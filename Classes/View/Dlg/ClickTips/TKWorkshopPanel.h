#pragma once
// The workshop part of the tap menu: the production queue as a row of up to
// nine cells with the icons of the products being made, the control that
// buys the next cell for cash, the "waiting" label, and the upgrade panel
// with the workshop's level stars. While a product is dragged over the
// workshop the next free cell previews it.
//
// The tap menu owns the nodes (from its layout): it hands each member of
// the layout to assignMember(), calls open() when its normal board opens for
// a workshop and close() when it closes. The workshop view drives the cells
// through addCell(), clearCell() and updateCells().

#include <functional>
#include <string>
#include <vector>

#include "Model/TKEntity.h"
#include "engine2d.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoEntity;

class TKWorkshopPanel : public engine2d::CCObject {
 public:
  static constexpr int kCells = 9;
  static constexpr int kItemTag = 1;

  /// The panel of the tap menu, made on first use.
  static TKWorkshopPanel* shared();
  static void purgeShared();
  ~TKWorkshopPanel() override;

  /// Keeps a node of the tap menu's layout by its member name ("cell",
  /// "cell1".."cell8", "cellTTF".."cellTTF8", "Wait", "buyCellTTF",
  /// "buyCellButton", "buyCellButtonNode", "buyCellSpr", "upgradeInfoLayer",
  /// "upgradeInfoBtn", "levelstar1".."levelstar5"); false for other names.
  bool assignMember(const char* name, engine2d::CCNode* node);
  /// Drops every kept node.
  void releaseMembers();

  /// The menu's normal board opened for `entity`: shows the cells when it
  /// is a workshop (row type "workshop", name neither "Ore" nor "Train"),
  /// and the upgrade panel. `wideScreen` moves the upgrade panel.
  void open(TKIsoEntity* entity, bool wideScreen = false);
  /// The menu closed: forgets the entity and the preview.
  void close();

  /// True for a workshop in the menu's sense.
  static bool isWorkshop(TKIsoEntity* entity);
  /// "Hive", "StapleMaker" and "SweetMaker" are paid for in cash.
  static bool isCashMachine(TKIsoEntity* entity);
  /// The cash of the next cell: 6 for the first beyond the row's
  /// "input_max", 3 more for each further one (never below 6).
  static int nextCellPrice(TKIsoEntity* entity);

  void updateCells(bool addCursor, std::vector<TKEntity::ProducingInfo>* queue);
  /// Shows `imageName` (empty: the dragged tool's icon) in cell `index`.
  void addCell(int index, std::string imageName);
  void clearCell(int index);

  void _showWorkCell();
  void _removeCellItems();
  void _configLevelStar();
  void initLevelStar();
  void _onbuyCellButtonClick(engine2d::CCObject* sender, unsigned int event);
  void _onConfirmCashLayer();
  /// Opens the workshop's star dialog.
  void _onUpgradeInfoClick(engine2d::CCObject* sender, unsigned int event);

  /// Called after a purchase or a queue change so the menu redraws its
  /// status bar.
  void setStatusBarRefresher(std::function<void()> refresh) { m_refreshStatus = refresh; }

  TKIsoEntity* getEntity() const { return m_entity; }
  engine2d::CCArray* getCellSprites() const { return m_cellSprites; }
  engine2d::CCArray* getCellLabels() const { return m_cellLabels; }
  bool getCellDragOver() const { return m_cellDragOver; }
  void setCellDragOver(bool over) { m_cellDragOver = over; }
  bool getCursorCellFilled() const { return m_cursorCellFilled; }
  engine2d::CCNode* member(const std::string& name);

 protected:
  TKWorkshopPanel();
  engine2d::CCNode* cell(int index);
  engine2d::CCNode* cellLabel(int index);
  void setShown(const char* name, bool shown);

  static TKWorkshopPanel* sm_panel;
  TKIsoEntity* m_entity = nullptr;
  engine2d::CCArray* m_cellSprites = nullptr;
  engine2d::CCArray* m_cellLabels = nullptr;
  engine2d::CCDictionary* m_members = nullptr;
  bool m_cellDragOver = false;
  bool m_cursorCellFilled = false;
  std::function<void()> m_refreshStatus;
};

}  // namespace TillKeep
