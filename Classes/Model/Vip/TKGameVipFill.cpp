// Filling the VIP data from the load-game answer's "vip_card" and "vip_cfg"
// and refreshing it from the results of the VIP commands.

#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFriendRewardData.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Hud/Gui.h"

namespace TillKeep {

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// This is the button index handed to the HUD when a VIP command refreshes the user data.
const int kVipActivityButton = 3;

// A null text yields an empty list, so a missing config entry reads as having no records.
std::vector<std::string> splitBars(CCString* text) {
  std::vector<std::string> pieces;
  if (text != nullptr) {
    CommUtil::splitStr(text->getCString(), "|", pieces);
  }
  return pieces;
}

// An out-of-range index reads as 0 instead of failing. For example, pieces {"5"} with i 1 gives 0.
int numberAt(const std::vector<std::string>& pieces, std::size_t i) {
  return i < pieces.size() ? CommUtil::toInt(pieces[i]) : 0;
}

// The user values both the load and a VIP command carry in "vip_card".
void readUserCard(TKVipUserData* user, CCDictionary* card) {
  user->vipEndTime = card->valueForKey("end_time")->intValue();
  user->funcUseText = card->valueForKey("func_info")->getCString();
  user->rewardText = card->valueForKey("box_data")->getCString();
  user->buyCardText = card->valueForKey("buy_history")->getCString();
  user->vipLevel = card->valueForKey("level")->intValue();
  user->vipExp = card->valueForKey("exp")->intValue();
}

}  // namespace

// Both dictionaries are required. The lists are appended to and never cleared, so a second call
// adds its cards, functions and friend rewards after the existing ones.
void TKGameVip::setData(CCDictionary* card, CCDictionary* config) {
  if (card == nullptr || config == nullptr) {
    return;
  }
  int boxExp = config->valueForKey("box_exp")->intValue();
  auto* funcInfo = dynamic_cast<CCString*>(config->objectForKey("func_info"));
  auto* cards = dynamic_cast<CCDictionary*>(config->objectForKey("cards"));
  auto* friends = dynamic_cast<CCString*>(config->objectForKey("friends"));
  auto* ids = dynamic_cast<CCString*>(config->objectForKey("ids"));
  // The album players come along in the config and are handed to the session only when they are
  // present as a dictionary.
  if (auto* albumPlayers = dynamic_cast<CCDictionary*>(config->objectForKey("albumPlayers"))) {
    TKGameObjectManager::shared()->getSession()->addAlbumPlayer(albumPlayers);
  }
  initCardDataList(cards);
  initFuncDataList(funcInfo);
  initFriendDataList(friends, ids);

  TKVipUserData* user = getUserData();
  user->expThresholdText = config->valueForKey("lv_cfg")->getCString();
  user->boxExp = boxExp;
  readUserCard(user, card);
  user->boxPrice = card->valueForKey("box_price")->intValue();
  user->boxPrice = config->valueForKey("box_price")->intValue();
}

// A result that is not a TKNetResult, or that lacks a "vip_card" dictionary, leaves the data
// unchanged and the HUD untouched.
void TKGameVip::updateDataBase(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult == nullptr ? nullptr : netResult->getResultData();
  auto* card =
      data == nullptr ? nullptr : dynamic_cast<CCDictionary*>(data->objectForKey("vip_card"));
  if (card == nullptr) {
    return;
  }
  readUserCard(getUserData(), card);
  // The HUD button is refreshed only after the new user values have been read.
  Gui::shared()->updateActivityBtn(kVipActivityButton, true);
}

// Each entry's key is the card id and its value is the bar-joined fields. A value that is not a
// string splits to nothing and is dropped by the size check.
void TKGameVip::initCardDataList(CCDictionary* cards) {
  if (cards == nullptr) {
    return;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(cards, element) {
    std::vector<std::string> fields = splitBars(dynamic_cast<CCString*>(element->getObject()));
    if (fields.size() < 5) {
      continue;  // an incomplete card is not offered
    }
    TKVipCardData* data = TKVipCardData::create();
    data->cardId = CommUtil::toInt(element->getStrKey());
    // For example, "120|100|80|5|2" gives value 120, list price 100, cash price 80, extra 5 and
    // limit 2, and the tier stays 0.
    data->cardValue = numberAt(fields, 0);
    data->listPrice = numberAt(fields, 1);
    data->cashPrice = numberAt(fields, 2);
    data->cardExtra = numberAt(fields, 3);
    data->buyLimit = numberAt(fields, 4);
    if (fields.size() >= 6) {
      data->priceTier = numberAt(fields, 5);
    }
    getCardDataList()->addObject(data);
  }
}

// Pieces are read two at a time and a trailing unpaired id is dropped. For example, "1|3|2|5|7"
// yields function 1 with max 3 and function 2 with max 5.
void TKGameVip::initFuncDataList(CCString* text) {
  std::vector<std::string> pieces = splitBars(text);
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    TKVipFuncData* data = TKVipFuncData::create();
    data->funcId = numberAt(pieces, i);
    data->maxUses = numberAt(pieces, i + 1);
    data->listed = 1;
    getFuncDataList()->addObject(data);
  }
}

void TKGameVip::initFriendDataList(CCString* friends, CCString* ids) {
  std::vector<std::string> pieces = splitBars(friends);
  std::vector<std::string> gameuids = splitBars(ids);
  // Only whole groups of four count. For example, nine pieces give two rewards and the ninth piece
  // is ignored.
  for (std::size_t record = 0; record < pieces.size() / 4; ++record) {
    TKVipFriendRewardData* data = TKVipFriendRewardData::create();
    data->entryText = pieces[record * 4];
    data->friendName = pieces[record * 4 + 1];
    data->rewardIcon = pieces[record * 4 + 2];
    data->rewardCount = pieces[record * 4 + 3];
    // Without an ids text, gameuid keeps its default of 0.
    if (ids != nullptr) {
      data->gameuid = numberAt(gameuids, record);  // 0 when the ids run short
    }
    getFriendDataList()->addObject(data);
  }
}

}  // namespace TillKeep
