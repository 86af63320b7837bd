#pragma once
// One friend in the windmill's friend-choosing grid: picture, name and the
// mark (chosen to ask for help, or marked for invitation).

#include <string>

#include "View/Dlg/Winnower/TKWFriendSelectItemBase.h"

namespace TillKeep {

class TKWinnowerPlayer;

class TKWFriendSelectItem : public TKWFriendSelectItemBase {
 public:
  static TKWFriendSelectItem* create();
  ~TKWFriendSelectItem() override;

  bool init() override;
  /// Shows entry `index` of the dialog's list (nothing beyond it).
  void drawCell(int index) override;
  void onSendBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  /// The picture's load ended (its cache file's path, or null).
  void onUserImageLoaded(engine2d::CCObject* object);

  TKWinnowerPlayer* getRecord() const { return m_record; }
  /// The cell that shows the selection mark in ask mode, or null.
  static TKWFriendSelectItem* markedCell();

 private:
  TKWinnowerPlayer* m_record = nullptr;
  std::string m_pictureUrl;
  bool m_loading = false;
};

}  // namespace TillKeep
