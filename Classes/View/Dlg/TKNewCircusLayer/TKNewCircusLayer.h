#pragma once
// The circus hub, opened by a tap on the circus building: a horizontal list
// of the circus's three games (the animal boxes, the treasure boxes and the
// jigsaw), each with its picture, title, description and a button that
// opens the game's dialog; a game above the player's level shows its unlock
// level instead. The arrow blinks from the first opening on the device.

#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayerBase.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

class TKNewCircusItem;

class TKNewCircusLayer : public TKNewCircusLayerBase {
 public:
  static constexpr int kPopupTag = 2496;
  static constexpr int kEntries = 3;
  /// Levels below which the treasure boxes and the jigsaw stay locked.
  static constexpr int kTreasureLevel = 15;
  static constexpr int kJigsawLevel = 10;

  static TKNewCircusLayer* shared();
  /// Whether the singleton exists.
  static bool hasShared() { return s_shared != nullptr; }
  TKNewCircusLayer();
  ~TKNewCircusLayer() override;

  /// The hub as the popup to show.
  virtual TKPopup* getPopup() { return this; }

  void onActive() override;
  void onReloadCCB() override;
  void initialize() override {}
  void purgePopup() override;
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) override;

  /// The entry dictionary of row `index` ("title", "itemName", "disInfo",
  /// "btnInfo"), null outside the list.
  engine2d::CCDictionary* getItemData(int index);
  TKTableViewExt<TKNewCircusItem>* getTableView() const { return tableView; }
  engine2d::CCArray* getItemDataList() const { return itemDataList; }

 private:
  void initItemData();
  void initTableView();
  void playArrowAni();

  static TKNewCircusLayer* s_shared;
  TKTableViewExt<TKNewCircusItem>* tableView = nullptr;
  engine2d::CCArray* itemDataList = nullptr;
};

}  // namespace TillKeep
