// loadgame_demo: fills the data model from a login reply the way the game
// controller does at start, then prints the player, the session and the map
// objects, one value a line, in a fixed order:
//
//   1. TKPlayer::setData(login)
//   2. TKGameSession::setLoginData(login)
//   3. TKPlayer::initBuildings(loadgame)          (the world)
//   4. TKGameSession::setLoadGameData(loadgame)
//   5. TKPlayer::setAlbumData(loadgame "user_album")
//
//   loadgame_demo [--now SECONDS] [--resources DIR] REPLY.json
//
// REPLY.json is the data of a "LoginNew" reply: {"login": {...}, "loadgame":
// {...}} (tools/loadgame_demo/make_replies.py writes two from the local game
// server's seed farms). --now fixes the server clock (default: the
// machine's), so a fixed --now gives the same output on every run.
// --resources names the directory holding "database.local.xml" and the
// language files (default: the source tree's Resources/).
//
// Until the game controller and the feature managers exist, the tool runs
// on the recording doubles the tests use for them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFriendRewardData.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Support/TKNotificationScheduler.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;
using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Returns 2, so a bad command line exits differently from an unreadable or malformed reply, which
// exits with 1.
int usage() {
  std::fprintf(stderr, "usage: loadgame_demo [--now SECONDS] [--resources DIR] REPLY.json\n");
  return 2;
}

// Every printed value goes through these two overloads, so each output line is name=value; numbers
// take the long long form.
void line(const char* name, const std::string& value) {
  std::printf("%s=%s\n", name, value.c_str());
}
void line(const char* name, long long value) { std::printf("%s=%lld\n", name, value); }

// Anything that is not a CCString, null included, prints as "-".
std::string textOf(CCObject* object) {
  auto* text = dynamic_cast<CCString*>(object);
  return text == nullptr ? std::string("-") : std::string(text->getCString());
}

// "key:value" pairs of a dictionary of texts, in key order.
std::string pairs(CCDictionary* dict) {
  // A null dictionary prints "null" and an empty one prints "empty", so the two stay apart.
  // Copying the entries through a std::map orders them by key, whatever order the dictionary
  // iterates in.
  if (dict == nullptr) {
    return "null";
  }
  std::map<std::string, std::string> sorted;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) { sorted[element->getStrKey()] = textOf(element->getObject()); }
  std::string out;
  for (const auto& kv : sorted) {
    out += (out.empty() ? "" : ",") + kv.first + ":" + kv.second;
  }
  return out.empty() ? "empty" : out;
}

// The texts of an array joined by ",".
std::string joined(CCArray* array) {
  // A null array and an empty array both give an empty string.
  std::string out;
  for (unsigned int i = 0; array != nullptr && i < array->count(); ++i) {
    out += (i ? "," : "") + textOf(array->objectAtIndex(i));
  }
  return out;
}

// The list must not be null. Entries that are not orders are skipped, and each order prints as
// dataId[input=>output], separated by spaces.
std::string orders(CCArray* list) {
  std::string out;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order == nullptr) continue;
    out += (out.empty() ? "" : " ") + std::to_string(order->dataId) + "[" + order->orderInput +
           "=>" + order->orderOutput + "]";
  }
  return out;
}

// Market stalls print with their item id, count and buyer. Any other entry prints as its text, or
// "-" if it has none.
std::string cells(CCArray* list) {
  std::string out;
  for (unsigned int i = 0; i < list->count(); ++i) {
    CCObject* cell = list->objectAtIndex(i);
    std::string text;
    if (auto* trade = dynamic_cast<TKUserTrade*>(cell)) {
      text = "stall" + std::to_string(trade->dataId) + "(" + std::to_string(trade->itemId) + "x" +
             std::to_string(trade->itemCnt) + ",buyer " + std::to_string(trade->friendUid) + ")";
    } else {
      text = textOf(cell);
    }
    out += (i ? " " : "") + text;
  }
  return out;
}

// Entries that are not players are skipped; each player prints as gameuid:displayName.
std::string players(CCArray* list) {
  std::string out;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* player = dynamic_cast<TKPlayer*>(list->objectAtIndex(i));
    if (player == nullptr) continue;
    out += (out.empty() ? "" : ",") + std::to_string(player->gameuid) + ":" + player->displayName;
  }
  return out;
}

// The entities are not listed one by one. They are counted per type name, taken from their
// building row, and printed in name order. Entries that are not TKEntity are not counted.
void dumpPlayer(TKPlayer* player) {
  line("player.gameuid", player->gameuid);
  line("player.displayName", player->displayName);
  line("player.level", player->level);
  line("player.exp", player->exp);
  line("player.coin", player->coin);
  line("player.points", player->points);
  line("player.seedMax", player->seedMax);
  line("player.materialMax", player->materialMax);
  line("player.offerWall", player->offerWall);
  line("player.iconIndex", player->getIconIndex());
  std::map<std::string, int> models;
  for (unsigned int i = 0; i < player->entityList->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(player->entityList->objectAtIndex(i));
    if (model != nullptr) ++models[TKModelRows::typeOf(model->buildingRow)];
  }
  for (const auto& kv : models) {
    std::printf("player.models.%s=%d\n", kv.first.c_str(), kv.second);
  }
  line("player.garbages", player->garbageList->count());
}

void dumpSession(TKGameSession* s) {
  line("session.isNew", s->isNew);
  line("session.openparams", s->openparams);
  line("session.guideInfo", s->guideInfo);
  line("session.useGuide1", s->useGuide1);
  line("session.paylevel", s->paylevel);
  line("session.payback", s->payback);
  line("session.gearCnt", s->gearCnt);
  line("session.shopItemLimit", pairs(s->shopItemLimit));
  line("session.rechargePkgVisible", s->isRechargePkgVisible() ? 1 : 0);
  line("session.godReward", s->getgodReward() != nullptr ? 1 : 0);
  line("package.crop", pairs(s->cropPackage));
  line("package.material", pairs(s->materialPackage));
  line("package.ticket", pairs(s->ticketPackage));
  line("package.fish", pairs(s->fishPackage));
  line("package.text", s->packageToStr());
  line("session.expressPrices", joined(s->expressPriceList));
  line("session.trainOrderReward", s->trainOrderReward);
  line("session.trainOrders", orders(s->trainOrderlist));
  line("session.orders", orders(s->orderList));
  line("session.truckReward", TKNpcManager::shared()->gettruckRewardData()->orderOutput);
  line("session.npcOrders", orders(s->npcOrderList));
  line("session.market", cells(s->tradelist));
  line("session.fbTradeCellCount", s->fbTradeCellCount);
  line("session.npcBuyState", pairs(s->npcBuyState));
  line("session.saleItems", pairs(s->saleItems));
  line("session.deReward", pairs(s->deReward));
  line("session.albumPlayers", players(s->albumPlayerList));
  std::string achievements;
  for (unsigned int i = 0; i < s->userAchievementList->count(); ++i) {
    // The static_cast assumes every entry of the achievement list is a TKUserAchievement.
    auto* a = static_cast<TKUserAchievement*>(s->userAchievementList->objectAtIndex(i));
    achievements += (i ? " " : "") + std::to_string(a->dataId) + "(" + std::to_string(a->score) +
                    "," + a->status + ")";
  }
  line("session.achievements", achievements);
  line("session.achievementClaimable", s->canGetAchievementReward() ? 1 : 0);
  line("session.homeLevel", s->getHomeLevel());
  line("session.pictures", s->pictureInfo->count());
  std::string recharge;
  // Each list holds arrays, and each list's groups end with " |". Example: cash [[a,b],[c]] and
  // coin [[d]] give "a,b c | d |".
  for (CCArray* list : {s->rechargeCashList, s->rechargeCoinList}) {
    for (unsigned int i = 0; i < list->count(); ++i) {
      recharge +=
          (recharge.empty() ? "" : " ") + joined(static_cast<CCArray*>(list->objectAtIndex(i)));
    }
    recharge += " |";
  }
  line("session.recharge", recharge);
  line("session.unlockItems", joined(s->unlockItemList));
  std::string funds;
  for (unsigned int i = 0; i < s->growthFundList->count(); ++i) {
    funds +=
        (i ? " " : "") + pairs(static_cast<CCDictionary*>(s->growthFundList->objectAtIndex(i)));
  }
  line("session.growthFund", funds);
  line("session.growthFundBuyLevel", s->growthFundBuyLevel);
  line("session.sevenDay", std::to_string(s->sevenDayToday) + "/" + std::to_string(s->sevenDayGet));
  line("session.signIn",
       s->getUserSigninData() != nullptr ? s->getUserSigninData()->signList : "-");
  std::string images;
  // The award images are looked up by integer keys 0 to count-1. A missing key or a value that is
  // not a dictionary prints "-".
  for (long i = 0; i < static_cast<long>(s->signInAwardImages->count()); ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(s->signInAwardImages->objectForKey(i));
    images += (i ? "," : "") + (entry != nullptr ? textOf(entry->objectForKey("imageid")) : "-");
  }
  line("session.signInImages", images);
  CCDictionary* lottery = s->getLotteryData();
  // A missing lottery dictionary prints "-". A missing or non-array "wheelsArr" prints empty,
  // because joined accepts null.
  line("session.lotteryWheels",
       lottery == nullptr ? "-"
                          : joined(dynamic_cast<CCArray*>(lottery->objectForKey("wheelsArr"))));
  line("session.charmRankOpen", s->charmRankOpen);

  // The card, function and friend lists are cast without checks, so they must hold only entries of
  // those VIP types.
  TKVipUserData* user = s->vip->getUserData();
  line("vip.level", user->vipLevel);
  line("vip.exp", user->vipExp);
  line("vip.boxPrice", user->boxPrice);
  line("vip.expThresholds", user->expThresholdText);
  std::string cards;
  for (unsigned int i = 0; i < s->vip->getCardDataList()->count(); ++i) {
    auto* c = static_cast<TKVipCardData*>(s->vip->getCardDataList()->objectAtIndex(i));
    cards += (i ? " " : "") + std::to_string(c->cardId) + ":" + std::to_string(c->cashPrice) + "/" +
             std::to_string(c->priceTier);
  }
  line("vip.cards", cards);
  std::string funcs;
  for (unsigned int i = 0; i < s->vip->getFuncDataList()->count(); ++i) {
    auto* f = static_cast<TKVipFuncData*>(s->vip->getFuncDataList()->objectAtIndex(i));
    funcs += (i ? " " : "") + std::to_string(f->funcId) + ":" + std::to_string(f->maxUses);
  }
  line("vip.functions", funcs);
  std::string friends;
  for (unsigned int i = 0; i < s->vip->getFriendDataList()->count(); ++i) {
    auto* f = static_cast<TKVipFriendRewardData*>(s->vip->getFriendDataList()->objectAtIndex(i));
    friends += (i ? " " : "") + f->friendName + "(" + std::to_string(f->gameuid) + ")";
  }
  line("vip.friends", friends);
}

// Each scheduled reminder prints as type@+seconds after now; for example, a "crop" reminder firing
// at now+3600 prints as "crop@+3600". A reminder with no "type" prints "-". The offsets are
// relative to the fixed clock, so a fixed --now gives the same line on every run.
void dumpReminders(long long now) {
  std::vector<std::string> reminders;
  for (const auto& n : TKNotificationScheduler::shared()->scheduled()) {
    auto type = n.userInfo.find("type");
    reminders.push_back((type != n.userInfo.end() ? type->second : "-") + "@+" +
                        std::to_string(n.fireTime - now));
  }
  std::string out;
  for (const std::string& r : reminders) out += (out.empty() ? "" : " ") + r;
  line("reminders", out);
}

}  // namespace

// The first argument not starting with '-' is the reply path. A second path, an unknown option, or
// --now or --resources given with no value goes to usage. A negative --now falls back to the
// machine clock, and text that is not a number fixes the clock at 0.
int main(int argc, char** argv) {
  long long now = -1;
  std::string resources = std::string(FARM_SOURCE_DIR) + "/Resources/";
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--now" && i + 1 < argc) {
      now = std::atoll(argv[++i]);
    } else if (arg == "--resources" && i + 1 < argc) {
      resources = argv[++i];
      // A trailing '/' is added so file names can be appended to the directory directly.
      if (!resources.empty() && resources.back() != '/') resources += '/';
    } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
      path = arg;
    } else {
      return usage();
    }
  }
  if (path.empty()) return usage();
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "loadgame_demo: cannot read %s\n", path.c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();

  // The pool is pushed before any engine object is created, and every return after this point pops
  // it, including the error return below.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  // A reply that fails to parse gives null and is reported the same way as one lacking "login" or
  // "loadgame".
  CCDictionary* reply = TKJsonReply::parse(text.str());
  auto* login =
      reply == nullptr ? nullptr : dynamic_cast<CCDictionary*>(reply->objectForKey("login"));
  auto* loadgame =
      reply == nullptr ? nullptr : dynamic_cast<CCDictionary*>(reply->objectForKey("loadgame"));
  if (login == nullptr || loadgame == nullptr) {
    std::fprintf(stderr, "loadgame_demo: %s is not a login reply with \"login\" and \"loadgame\"\n",
                 path.c_str());
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    return 1;
  }
  // The resource root is set before the fill steps, so they read the database and language files
  // from it.
  engine2d::CCFileUtilsLinux::setResourceRoot(resources);
  if (now < 0) {
    // The machine time is read before the clock is replaced. From here on, everything that asks
    // the clock during the fill and the dump sees this same instant.
    now = TKGlobalDefine::deviceTime();
  }
  TKGlobalDefine::setDeviceClock([now] { return now; });
  // A reply without "wishingWellCfg" hands the controller null.
  TillKeep::TKGameController::shared()->setWishWellDic(
      dynamic_cast<CCDictionary*>(loadgame->objectForKey("wishingWellCfg")));

  // The controller's fill order, repeated here while the tool runs on the
  // test doubles; it calls the real controller once that exists.
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  player->setData(login);
  session->setLoginData(login);
  // Any checkPackage value other than 1 becomes 0. It is set after setLoginData, so this value is
  // the one kept.
  session->checkPackage = login->valueForKey("checkPackage")->intValue() == 1 ? 1 : 0;
  player->initBuildings(loadgame);
  session->setLoadGameData(loadgame);
  player->setAlbumData(dynamic_cast<CCDictionary*>(loadgame->objectForKey("user_album")));

  dumpPlayer(player);
  dumpSession(session);
  dumpReminders(now);

  // The state the fill left in the shared scheduler and controller is cleared before the pool
  // releases the reply's objects.
  TKNotificationScheduler::shared()->cancelAll();
  TillKeep::TKGameController::shared()->setWishWellDic(nullptr);
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
