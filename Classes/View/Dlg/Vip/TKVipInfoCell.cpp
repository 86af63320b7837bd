/*
 * Draws one row of the VIP function list. The row index picks a function from the session's VIP
 * data; that function's id chooses the text key and the icon frame, and its daily maximum fills
 * the text.
 */
#include "View/Dlg/Vip/TKVipInfoCell.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Util/UIUtil.h"

using namespace engine2d;

namespace TillKeep {

// Returns null and frees the cell if init fails; otherwise the cell is autoreleased, so a caller
// must retain it to keep it.
TKVipInfoCell* TKVipInfoCell::create() {
  auto* cell = new TKVipInfoCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool TKVipInfoCell::init() {
  return TKCellBase::init() && readCcbiFile("vipInfoItem.ccbi");
}

void TKVipInfoCell::drawCell(int index) {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  TKGameVip* vip = s != nullptr ? s->vip : nullptr;
  // With no session, no VIP data or an index outside the list, the row is left as it was drawn
  // before.
  if (vip == nullptr || index < 0 ||
      index >= static_cast<int>(vip->getFuncDataList()->count())) {
    return;
  }
  auto* func = dynamic_cast<TKVipFuncData*>(vip->getFuncDataList()->objectAtIndex(index));
  if (func == nullptr) return;
  // For function 6 with maxUses 3, the key is "vipCardTask6" and the value "+3".
  const std::string key = "vipCardTask" + std::to_string(func->funcId);
  std::string value = std::to_string(func->maxUses);
  // Extra requests and draws are written as an addition.
  if (func->funcId == 6 || func->funcId == 7 || func->funcId == 10) value = "+" + value;
  if (vipFunInfoTF != nullptr) {
    // Every draw starts the label at size 20 before fitting the new text.
    vipFunInfoTF->setFontSize(20);
    UIUtil::fitlabelForHeight(
        vipFunInfoTF, TKLocalization::sharedLocalization()->getTextEx(key.c_str(), value.c_str()));
  }
  if (vipFunSp != nullptr) {
    const std::string frame = "vipfunc" + std::to_string(func->funcId) + ".png";
    // If no frame of that name is found, the icon keeps its previous frame.
    if (CCSpriteFrame* picture =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      vipFunSp->setDisplayFrame(picture);
    }
  }
}

}  // namespace TillKeep
