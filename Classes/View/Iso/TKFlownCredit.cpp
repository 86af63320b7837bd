/*
 * Keeps one command's flown rewards and settles them against the server. figures() builds the
 * reward dictionary once from exp, points and coins. takeReply moves the player's figures to the
 * server's totals and marks each named key in that dictionary. refuse subtracts the figures whose
 * keys are marked as credited. Once refuse has run, takeReply does nothing.
 */
#include "View/Iso/TKFlownCredit.h"

#include <algorithm>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKPlayer.h"
#include "View/Iso/TKIsoEntity.h"

using engine2d::CCDictionary;
using engine2d::CCString;

namespace TillKeep {

TKFlownCredit* TKFlownCredit::create() {
  auto* credit = new TKFlownCredit();
  credit->autorelease();
  return credit;
}

TKFlownCredit::~TKFlownCredit() { CC_SAFE_RELEASE(m_figures); }

// Built on the first call and retained until destruction, so later changes to exp, points or coins
// no longer reach it; a figure of zero or below gets no key.
CCDictionary* TKFlownCredit::figures() {
  if (m_figures == nullptr) {
    m_figures = CCDictionary::create();
    m_figures->retain();
    if (exp > 0) m_figures->setObject(CCString::create(std::to_string(exp)), "exp");
    if (points > 0) m_figures->setObject(CCString::create(std::to_string(points)), "points");
    if (coins > 0) m_figures->setObject(CCString::create(std::to_string(coins)), "coin");
  }
  return m_figures;
}

void TKFlownCredit::takeReply(CCDictionary* data) {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (data == nullptr || refused || player == nullptr) return;
  const struct {
    const char* key;
    // Pointers to members let one loop update each total; the reply key "coin" pairs with
    // TKPlayer::coin.
    int TKPlayer::*figure;
  } totals[] = {{"exp", &TKPlayer::exp}, {"points", &TKPlayer::points}, {"coin", &TKPlayer::coin}};
  for (const auto& total : totals) {
    auto* value = dynamic_cast<CCString*>(data->objectForKey(total.key));
    if (value == nullptr || value->length() == 0) continue;
    // Held: whatever lands later of this command is in the total.
    TKIsoEntity::markRewardCredited(figures(), total.key);
    // A negative total counts as 0, and the player gets the difference: exp 100 on screen and
    // "110" in the reply give updatePlayerData("exp", 10).
    const int figure = std::max(0, value->intValue());
    if (figure != player->*total.figure) {
      player->updatePlayerData(total.key, figure - player->*total.figure);
    }
  }
}

void TKFlownCredit::refuse() {
  if (refused) return;
  refused = true;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (m_figures == nullptr || player == nullptr) return;
  // Only keys marked as credited are subtracted, so a figure whose flight never landed is not
  // taken back.
  for (const char* key : {"exp", "points", "coin"}) {
    auto* value = dynamic_cast<CCString*>(m_figures->objectForKey(key));
    if (value != nullptr && TKIsoEntity::isRewardCredited(m_figures, key)) {
      player->updatePlayerData(key, -value->intValue());
    }
  }
}

}  // namespace TillKeep
