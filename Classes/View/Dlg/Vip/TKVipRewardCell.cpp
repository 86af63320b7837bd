/*
 * Builds and fills one row of the VIP friend reward list. create runs init, which loads the
 * vipRewardItem.ccbi layout on top of the base cell. drawCell then finds the entry at its index in
 * the session's VIP friend data list and writes its avatar, name, reward icon and count into the
 * bound layout nodes. The head image node is made on first draw, kept retained across redraws and
 * released by the destructor.
 */
#include "View/Dlg/Vip/TKVipRewardCell.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipFriendRewardData.h"
#include "Util/UIUtil.h"

using namespace engine2d;

namespace TillKeep {

// Two-step creation: a failed init deletes the object and returns null. Otherwise the cell goes to
// the autorelease pool, so a caller that keeps it must retain it.
TKVipRewardCell* TKVipRewardCell::create() {
  auto* cell = new TKVipRewardCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKVipRewardCell::~TKVipRewardCell() { CC_SAFE_RELEASE(m_headImg); }

bool TKVipRewardCell::init() {
  return TKCellBase::init() && readCcbiFile("vipRewardItem.ccbi");
}

void TKVipRewardCell::drawCell(int index) {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  TKGameVip* vip = s != nullptr ? s->vip : nullptr;
  // Nothing is drawn when there is no session or VIP data, or when index falls outside the friend
  // list. A missing layout node skips only its own part.
  if (vip == nullptr || index < 0 ||
      index >= static_cast<int>(vip->getFriendDataList()->count())) {
    return;
  }
  auto* entry =
      dynamic_cast<TKVipFriendRewardData*>(vip->getFriendDataList()->objectAtIndex(index));
  if (entry == nullptr) return;
  // The head node is made once and retained, so a reused cell keeps the same node across redraws
  // instead of making a new one each time.
  if (m_headImg == nullptr) {
    m_headImg = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_headImg);
  }
  if (m_headImg != nullptr && userPicSp != nullptr) {
    m_headImg->initFriendCellHeadImg(userPicSp, entry->gameuid, 0.7f);
  }
  if (userNameTF != nullptr) {
    userNameTF->setFontSize(25);
    UIUtil::fitlabelForHeight(userNameTF, entry->friendName);
  }
  // The icon name gets ".png" appended and is looked up as a frame. If no frame is found, the
  // sprite keeps the picture it showed before.
  if (!entry->rewardIcon.empty() && rewardSp != nullptr) {
    const std::string frame = entry->rewardIcon + ".png";
    if (CCSpriteFrame* picture =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      rewardSp->setDisplayFrame(picture);
    }
  }
  if (rewardTF != nullptr) {
    rewardTF->setFontSize(25);
    UIUtil::fitLabelText(rewardTF, "x" + entry->rewardCount, false);
  }
}

}  // namespace TillKeep
