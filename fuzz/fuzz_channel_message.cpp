// The channel adapters read untrusted store messages: any kind and data, to
// any of the adapters, must end cleanly, credit nothing and never log the
// data. The input's first byte picks the adapter; the rest is "kind\ndata".
// Nothing leaves the process: requests to the store go to a bridge that
// drops them, and server commands find no signing key, so none is sent.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/TKStoreBridge.h"
#include "Util/Net/TKSigningKey.h"
#include "engine2d.h"
#include "platform/CCCommon.h"

using namespace TillKeep;

namespace {

class DroppingBridge : public TKStoreBridge {
 public:
  void request(const std::string&, const std::string&, const std::string&,
               const std::string&) override {}
  void showUserView() override {}
  void setUpUser() override {}
  void showPaymentSheet(const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&, const std::string&,
                        const std::string&) override {}
};

const char* const kChannels[] = {"dev",     "mabbit", "tavi",     "quellan", "wq",
                                 "rnx",     "sava",   "plix",     "pellow",  "quorvel",
                                 "ostrel",  "brelo",  "marrowin", "fernick", "orwal",
                                 "kestrin", "Tobbin", "Zandra",   "Grindel"};

}  // namespace

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DroppingBridge bridge;
  static bool ready = false;
  if (!ready) {
    TKStoreBridge::install(&bridge);
    TKSigningKey::setKeyFilePath("/nonexistent/signing.key");
    ready = true;
  }
  if (size == 0) return 0;
  SNSIChannel* channel =
      SNSPlatform::adapterFor(kChannels[data[0] % (sizeof kChannels / sizeof kChannels[0])]);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t cut = text.find('\n');
  std::string kind = cut == std::string::npos ? text : text.substr(0, cut);
  std::string rest = cut == std::string::npos ? "" : text.substr(cut + 1);

  engine2d::CCPoolManager::sharedPoolManager()->push();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  int cash = player ? player->points : 0;
  int coins = player ? player->coin : 0;
  channel->init();
  channel->handle(engine2d::CCArray::create(engine2d::CCString::create(kind),
                                            engine2d::CCString::create(rest), nullptr));
  if (player != nullptr && (player->points != cash || player->coin != coins)) {
    __builtin_trap();  // a message credited the player
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
