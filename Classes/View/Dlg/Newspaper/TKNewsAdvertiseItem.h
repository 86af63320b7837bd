#pragma once
// The advert entry of the newspaper's first page (right half, second slot):
// a picture in the daily deal's layout; a tap closes the newspaper and
// scrolls the farm map to the market.

#include "View/Dlg/Newspaper/NewspaperEntry.h"

namespace TillKeep {

class TKNewsAdvertiseItem : public NewspaperEntry {
 public:
  static constexpr int kSlotTag = 2606;
  static constexpr int kGridX = 30;
  static constexpr int kGridY = 83;

  static TKNewsAdvertiseItem* create();
  static TKNewsAdvertiseItem* newAdvertiseItem(engine2d::CCNode* slot);
  ~TKNewsAdvertiseItem() override;

  /// The fixed picture; the title hidden.
  void setAdvertiseItem();
  void onCellClick(engine2d::CCObject* sender, unsigned int event) override;

  engine2d::CCSprite* getActivityBg() const { return m_activityBg; }

 protected:
  bool bindMember(const std::string& name, engine2d::CCNode* node) override;

 private:
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCSprite* m_activityBg = nullptr;
};

}  // namespace TillKeep
