// The login greeting reads two outside inputs: the login's "openparams" text
// (entries "key:value" joined by ",") and the server's answer to a
// seven-day claim (the record, the cash, the package counts). Any text is
// read as the game reads it: the parameters hold only keys and values
// without separators, and the claim's figures keep the session sane (days
// claimed 0 to 7, no negative cash or package count).

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "FuzzScene.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"
#include "engine2d.h"

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKActivityManager;

namespace {

void readParams(const std::string& text) {
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  session->openparams = text;
  TKActivityManager::purgeShared();
  CCDictionary* params = TKActivityManager::shared()->getLoginParams();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(params, element) {
    const std::string key = element->getStrKey();
    auto* value = dynamic_cast<CCString*>(element->getObject());
    if (value == nullptr || key.empty()) __builtin_trap();
    const std::string v = value->getCString();
    if (key.find_first_of(",:") != std::string::npos ||
        v.find_first_of(",:") != std::string::npos) {
      __builtin_trap();
    }
  }
  TKActivityManager::shared()->loginParamInt("firstpayact");
  TKActivityManager::isOlderVersion(text, "1.0.0");
  TKActivityManager::purgeShared();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  readParams(text);
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  session->sevenDayGet = 3;
  player->points = 10;
  int result = fuzzkit::readReply(data, size, [&](CCDictionary* reply) {
    TillKeep::SevenDaysRewardLayer::takeClaimReply(reply);
    if (session->sevenDayGet < 0 || session->sevenDayGet > 7) __builtin_trap();
    if (player->points < 0) __builtin_trap();
    if (session->getItemCountInPackageById(100011) < 0) __builtin_trap();
  });
  session->openparams.clear();
  return result;
}
