#pragma once
// The keys of the channel sign strings. None is part of the program: each
// is derived from the salt of the signing key file (the file the game
// server reads too), so a build without the file signs nothing. Neither the
// salt nor a key is ever logged.

#include <string>

namespace TillKeep {

class TKChannelKeys {
 public:
  /// The card-payment sign key ("UpayCmd"): 32 lower-case hex digits;
  /// false without a key file.
  static bool paySignKey(std::string* key);
  /// The store's payment key (the live store's payment sheet): 32 letters
  /// and digits; false without a key file.
  static bool storePaymentKey(std::string* key);
  /// md5(gameuid + tradeId + amount + pay sign key) as "UpayCmd" carries it;
  /// "" without a key file.
  static std::string upaySign(const std::string& gameuid, const std::string& tradeId,
                              const std::string& amount);
};

}  // namespace TillKeep
