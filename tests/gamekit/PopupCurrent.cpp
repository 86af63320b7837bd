#include "Ext/TKPopupManager.h"
#include "gamekit/PopupKit.h"

// Apart from resetPopupManager(), which reaches the shop and recharge
// dialogs: a program that only asks which popup is up links none of them.
namespace gamekit {

TillKeep::TKPopup* currentPopup() { return TillKeep::TKPopupManager::shared()->getCurrentPopup(); }

}  // namespace gamekit
