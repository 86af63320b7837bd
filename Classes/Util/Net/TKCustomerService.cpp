/*
 * Builds a support-ticket URL from settings, player and device data, then posts it. ticketUrl
 * first reads the endpoint and ticket key, and returns "" when either is missing; newTicket turns
 * that into false. Otherwise each value is percent-encoded and appended as a query pair.
 * sendURLRequest posts the URL and never waits for or reads a reply.
 */
#include "Util/Net/TKCustomerService.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "network/HttpClient.h"

namespace TillKeep {

TKCustomerService* TKCustomerService::create() {
  TKCustomerService* service = new TKCustomerService();
  service->autorelease();
  return service;
}

std::string TKCustomerService::encode(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading each byte as unsigned char keeps bytes above 0x7F positive, so the shifts below index
  // kHex within 0..15.
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // A byte outside the unreserved set becomes % and its two hex nibbles: a space (0x20) gives
      // %20, and byte 0xC3 gives %C3.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string TKCustomerService::ticketUrl(const std::string& title, const std::string& description,
                                         const std::string& email, const std::string& type) {
  TKStaticData* settings = TKStaticData::shared();
  std::string endpoint = settings->stringFromKey("support_url");
  std::string ticketKey = settings->stringFromKey("support_ticket_key");
  if (endpoint.empty() || ticketKey.empty()) return "";
  TKGlobalData* global = TKGlobalData::shared();
  TKGameObjectManager* objects = TKGameObjectManager::shared();
  TKPlayer* player = objects->getActivePlayer();
  TKGameSession* session = objects->getSession();
  // With no active player the uid is "0". Below, the paylevel falls back to 0 without a session,
  // and the level falls back to 0 without a player.
  std::string gameuid = std::to_string(player ? player->gameuid : 0);
  std::string channel = TKUtilies::getMetaDataValue("SNS_CHANNEL");
  std::string language = TKLocalization::sharedLocalization()->getLanguge();
  // A vector of pairs keeps the parameters in this fixed order in the URL. deviceUid fills both
  // sig_user and name. auth is the MD5 of the email followed by the ticket key, so the key itself
  // is not written into the query.
  const std::vector<std::pair<const char*, std::string>> query = {
      {"sig_user", global->deviceUid},
      {"pay_uid", gameuid},
      {"name", global->deviceUid},
      {"gkey", settings->stringFromKey("support_game_key")},
      {"tag", channel + " lang=" + language + " gameuid=" + gameuid},
      {"mobile_name", global->manufacturer + "-" + global->model},
      {"mobile_system",
       channel + global->versionName + "-" + global->osVersion + "-gameuid:" + gameuid},
      {"title", title},
      {"description", description},
      {"email", email},
      {"type", type},
      {"token_list", "token_list"},
      {"auth", CommUtil::getMd5Digest(email + ticketKey)},
      {"paylevel", "level" + std::to_string(session ? session->paylevel : 0)},
      {"roleLevel", "level" + CommUtil::getLevelStr(player ? player->level : 0)},
  };
  // The method is already in the base, so each pair below starts with '&'.
  std::string url = endpoint + "/support/apiofficial/mobile/?method=factory.newTicket";
  for (const auto& entry : query) {
    url += "&";
    url += entry.first;
    url += "=";
    url += encode(entry.second);
  }
  return url;
}

bool TKCustomerService::newTicket(const std::string& title, const std::string& description,
                                  const std::string& email, const std::string& type) {
  std::string url = ticketUrl(title, description, email, type);
  if (url.empty()) {
    engine2d::CCLog("support ticket not sent: the support service is not configured");
    return false;
  }
  sendURLRequest(url);
  return true;
}

void TKCustomerService::sendURLRequest(const std::string& url) {
  engine2d::extension::CCHttpRequest* request = new engine2d::extension::CCHttpRequest();
  request->setRequestType(engine2d::extension::CCHttpRequest::kHttpPost);
  request->setUrl(url.c_str());
  // Each request gets a distinct tag from the post-incremented counter: the first is "log0", the
  // next "log1".
  request->setTag(("log" + std::to_string(m_tagCounter++)).c_str());
  engine2d::extension::CCHttpClient::getInstance()->send(request);
  // Drops the reference taken by new; this object does not touch the request again after send.
  request->release();
}

}  // namespace TillKeep
