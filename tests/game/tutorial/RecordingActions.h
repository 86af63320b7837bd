#pragma once
// Recording stand-ins of the newbie actions whose real classes are built
// elsewhere: registered in the real registry under the twelve names, each
// writes "name:args" to one shared list every time it is performed.

#include <string>
#include <vector>

#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/TKTAction.h"

namespace tutorialtest {

inline std::vector<std::string>& performed() {
  static std::vector<std::string> list;
  return list;
}

class RecordingAction : public TillKeep::TKTAction {
 public:
  static RecordingAction* create(const std::string& name) {
    auto* action = new RecordingAction();
    action->name_ = name;
    action->init();
    action->autorelease();
    return action;
  }
  void initData(std::string args) override { args_ = args; }
  void enterAction() override { performed().push_back(name_ + ":" + args_); }

 private:
  std::string name_;
  std::string args_;
};

/// The registry of now (a new one after every stop) with a recorder under
/// each newbie action name.
inline void armRegistry() {
  for (const char* name : {"showIntroTip", "showAniDlg", "closePopup", "panMap", "showNpc",
                           "showArrow", "setTwink", "showNpcTip", "setClickCancle", "showTwink",
                           "clickIsoEntity", "showBush"}) {
    TillKeep::TKTANewManager::shared()->registerAction(name, RecordingAction::create(name));
  }
}

}  // namespace tutorialtest
