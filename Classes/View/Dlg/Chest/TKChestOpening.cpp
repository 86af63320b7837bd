/*
 * Follows one chest opening from the "open" command to the credited reward. attachTo sends the
 * command's success to onReply and its failure to onRefused; whichever comes first wins, and the
 * other is ignored. The reply may replace the expected reward and cost, and the player's cash
 * moves by the difference. A collect before the answer only flies icons, and one after it credits
 * the reward. The m_collected, m_answered, m_credited and m_refused flags keep any reward from
 * being credited twice. A refusal gives the charged cash back and has CashChestUI end the chest.
 */
#include "View/Dlg/Chest/TKChestOpening.h"

#include <cctype>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Dlg/Chest/ChestUI.h"
#include "View/Iso/TKIsoEntity.h"

using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCString;

namespace TillKeep {

namespace {

// Chest goods: shown among a chest's rewards, never flown nor credited.
const char* const kChestGoods = "100023";
// The merchants' task that counts opened chests.
const int kChestMission = 800003;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Accepts 1 to 9 digits only, so stoi cannot overflow an int; "" and "-3" are rejected.
bool digits(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The caller must pass a non-null dictionary; a missing or non-string value gives an empty string.
std::string textAt(CCDictionary* data, const char* key) {
  auto* text = dynamic_cast<CCString*>(data->objectForKey(key));
  return text != nullptr ? text->m_sString : std::string();
}

}  // namespace

// Autoreleased, so the holders (the reveal through setOpening) must retain it. The chest is
// retained until the destructor.
TKChestOpening* TKChestOpening::create(TKIsoEntity* chest, const std::string& itemId, int count,
                                       int cashCharged, bool friendFarm) {
  auto* opening = new TKChestOpening();
  opening->autorelease();
  CC_SAFE_RETAIN(chest);
  opening->m_chest = chest;
  opening->m_itemId = itemId;
  opening->m_count = count;
  opening->m_cashCharged = cashCharged;
  opening->m_friendFarm = friendFarm;
  return opening;
}

TKChestOpening::~TKChestOpening() { CC_SAFE_RELEASE(m_chest); }

void TKChestOpening::attachTo(TKNetCommand* command) {
  if (command == nullptr) return;
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKChestOpening::onReply), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKChestOpening::onRefused), nullptr));
}

// cost is updated whenever it is all digits, even if the reward is unusable. "12:5" gives "12" and
// 5. "12:0", "ab:5" or text with no colon return false and leave itemId and count unchanged.
bool TKChestOpening::readReply(CCDictionary* data, std::string& itemId, int& count, int& cost) {
  if (data == nullptr) return false;
  const std::string costText = textAt(data, "cost");
  if (digits(costText)) cost = std::stoi(costText);
  const std::string reward = textAt(data, "rewardItem");
  const std::size_t colon = reward.find(':');
  if (colon == std::string::npos) return false;
  const std::string id = reward.substr(0, colon);
  const std::string amount = reward.substr(colon + 1);
  if (!digits(id) || !digits(amount) || std::stoi(amount) < 1) return false;
  itemId = id;
  count = std::stoi(amount);
  return true;
}

// The expected reward and cost are the defaults, so a missing or malformed reply keeps them.
void TKChestOpening::onReply(CCObject* result) {
  if (m_answered || m_refused) return;
  retain();  // the command holding this opening may go meanwhile
  m_answered = true;
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  int cost = m_cashCharged;
  std::string itemId = m_itemId;
  int count = m_count;
  if (readReply(data, itemId, count, cost)) {
    m_itemId = itemId;
    m_count = count;
  }
  // Charged 3 and server cost 0 gives updateCashAndCoin(-3), returning 3; charged 0 and cost 3
  // takes 3.
  if (cost != m_cashCharged) {
    if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) {
      p->updateCashAndCoin(cost - m_cashCharged, 0);
    }
    m_cashCharged = cost;
  }
  if (TKGameSession* s = session()) s->publicMerchants(kChestMission);
  // If the player already collected, the answer credits now; otherwise the reveal shows the
  // server's reward if it still holds this opening.
  if (m_collected) {
    creditNow();
  } else if (ChestUI::hasShared() && ChestUI::shared()->getOpening() == this) {
    ChestUI::shared()->showReward(m_itemId, m_count);
  }
  release();
}

void TKChestOpening::onRefused(CCObject* result) {
  if (m_answered || m_refused) return;
  retain();
  m_refused = true;
  auto* reply = dynamic_cast<TKNetResult*>(result);
  engine2d::CCLog("chest opening refused (%d): %d cash given back",
                  reply != nullptr ? static_cast<int>(reply->getErrorCode()) : 0, m_cashCharged);
  // The refund uses the cash charged so far, so a cost corrected earlier would be refunded at its
  // corrected value.
  if (m_cashCharged != 0) {
    if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) {
      p->updateCashAndCoin(-m_cashCharged, 0);
    }
    m_cashCharged = 0;
  }
  // Goes through shared(), which builds the dialog again if it was purged.
  CashChestUI::shared()->onfail(this);
  release();
}

// The opening is marked collected even when it returns early, so a later onReply credits through
// creditNow. Chest goods and empty or zero rewards are never credited.
void TKChestOpening::collect(bool fly, const CCPoint& start) {
  if (m_collected || m_refused) return;
  m_collected = true;
  TKGameSession* s = session();
  if (m_itemId.empty() || m_count < 1 || m_itemId == kChestGoods || s == nullptr) return;
  if (!m_answered) {
    // Only the icons fly: the answer credits what the server paid.
    if (fly) BuildingUtil::buildingCollect(m_chest, s->createRewardDict(m_itemId, m_count),
                                           UIUtil::flownIconRemover(), false, start);
    return;
  }
  // Without a flight or a chest, the reward is credited directly.
  if (!fly || m_chest == nullptr) {
    creditNow();
    return;
  }
  CCDictionary* reward = s->createRewardDict(m_itemId, m_count);
  // An empty reward credits nothing and leaves m_credited unset.
  if (reward == nullptr || reward->count() == 0) return;
  // Set before the flight, so a later creditNow cannot credit the same reward again.
  m_credited = true;
  reward->retain();  // handed to the landing (addValueForPlayer)
  // Package goods go into the package as they set off; the landing credits
  // the player's own values.
  BuildingUtil::buildingCollect(
      m_chest, reward,
      TKHandOverCall::create(m_chest, callfuncND_selector(TKIsoEntity::addValueForPlayer),
                             reward),
      true, start);
}

// Package goods first update the package count by id. The reward dictionary is then handed to the
// chest's addValueForPlayer; with no chest, only the package count changes.
void TKChestOpening::creditNow() {
  if (m_credited || m_refused) return;
  m_credited = true;
  TKGameSession* s = session();
  if (s == nullptr || m_itemId.empty() || m_count < 1 || m_itemId == kChestGoods) return;
  CCDictionary* reward = s->createRewardDict(m_itemId, m_count);
  if (reward == nullptr) return;
  if (reward->objectForKey("packageReward") != nullptr) {
    s->updatePackageItemCountById(m_itemId, m_count);
  }
  if (m_chest != nullptr) {
    reward->retain();  // addValueForPlayer lets it go
    m_chest->addValueForPlayer(nullptr, reward);
  }
}

}  // namespace TillKeep
