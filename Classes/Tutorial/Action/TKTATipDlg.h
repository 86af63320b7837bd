#pragma once
// "showNpcTip" of the feature guides: opens the guides' speech bubble with
// the text of a key ("<key>", "<key>,<minimum level>", or three items for a
// bubble that stays open); "close" closes the bubble.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKIntroduceLayer;

class TKTATipDlg : public TKTAction {
 public:
  static TKTATipDlg* create();
  ~TKTATipDlg() override;
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  const std::string& getTipKey() const { return tipKey; }
  bool getStayOpen() const { return stayOpen; }
  TKIntroduceLayer* getBubble() { return bubble; }

 private:
  std::string tipKey;
  bool stayOpen = false;
  std::string lastArgs;
  TKIntroduceLayer* bubble = nullptr;
};

}  // namespace TillKeep
