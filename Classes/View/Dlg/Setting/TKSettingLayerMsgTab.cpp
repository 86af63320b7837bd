// The message-board tab of the profile dialog. Until the board lands the tab
// shows its empty frame: nothing is loaded and there are no rows.
#include "View/Dlg/Setting/TKSettingLayer.h"

using namespace engine2d;

namespace TillKeep {

void TKSettingLayer::showMsgTab() {}

void TKSettingLayer::hideMsgTab() {}

CCObject* TKSettingLayer::getCurrentMsg(int) { return nullptr; }

void TKSettingLayer::refreshMsg() {}

void TKSettingLayer::onLeaveMsgBtnClick(CCObject*, unsigned int) {}

void TKSettingLayer::onRefreshBtnClick(CCObject*, unsigned int) {}

}  // namespace TillKeep
