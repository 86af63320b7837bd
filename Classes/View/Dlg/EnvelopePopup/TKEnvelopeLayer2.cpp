/*
 * Shows the friends' pending points (the session's friendRewardCount) and, on the button, flies
 * them to the HUD while the claim goes to the server at the same time. Three flags tie the two
 * paths together. rewardBack credits only if no refusal came first, onClaimRefused takes back what
 * was credited, and onClaimAnswered adopts the server's figure only once the flight has credited.
 * With or without a claim, the button then leads to the windmill and closes.
 */
#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2.h"

#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
constexpr int kWindmill = 230093;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
// Zero when there is no session, which the popup treats as nothing to claim.
int pendingPoints() { return session() != nullptr ? session()->friendRewardCount : 0; }
}  // namespace

TKEnvelopeLayer2* TKEnvelopeLayer2::s_instance = nullptr;

TKEnvelopeLayer2* TKEnvelopeLayer2::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKEnvelopeLayer2();
    s_instance->init();
  }
  return s_instance;
}

bool TKEnvelopeLayer2::hasShared() { return s_instance != nullptr; }

TKEnvelopeLayer2::TKEnvelopeLayer2() {
  setCCBFileName("envelopePop.ccbi");
  setClassName("TKEnvelopeLayer2");
  setPopupTag(2446);  // not the god-reward envelope's 2437: each closes only itself
}

TKEnvelopeLayer2::~TKEnvelopeLayer2() {
  if (s_instance == this) s_instance = nullptr;
}

void TKEnvelopeLayer2::initialize() { setStandingTexts(); }

void TKEnvelopeLayer2::onReloadCCB() { initialize(); }

void TKEnvelopeLayer2::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKEnvelopeLayer2::onActive() {
  const int n = pendingPoints();
  std::string body = std::string(raw("AnnouncementDesc1")) + raw("AnnouncementDesc2");
  if (gem != nullptr) {
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("100020.png")) {
      gem->setDisplayFrame(frame);
    }
  }
  // With nothing pending the count reads "?" and the button invites a try. With 5 pending it reads
  // "X5", the button offers the reward and a third paragraph is added.
  if (n <= 0) {
    if (LabelGemNum != nullptr) LabelGemNum->setString("?");
    if (LabelBtnTip != nullptr) UIUtil::fitLabelText(LabelBtnTip, raw("TryIt"), false);
  } else {
    body += raw("AnnouncementDesc3");
    if (LabelGemNum != nullptr) LabelGemNum->setString(("X" + CommUtil::int2String(n)).c_str());
    if (LabelBtnTip != nullptr) UIUtil::fitLabelText(LabelBtnTip, raw("GetReward"), false);
  }
  if (LabelContent != nullptr) UIUtil::fitlabelForHeight(LabelContent, body);
}

void TKEnvelopeLayer2::onGetRewardBtnClick(CCObject*, unsigned int) {
  const int n = pendingPoints();
  if (n > 0) {
    // The amount is fixed at the click, so a later change to the session's count does not alter
    // what the callbacks credit or give back.
    m_claimed = n;
    m_credited = false;
    m_refused = false;
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(CCString::create(CommUtil::int2String(n)), "points");
    CCPoint from(0, 0);
    // The flight starts at the gem's world position, or at the origin when the gem has no parent.
    if (gem != nullptr && gem->getParent() != nullptr) {
      from = gem->getParent()->convertToWorldSpace(gem->getPosition());
    }
    reward->retain();  // handed to rewardBack
    BuildingUtil::buildingCollect(
        nullptr, reward,
        TKHandOverCall::create(this, callfuncND_selector(TKEnvelopeLayer2::rewardBack), reward),
        true, from);
    TKNetCommand* command = TKNetCommand::create();
    // The retain below is taken only when a command exists, and whichever callback answers
    // releases it once.
    if (command != nullptr) {
      command->setCommand("relation/GetAcceptLifeFriendsReward");
      command->setSuccessCallback(CCCallFuncO::create(
          this, callfuncO_selector(TKEnvelopeLayer2::onClaimAnswered), nullptr));
      command->setFailCallback(CCCallFuncO::create(
          this, callfuncO_selector(TKEnvelopeLayer2::onClaimRefused), nullptr));
      retain();  // lives until the answer, even when purged after closing
      command->doSend();
    }
  }
  leadToWindmill();
  close();
}

void TKEnvelopeLayer2::leadToWindmill() {
  TKPlayer* player = me();
  // Nothing happens without a player or without at least one windmill building counted.
  if (player == nullptr || player->getBuildingCount(kWindmill) <= 0) return;
  // When getDecorationInOwnCount reports none, the first windmill found on the stage is scrolled
  // to. Otherwise the repair popup is shown with type 1.
  if (player->getDecorationInOwnCount(kWindmill) == 0) {
    TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    CCArray* found = stage != nullptr ? stage->getEntitiesByItemId(kWindmill) : nullptr;
    auto* windmill =
        found != nullptr && found->count() > 0 ? dynamic_cast<TKIsoEntity*>(found->objectAtIndex(0))
                                               : nullptr;
    TKEntity* model = windmill != nullptr ? windmill->getModel() : nullptr;
    if (model != nullptr) CommUtil::isoScrollToPos(model->isoX, model->isoY, 1.5f);
    return;
  }
  if (TKWinnowerRepairPopup* repair = TKWinnowerRepairPopup::shared()) {
    repair->setType(1);
    TKPopupManager::shared()->showPopup(repair, true, nullptr, nullptr, true);
  }
}

void TKEnvelopeLayer2::rewardBack(CCNode* node, void* data) {
  // The dictionary and the flown node are let go even on a refusal, so the flight leaves nothing
  // behind.
  if (auto* reward = static_cast<CCDictionary*>(data)) reward->release();
  if (node != nullptr) node->removeFromParentAndCleanup(true);
  if (m_refused) return;  // refused before the points arrived: nothing lands
  // Credits the claimed points (passed negated to updateCashAndCoin) and clears the pending count,
  // since the points have now landed.
  if (TKPlayer* player = me()) player->updateCashAndCoin(-m_claimed, 0);
  if (TKGameSession* s = session()) s->friendRewardCount = 0;
  m_credited = true;
  if (Gui* hud = Gui::shared()) hud->doTargetAction("point");
}

void TKEnvelopeLayer2::onClaimAnswered(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  TKPlayer* player = me();
  auto* points = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("points")) : nullptr;
  // The server's figure is taken only after the flight has credited, so an early reply cannot be
  // overridden by the later credit. The difference is passed in the same sign convention as the
  // credit: 120 points held and a reply of 150 pass -30.
  if (points != nullptr && player != nullptr && m_credited) {
    const int n = points->intValue();
    if (n >= 0 && n != player->points) player->updateCashAndCoin(player->points - n, 0);
  }
  // The pending count is cleared whether or not a figure came back.
  if (TKGameSession* s = session()) s->friendRewardCount = 0;
  release();
}

void TKEnvelopeLayer2::onClaimRefused(CCObject*) {
  m_refused = true;
  // Cash is taken back only if the flight already credited it. If not, m_refused keeps rewardBack
  // from crediting, and the points wait again in the session.
  if (m_credited) {
    if (TKPlayer* player = me()) player->updateCashAndCoin(m_claimed, 0);
  }
  if (TKGameSession* s = session()) s->friendRewardCount = m_claimed;
  release();
}

void TKEnvelopeLayer2::onClose() {
  // Finishes the activity and stores 2 under the same key before the base closes.
  TKActivityManager::shared()->finish("GetAddFriendPoint");
  TKStaticData::shared()->setInt("GetAddFriendPoint", 2);
  TKEnvelopeLayer2Base::onClose();
}

}  // namespace TillKeep
