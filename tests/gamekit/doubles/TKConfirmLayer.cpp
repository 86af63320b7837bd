/*
 * Keeps the dialog's texts and callback flags in one file-level ConfirmState and holds the OK and
 * cancel callbacks in retained slots, so a test can read what was set and run them;
 * resetConfirmLayer clears the state and releases both slots.
 */
#include "gamekit/doubles/TKConfirmLayer.h"

namespace {
gamekit::ConfirmState g_state;
engine2d::CCCallFunc* g_ok = nullptr;
engine2d::CCCallFunc* g_cancel = nullptr;

// Retains the new callback before releasing the old one, so setting the same object again never
// frees it first.
void hold(engine2d::CCCallFunc** slot, engine2d::CCCallFunc* callback) {
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(*slot);
  *slot = callback;
}
}  // namespace

namespace gamekit {
ConfirmState confirmState() { return g_state; }
bool pressConfirmOk() {
  engine2d::CCCallFunc* ok = g_ok;
  if (!ok) return false;
  // An extra reference is held while the action runs, so the callback survives even if its action
  // sets a new one and the slot releases it.
  ok->retain();
  ok->execute();
  ok->release();
  return true;
}
bool pressConfirmCancel() {
  engine2d::CCCallFunc* cancel = g_cancel;
  if (!cancel) return false;
  cancel->retain();
  cancel->execute();
  cancel->release();
  return true;
}
void resetConfirmLayer() {
  g_state = ConfirmState();
  hold(&g_ok, nullptr);
  hold(&g_cancel, nullptr);
}
}  // namespace gamekit

namespace TillKeep {

TKConfirmLayer* TKConfirmLayer::shared() {
  static TKConfirmLayer* s_instance = new TKConfirmLayer();
  return s_instance;
}
void TKConfirmLayer::setInfo(const std::string& text) { g_state.info = text; }
void TKConfirmLayer::setOkTextStr(const std::string& text) { g_state.okText = text; }
void TKConfirmLayer::setCancelTextStr(const std::string& text) { g_state.cancelText = text; }
void TKConfirmLayer::setType(const std::string& type) { g_state.type = type; }
void TKConfirmLayer::setOkFunction(engine2d::CCCallFunc* callback) {
  g_state.hasOk = callback != nullptr;
  hold(&g_ok, callback);
}
void TKConfirmLayer::setCancelFunction(engine2d::CCCallFunc* callback) {
  g_state.hasCancel = callback != nullptr;
  hold(&g_cancel, callback);
}
void TKConfirmLayer::setCloseFunction(engine2d::CCCallFunc* callback) {
  // Only the flag is kept; a close callback is not held and cannot be run.
  g_state.hasClose = callback != nullptr;
}

}  // namespace TillKeep
