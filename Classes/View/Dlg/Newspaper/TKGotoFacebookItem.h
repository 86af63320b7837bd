#pragma once
// The promotion entry of the newspaper's first page (right half, first
// slot): a picture; a tap closes the newspaper and scrolls the farm map to
// the fishpond.

#include "View/Dlg/Newspaper/NewspaperEntry.h"

namespace TillKeep {

class TKGotoFacebookItem : public NewspaperEntry {
 public:
  static constexpr int kSlotTag = 2606;
  static constexpr int kGridX = 30;
  static constexpr int kGridY = 99;

  static TKGotoFacebookItem* create();
  static TKGotoFacebookItem* newGotoFacebookItem(engine2d::CCNode* slot);
  ~TKGotoFacebookItem() override;

  /// The fixed picture, no title.
  void setAdvertiseItem();
  void onCellClick(engine2d::CCObject* sender, unsigned int event) override;

  engine2d::CCSprite* getActivityBg() const { return m_activityBg; }

 protected:
  bool bindMember(const std::string& name, engine2d::CCNode* node) override;

 private:
  engine2d::CCSprite* m_activityBg = nullptr;
  engine2d::CCLabelTTF* m_activityTitle = nullptr;
};

}  // namespace TillKeep
