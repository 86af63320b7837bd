#pragma once
// Test double of the settings dialog: a modal popup over the test layout
// "ui_test_dialog.ccbi" that records the tab it was told to open on.

#include "View/Dlg/Setting/TKSettingLayer.h"

namespace gamekit {
/// The tab of the last setTabIndex, -1 for none.
int settingTab();
void resetSettingLayer();
}  // namespace gamekit
