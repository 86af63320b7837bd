#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/ServiceDialogs.h"

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
float g_panelWidth = 0;
std::string g_peddlerState;
bool g_peddlerCanBack = false;
}  // namespace

namespace gamekit {
const std::vector<std::string>& serviceDialogCalls() { return g_calls.calls(); }
void resetServiceDialogs() {
  g_calls.clear();
  g_panelWidth = 0;
  g_peddlerState.clear();
  g_peddlerCanBack = false;
}
void setPeddlerState(const std::string& state) { g_peddlerState = state; }
void setFriendMailPanelWidth(float width) { g_panelWidth = width; }
}  // namespace gamekit

namespace TillKeep {

TradePopup* TradePopup::shared() {
  static TradePopup* s_instance = new TradePopup();
  return s_instance;
}
// The market dialog is a popup over the test layout, so that tests see it
// shown.
TKPopup* TradePopup::getPopup() {
  g_calls.add("TradePopup::getPopup()");
  static GameUIFactory* s_popup = [] {
    auto* popup = new GameUIFactory();
    popup->setCCBFileName(gamekit::testDialogLayout());
    popup->setClassName("TradePopup");
    popup->setPopupTag(2452);
    return popup;
  }();
  return s_popup;
}

LoginEveLayer2* LoginEveLayer2::shared() {
  static LoginEveLayer2* s_instance = new LoginEveLayer2();
  return s_instance;
}
TKPopup* LoginEveLayer2::getPopup() {
  g_calls.add("LoginEveLayer2::getPopup()");
  return nullptr;
}
void LoginEveLayer2::setTKIsoEntity(TKIsoEntity* building) {
  g_calls.add(std::string("LoginEveLayer2::setTKIsoEntity(") +
              (building != nullptr ? "building" : "null") + ")");
}

EnvelopeLayer* EnvelopeLayer::shared() {
  static EnvelopeLayer* s_instance = new EnvelopeLayer();
  return s_instance;
}
TKPopup* EnvelopeLayer::getPopup() {
  g_calls.add("EnvelopeLayer::getPopup()");
  return nullptr;
}
void EnvelopeLayer::setBuilding(TKIsoEntity* building) {
  g_calls.add(std::string("EnvelopeLayer::setBuilding(") +
              (building != nullptr ? "building" : "null") + ")");
}

TKNewFriendMailLayer* TKNewFriendMailLayer::shared() {
  static TKNewFriendMailLayer* s_instance = new TKNewFriendMailLayer();
  return s_instance;
}
TKPopup* TKNewFriendMailLayer::getPopup() {
  g_calls.add("TKNewFriendMailLayer::getPopup()");
  return nullptr;
}
float TKNewFriendMailLayer::getPanelWidth() { return g_panelWidth; }
void TKNewFriendMailLayer::hide() { g_calls.add("TKNewFriendMailLayer::hide()"); }

void TKFreeGiftBoxLayer::setBuilding(TKIsoEntity* building) {
  g_calls.add(std::string("TKFreeGiftBoxLayer::setBuilding(") +
              (building != nullptr ? "building" : "null") + ")");
}

GlobalActivityLayer* GlobalActivityLayer::shared() {
  static GlobalActivityLayer* s_instance = new GlobalActivityLayer();
  return s_instance;
}
TKPopup* GlobalActivityLayer::getPopup() {
  g_calls.add("GlobalActivityLayer::getPopup()");
  return nullptr;
}
void GlobalActivityLayer::setBuilding(TKIsoEntity* building) {
  g_calls.add(std::string("GlobalActivityLayer::setBuilding(") +
              (building != nullptr ? "building" : "null") + ")");
}

TKNewCircusLayer* TKNewCircusLayer::shared() {
  static TKNewCircusLayer* s_instance = new TKNewCircusLayer();
  return s_instance;
}
TKPopup* TKNewCircusLayer::getPopup() {
  g_calls.add("TKNewCircusLayer::getPopup()");
  return nullptr;
}

TKVipDlg* TKVipDlg::shared() {
  static TKVipDlg* s_instance = new TKVipDlg();
  return s_instance;
}
TKPopup* TKVipDlg::getPopup() {
  g_calls.add("TKVipDlg::getPopup()");
  return nullptr;
}

TKJigsawDlg* TKJigsawDlg::shared() {
  static TKJigsawDlg* s_instance = new TKJigsawDlg();
  return s_instance;
}
TKPopup* TKJigsawDlg::getPopup() {
  g_calls.add("TKJigsawDlg::getPopup()");
  return nullptr;
}

TKPeddlersManager* TKPeddlersManager::shared() {
  static TKPeddlersManager* s_instance = new TKPeddlersManager();
  return s_instance;
}
void TKPeddlersManager::onClick(TKIsoEntity* tapped) {
  g_calls.add(std::string("TKPeddlersManager::onClick(") +
              (tapped != nullptr ? "building" : "null") + ")");
}
std::string TKPeddlersManager::getState() { return g_peddlerState; }
bool TKPeddlersManager::isCool() { return false; }
bool TKPeddlersManager::getCanBack() { return g_peddlerCanBack; }
void TKPeddlersManager::setCanBack(bool can) { g_peddlerCanBack = can; }
void TKPeddlersManager::sendCommandAction() {
  g_calls.add("TKPeddlersManager::sendCommandAction()");
}

}  // namespace TillKeep
