// The VIP dialog's readers of the game server's answers to "VipCardCmd":
// "openBox" (the reward paid, "reward" "id:count", and the cash taken,
// "cost") and "buyCard" ("cost"), and the VIP data's refresh from the
// answer's "vip_card" record. Any reply text, turned into dictionaries by
// the reply converter, is read as the game reads it: a reward read must be
// an item id of digits and a count of at least 1, a cost a whole number of
// at least 0; a refresh never fails on a malformed record.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Vip/TKVipRewards.h"
#include "engine2d.h"

using engine2d::CCDictionary;

namespace {

bool digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void read(CCDictionary* data) {
  std::string item = "keep";
  int count = -7;
  int cost = -5;
  if (TillKeep::TKVipRewards::readOpening(data, item, count, cost)) {
    if (!digits(item) || count < 1) __builtin_trap();
  } else if (item != "keep" || count != -7) {
    __builtin_trap();  // a failed read leaves the reward as it was
  }
  if (cost != -5 && cost < 0) __builtin_trap();
  TillKeep::TKGameVip* vip = TillKeep::TKGameVip::create();
  vip->updateDataBase(TillKeep::TKNetResult::create(0, data));
  TillKeep::TKVipUserData* user = vip->getUserData();
  // What the dialog reads from the record does not fail either.
  user->getMaxExp(user->vipLevel);
  user->getCurrentReward(3);
  user->getCurrentRewardCnt(3);
  user->getFuncUsed(3);
  user->getBuyCardCnt(951002);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}
