#pragma once
// The speech-bubble panel that explains one catalogue item: its name, what
// it is for or where it comes from, how long it takes, and for workshop
// products a "go" button that leads to the workshop (or to the shop when the
// workshop is not built). The tip's own size stays zero: its position is the
// bubble's centre.

#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKBuildingDefault;
class TKActivityGarbageDefault;
class TKAnimalDefault;

class TKItemTipNode : public engine2d::CCNode {
 public:
  static TKItemTipNode* create();
  ~TKItemTipNode() override;

  bool init() override;
  /// Builds the background, the three labels and the go button.
  void initBackGround();
  /// Shows the item of that id (decimal text); `go` allows the go button.
  void setItemId(const char* idText, bool go);
  /// Fills the labels and the button for the stored item.
  void initCClalbeTTFStr();
  void setBuildStr(TKBuildingDefault* building);
  void setActGarbageStr(TKActivityGarbageDefault* garbage);
  void setAniStr(TKAnimalDefault* animal);
  /// "1h30m" in the language's words; empty under a minute.
  std::string getTimeStr(int seconds);
  /// The background's size, (0, 0) without one.
  engine2d::CCSize getTipContentSize();
  void onGoBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  int getItemId() const { return m_itemId; }
  bool getGoFlag() const { return m_go; }
  engine2d::CCLabelTTF* getTitleLabel() const { return m_title; }
  engine2d::CCLabelTTF* getDescriptionLabel() const { return m_description; }
  engine2d::CCLabelTTF* getTimeLabel() const { return m_time; }
  engine2d::extension::CCControlButton* getGoButton() const { return m_goButton; }

  /// Tag of the tip in its parent, and of the background in the tip.
  static constexpr int kTipTag = 999;
  static constexpr int kBackgroundTag = 1;

 private:
  int m_itemId = 0;
  bool m_go = false;
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_description = nullptr;
  engine2d::CCLabelTTF* m_time = nullptr;
  engine2d::extension::CCControlButton* m_goButton = nullptr;
};

}  // namespace TillKeep
