#include "Support/Channel/TKChannelKeys.h"

#include "Util/CommUtil.h"
#include "Util/Net/TKSigningKey.h"

namespace TillKeep {

namespace {

bool derived(const char* purpose, std::string* key) {
  std::string salt;
  if (!TKSigningKey::getSalt(&salt)) return false;
  *key = CommUtil::getMd5Digest(std::string(purpose) + ":" + salt);
  return true;
}

}  // namespace

bool TKChannelKeys::paySignKey(std::string* key) { return derived("channel-pay", key); }

bool TKChannelKeys::storePaymentKey(std::string* key) { return derived("store-payment", key); }

std::string TKChannelKeys::upaySign(const std::string& gameuid, const std::string& tradeId,
                                    const std::string& amount) {
  std::string key;
  if (!paySignKey(&key)) return "";
  return CommUtil::getMd5Digest(gameuid + tradeId + amount + key);
}

}  // namespace TillKeep
