/*
 * Double for the settings dialog: the shared layer is built once over the test layout with popup
 * tag 2420, and setTabIndex only records the index, returning the layer so calls can be chained.
 */
#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/TKSettingLayer.h"

namespace {
int g_tab = -1;
}

namespace gamekit {
int settingTab() { return g_tab; }
void resetSettingLayer() { g_tab = -1; }
}  // namespace gamekit

namespace TillKeep {

TKSettingLayer* TKSettingLayer::shared() {
  static TKSettingLayer* s_layer = [] {
    TKSettingLayer* layer = new TKSettingLayer();
    layer->setCCBFileName(gamekit::testDialogLayout());
    layer->setClassName("TKSettingLayer");
    layer->setPopupTag(2420);
    return layer;
  }();
  return s_layer;
}

TKSettingLayer* TKSettingLayer::setTabIndex(int index) {
  g_tab = index;
  return this;
}

}  // namespace TillKeep
