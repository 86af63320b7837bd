/*
 * Routes the game's commands to the game server. send() either sends a command at once or queues
 * it behind an outstanding request, and each handled reply calls sendBatchRequest(), which packs
 * the queue into one TKNetCommandBatch. onHttpRequestCompleted() is the single reply path: it
 * parses the body, acts on the relogin and gateway-switch codes, and otherwise hands the
 * dictionary to the command. Transport failures go through processFailed(), which may re-sign with
 * the server clock or park the command in m_waitingResends for a resend after a back-off. Gateway
 * URLs come from the settings list and are checked against its primary and backup entries before
 * use.
 */
#include "Util/Net/TKNetController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetCommandBatch.h"

using engine2d::CCCallFunc;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::CCSafeObject;

namespace TillKeep {

namespace {

// Set by shared() and cleared by purgeShared(); null between the two.
TKNetController* s_controller = nullptr;

// Made with new rather than autoreleased, so the caller owns one reference, just as with a parsed
// reply. Its shape matches a server error reply, so a local failure travels the same path as a
// refusal from the server.
CCDictionary* errorDictionary(const char* code, const std::string& message) {
  CCDictionary* dict = new CCDictionary();
  dict->setObject(CCString::create(code), "errorCode");
  dict->setObject(CCString::create(message), "errorMsg");
  return dict;
}

// "scheme://host:port" of an http or https URL in lower case, with the
// scheme's port when none is written; "" when the URL has no such part,
// another scheme, a malformed port or user information (which could disguise
// the host).
std::string schemeHostPort(const std::string& url) {
  // A colon at position 0 means an empty scheme, as in "://host".
  std::string::size_type colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return "";
  std::string::size_type start = colon + 3;
  std::string::size_type end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
  if (authority.empty() || authority.find('@') != std::string::npos) return "";
  std::string host;
  std::string rest;
  // A bracketed IPv6 literal keeps its brackets, and the port search starts after ']' because the
  // address itself contains colons. "[::1]:80" gives the host "[::1]" and the rest ":80".
  if (authority[0] == '[') {
    std::string::size_type close = authority.find(']');
    if (close == std::string::npos) return "";
    host = authority.substr(0, close + 1);
    rest = authority.substr(close + 1);
  } else {
    // For a plain host the first colon splits host and port; with no colon, rest stays empty and
    // the default port applies.
    std::string::size_type portColon = authority.find(':');
    host = authority.substr(0, portColon);
    rest = portColon == std::string::npos ? "" : authority.substr(portColon);
  }
  if (host.empty()) return "";
  std::string port = scheme == "https" ? "443" : "80";
  if (!rest.empty()) {
    if (rest[0] != ':') return "";
    std::string written = rest.substr(1);
    // The cap of 5 digits keeps atoi within int range before the 1..65535 check. Re-printing
    // through std::to_string drops leading zeros, so ":080" becomes "80".
    if (written.empty() || written.size() > 5 ||
        written.find_first_not_of("0123456789") != std::string::npos) {
      return "";
    }
    int number = std::atoi(written.c_str());
    if (number < 1 || number > 65535) return "";
    port = std::to_string(number);
  }
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme + "://" + host + ":" + port;
}

// Whether the host of a schemeHostPort() text is this machine.
bool isLoopback(const std::string& origin) {
  std::string::size_type start = origin.find("://") + 3;
  std::string host = origin.substr(start, origin.rfind(':') - start);
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Used only for log lines: only the part before the first '?' is printed.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

// The server's refusal of a request dated too far from its clock.
const int kStaleRequestCode = 9006;

engine2d::CCScheduler* scheduler() { return engine2d::CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

// The time-outs are read only when the controller is created. A later change to connect_timeout or
// send_timeout takes effect only after purgeShared() and a new shared().
TKNetController* TKNetController::shared() {
  if (!s_controller) {
    s_controller = new TKNetController();
    TKStaticData* settings = TKStaticData::shared();
    TKHttpClient* client = TKHttpClient::getInstance();
    int connect = settings->intFromKey("connect_timeout");
    int whole = settings->intFromKey("send_timeout");
    // A missing entry keeps the client's own time-outs instead of none at all.
    if (connect > 0) client->setTimeoutForConnect(connect);
    if (whole > 0) client->setTimeoutForRead(whole);
  }
  return s_controller;
}

// s_controller is nulled before the release, so code running during the release sees no
// controller. The tick is stopped first so the scheduler keeps no selector on a released object.
// Waiting and queued commands are let go without their callbacks, unlike in clearSendQueue().
void TKNetController::purgeShared() {
  if (!s_controller) return;
  TKNetController* controller = s_controller;
  s_controller = nullptr;
  controller->stopResendTicks();
  controller->m_waitingResends.clear();
  controller->m_sendQueue.clear();
  controller->release();
}

TKNetController::TKNetController() {
  // Runs before any send, so m_urlPath is set from the settings when the first command arrives.
  setupGateway();
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->addObserver(this, callfuncO_selector(TKNetController::runInBackground), "MRunBackground",
                      nullptr);
  center->addObserver(this, callfuncO_selector(TKNetController::runInForeground), "MRunForeground",
                      nullptr);
  center->addObserver(this, callfuncO_selector(TKNetController::onGameLoadedNotify), "MGameLoaded",
                      nullptr);
}

TKNetController::~TKNetController() {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->removeObserver(this, "MRunBackground");
  center->removeObserver(this, "MRunForeground");
  center->removeObserver(this, "MGameLoaded");
}

// -- gateway ----------------------------------------------------------------------

bool TKNetController::isAllowedGateway(const std::string& url) {
  std::string target = schemeHostPort(url);
  if (target.empty()) return false;
  // Plain http only to this machine (the local game server).
  if (target.compare(0, 7, "http://") == 0 && !isLoopback(target)) return false;
  TKStaticData* settings = TKStaticData::shared();
  for (const char* key : {"gateway", "gateway_backup"}) {
    std::string allowed = schemeHostPort(settings->stringFromKey(key));
    if (!allowed.empty() && allowed == target) return true;
  }
  return false;
}

// Picks m_urlPath. It uses the primary "gateway" unless useBackupServer is 1; then it uses the
// saved gateway_url, or gateway_backup when the saved value has 9 characters or fewer. A candidate
// shorter than 11 characters leaves the primary in place. A saved URL equal to the primary turns
// backup mode off and erases the saved URL.
void TKNetController::setupGateway() {
  TKStaticData* settings = TKStaticData::shared();
  std::string gateway = settings->stringFromKey("gateway");
  std::string saved = settings->getString("gateway_url");
  if (!saved.empty() && !isAllowedGateway(saved)) {
    engine2d::CCLog("saved gateway %s is not an allowed gateway; ignored",
                    withoutQuery(saved).c_str());
    saved.clear();
  }
  if (saved == gateway) {
    settings->setInt("useBackupServer", 0);
    settings->setString("gateway_url", "");
  }
  if (settings->getInt("useBackupServer", 0) == 1) {
    if (saved.size() <= 9) saved = settings->stringFromKey("gateway_backup");
    if (saved.size() >= 11) gateway = saved;
  }
  setUrlPath(gateway);
}

// Reached for error code 30. It turns backup mode on and stores the reply's gateway_url, which is
// empty when missing or refused, so setupGateway() falls back to gateway_backup. It then rebuilds
// m_urlPath and sends the same command again, forced, to the new URL. A null reply gives an empty
// URL.
void TKNetController::handleChangeGateway(CCDictionary* reply, TKHttpResponse* response) {
  TKStaticData* settings = TKStaticData::shared();
  settings->setInt("useBackupServer", 1);
  std::string url = reply ? reply->valueForKey("gateway_url")->getCString() : "";
  if (!url.empty() && !isAllowedGateway(url)) {
    engine2d::CCLog("gateway switch to %s refused: not an allowed gateway",
                    withoutQuery(url).c_str());
    url.clear();
  }
  settings->setString("gateway_url", url);
  setupGateway();
  TKNetCommand* command = getNetCommand(response);
  // When the forced resend is refused (switches exhausted), the same MResendFail notice and reload
  // popup follow as after a transport failure.
  if (!resendRequest(command, false, true)) {
    CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MResendFail", command);
    onResendFail(command);
  }
}

// -- sending ------------------------------------------------------------------------

void TKNetController::send(TKNetCommand* command) {
  if (!command) return;
  // The pending clear runs first, so commands queued before the failure are dropped before the new
  // command is considered.
  if (m_clearSendQueue) {
    clearSendQueue();
    m_clearSendQueue = false;
  }
  // The very first command bypasses the queue, even if the client already holds requests.
  if (m_firstSend) {
    doSend(command);
    m_firstSend = false;
    return;
  }
  // Queuing whenever the queue is non-empty keeps commands in order. Queued commands leave only
  // through doSendBatch() or clearSendQueue().
  if (TKHttpClient::getInstance()->getRequestQueueSize() > 0 || !m_sendQueue.empty() ||
      isResendWaiting()) {
    m_sendQueue.emplace_back(command);
    return;
  }
  doSend(command);
  m_firstSend = false;
}

// No queue check here: resends and batches go out even while another request is outstanding.
void TKNetController::doSend(TKNetCommand* command) {
  if (!command) return;
  setCmdSendInfo(command);
  sendRequest(m_urlPath, command, "");
}

// Each send gets a fresh tag, the command name plus a controller-wide sequence ("LoginNew0", then
// "LoginNew1" for its resend). The error code is reset so a code from an earlier attempt is not
// read. Because the count rises here, the first failure gives resendDelay(1).
void TKNetController::setCmdSendInfo(TKNetCommand* command) {
  command->incrementSendCount(1);
  command->setTimeSended(TKGlobalDefine::deviceTime());
  command->setTag(command->getCommand() + std::to_string(m_tagSequence++));
  command->setErrCode(0);
  command->setTimeStamp(CommUtil::getNowTime());
}

void TKNetController::sendRequest(const std::string& url, TKNetCommand* command,
                                  const std::string& uploadFile) {
  if (!command) return;
  const std::string& body = command->getCmdMessage();
  // An empty message counts as unsigned. The retain keeps the command alive while its fail
  // callbacks run. For a batch only the members hear of it, not the batch itself.
  if (body.empty()) {
    // Never an unsigned request: the command fails where it was sent.
    engine2d::CCLog("%s not sent: the request signing key is missing",
                    command->getCommand().c_str());
    TKNetResult* result =
        TKNetResult::create(kNetErrorUnsigned, CCString::create("Request signing key missing"));
    command->retain();
    if (command->isBatchCommand()) {
      TKNetCommandBatch* batch = static_cast<TKNetCommandBatch*>(command);
      for (unsigned int i = 0; i < batch->getCommandCount(); ++i) {
        batch->getCommandAt(i)->callFail(result);
      }
    } else {
      command->callFail(result);
    }
    command->release();
    return;
  }
  TKHttpRequest* request = new TKHttpRequest();
  request->setRequestType(engine2d::extension::CCHttpRequest::kHttpPost);
  request->setUrl(url.c_str());
  // getNetCommand() recovers the command from this user data when the reply arrives.
  request->setUserData(command);
  request->setResponseCallback(this,
                               tkhttpresponse_selector(TKNetController::onHttpRequestCompleted));
  if (!uploadFile.empty()) {
    // An empty Expect header keeps the client from waiting for a 100-continue answer before the
    // upload body.
    request->setHeaders({"Expect:"});
    request->setUploadFile(uploadFile);
  }
  request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  request->setTag(command->getTag().c_str());
  TKHttpClient::getInstance()->send(request);
  request->release();
}

// Returns without any callback when the file is missing or upload_url is unset. Uploads bypass the
// send queue.
void TKNetController::upload(const std::string& path, TKNetCommand* command) {
  if (!command) return;
  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  std::string full = files->fullPathForFilename(path.c_str());
  if (full.empty() || !files->isFileExist(full)) return;
  std::string url = TKStaticData::shared()->stringFromKey("upload_url");
  if (url.empty()) return;
  setCmdSendInfo(command);
  sendRequest(url, command, full);
}

bool TKNetController::requestQueueIsEmpty() {
  return m_sendQueue.empty() && !isResendWaiting() &&
         TKHttpClient::getInstance()->getRequestQueueSize() == 0;
}

// -- replies --------------------------------------------------------------------------

CCDictionary* TKNetController::parseResponseData(const std::vector<char>* body) {
  // A null body gives null, while an empty body gives the error dictionary.
  if (!body) return nullptr;
  CCDictionary* dict =
      body->empty() ? nullptr : TKJsonReply::parseRetained(body->data(), body->size());
  if (!dict) dict = errorDictionary("-2", "Invalid Response data!");
  return dict;
}

CCDictionary* TKNetController::processSucceed(TKHttpResponse* response) {
  return parseResponseData(response->getResponseData());
}

// Status -1 means no HTTP status was received. 500 to 504 post MServiceUnavaible with the status.
// Only 200 returns true; processFailed() uses the call only for the notification.
bool TKNetController::checkHttpStatusCode(int status) {
  if (status == -1) return false;
  if (status >= 500 && status <= 504) {
    CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
        "MServiceUnavaible", CCInteger::create(status));
    return false;
  }
  return status == 200;
}

CCDictionary* TKNetController::processFailed(TKHttpResponse* response) {
  checkHttpStatusCode(response->getResponseCode());
  // The clock check comes first: a 4xx reply refusing a stale request is resent re-signed and
  // never reaches the command as an error.
  if (resendWithServerClock(response)) return nullptr;
  int curl = response->getCurlCode();
  std::string text = response->getErrorBuffer();
  if (curl == 6 || curl == 7 || curl == 28 ||
      (response->getResponseCode() == -1 && text == "connect() timed out!")) {
    // The server could not be reached (or did not answer in time): the same
    // body goes again after a wait, so a server that is back within the
    // back-off gets the player's action once.
    TKNetCommand* command = getNetCommand(response);
    if (resendAfterBackoff(command)) return nullptr;
    CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MResendFail", command);
    onResendFail(command);
    // The popup just shown leads to the reload (or the new login); the
    // command's own error popup would take over its OK button, so the
    // command only hears of the failure. The commands queued behind it
    // still leave now, as one batch; the flag drops only what is queued
    // after this.
    setClearSendQueue(true);
    sendBatchRequest();
    failWithoutReply(command, -1, text.c_str());
    return nullptr;
  }
  // Any other failure becomes an ordinary error reply with code "-1" and the client's error text,
  // handled by the command like a server answer.
  return errorDictionary("-1", text);
}

int TKNetController::getErrorCode(CCDictionary* reply) {
  return reply ? reply->valueForKey("errorCode")->intValue() : 0;
}

// dynamic_cast turns user data that is not a command into null, which the handlers then skip.
TKNetCommand* TKNetController::getNetCommand(TKHttpResponse* response) {
  if (!response || !response->getRequest()) return nullptr;
  return dynamic_cast<TKNetCommand*>(response->getRequest()->getUserData());
}

bool TKNetController::handleRecieve(TKNetCommand* command, CCDictionary* reply) {
  if (!reply || !command) return false;
  // An errorCode that is not a CCString counts as 0.
  CCString* code = dynamic_cast<CCString*>(reply->objectForKey("errorCode"));
  command->setErrCode(code ? code->intValue() : 0);
  return command->doHandleRecieve(reply);
}

void TKNetController::onHttpRequestCompleted(TKHttpClient*, TKHttpResponse* response) {
  // Any reply ends a relogin in progress, which lets sendBatchRequest() flush again.
  if (m_reloginInProgress) m_reloginInProgress = false;
  retain();  // a callback below may purge the controller
  CCDictionary* reply = nullptr;
  if (response->isSucceed()) {
    reply = processSucceed(response);
    int code = getErrorCode(reply);
    // These three codes return early without sendBatchRequest(), so the queue is not flushed from
    // this reply.
    if (code == 29 || code == 1006 || code == 30) {
      if (code == 30) {
        handleChangeGateway(reply, response);
      } else {
        showServerErrorPopup(code == 29 ? "server_error" : "LoginAlready",
                             code == 29 ? "refresh_game" : "ok",
                             callfunc_selector(TKNetController::onReloginGameCallback));
        // The popup leads to a new login; the callers hear of it at once.
        std::string message = reply->valueForKey("errorMsg")->getCString();
        // reply is non-null here, since a non-zero code was read from it.
        failWithoutReply(getNetCommand(response), code, message.c_str());
      }
      reply->release();
      release();
      return;
    }
  } else {
    reply = processFailed(response);
    if (!reply) {
      release();
      return;
    }
  }
  TKNetCommand* command = getNetCommand(response);
  bool handled = handleRecieve(command, reply);
  reply->release();
  // The queue is flushed only when the command reports the reply as handled.
  if (handled) sendBatchRequest();
  release();
}

void TKNetController::failWithoutReply(TKNetCommand* command, int code, const char* message) {
  if (!command) return;
  TKNetResult* result = TKNetResult::create(code, CCString::create(message ? message : ""));
  // The retain keeps a batch alive while its members' callbacks run. A batch fans out to its
  // members.
  command->retain();
  if (command->isBatchCommand()) {
    TKNetCommandBatch* batch = static_cast<TKNetCommandBatch*>(command);
    for (unsigned int i = 0; i < batch->getCommandCount(); ++i) {
      batch->getCommandAt(i)->callFailQuietly(result);
    }
  } else {
    command->callFailQuietly(result);
  }
  command->release();
}

// With a maximum resend count of 3, forcing works while the command has been sent 3 times or
// fewer. At 4 sends the force is dropped and isNeedResend(allowed) alone decides.
bool TKNetController::resendRequest(TKNetCommand* command, bool allowed, bool force) {
  if (!command) return false;
  // A forced resend (a gateway switch) is bounded too: a server answering
  // every request with a switch cannot keep a command going for ever.
  if (force && command->getSendCount() > command->getMaxResendCount()) {
    engine2d::CCLog("%s: gateway switches exhausted after %d sends",
                    command->getCommand().c_str(), command->getSendCount());
    force = false;
  }
  if (command->isNeedResend(allowed) || force) {
    doSend(command);
    return true;
  }
  return false;
}

float TKNetController::resendDelay(int resend) {
  static const float kDelays[] = {1.0f, 2.0f, 4.0f, 8.0f, 15.0f};
  const int count = static_cast<int>(sizeof kDelays / sizeof kDelays[0]);
  // The index is clamped to the table: resend 0 or below gives 1 s, resend 3 gives 4 s, resend 7
  // gives 15 s.
  return kDelays[std::min(std::max(resend, 1), count) - 1];
}

bool TKNetController::resendAfterBackoff(TKNetCommand* command) {
  if (!command || !command->isNeedResend(true)) return false;
  // The send count includes the first send: after it comes resend 1.
  const float delay = resendDelay(command->getSendCount());
  engine2d::CCLog("%s: no connection to the game server; sending again in %.0f s",
                  command->getCommand().c_str(), delay);
  WaitingResend waiting;
  waiting.command.setObject(command);
  waiting.secondsLeft = delay;
  m_waitingResends.push_back(std::move(waiting));
  // The tick repeats every frame (interval 0). It is scheduled only once, however many commands
  // wait.
  if (!m_resendTicking) {
    m_resendTicking = true;
    scheduler()->scheduleSelector(schedule_selector(TKNetController::onResendTick), this, 0.0f,
                                  kCCRepeatForever, 0.0f, false);
  }
  return true;
}

void TKNetController::onResendTick(float dt) {
  // Due commands are collected first and sent after the walk, so callbacks run by a send cannot
  // change m_waitingResends while it is being iterated. The tick stops before sending; a send that
  // fails again restarts it through resendAfterBackoff().
  std::vector<CCSafeObject<TKNetCommand*>> due;
  for (auto it = m_waitingResends.begin(); it != m_waitingResends.end();) {
    it->secondsLeft -= dt;
    if (it->secondsLeft <= 0.0f) {
      due.push_back(it->command);
      it = m_waitingResends.erase(it);
    } else {
      ++it;
    }
  }
  if (m_waitingResends.empty()) stopResendTicks();
  retain();  // a failed send's callbacks may purge the controller
  for (CCSafeObject<TKNetCommand*>& command : due) doSend(command.getObject());
  release();
}

void TKNetController::sendWaitingResends() {
  std::vector<WaitingResend> waiting;
  // Swapping first leaves the member empty, so a command that fails again during these sends is
  // kept apart from this round.
  waiting.swap(m_waitingResends);
  stopResendTicks();
  for (WaitingResend& w : waiting) doSend(w.command.getObject());
}

void TKNetController::dropWaitingResends() {
  std::vector<WaitingResend> waiting;
  waiting.swap(m_waitingResends);
  stopResendTicks();
  for (WaitingResend& w : waiting) {
    // Each dropped command hears of it through failWithoutReply(), fanned out to batch members
    // like any request failure.
    failWithoutReply(w.command.getObject(), kNetErrorDropped, "Command dropped before its resend");
  }
}

void TKNetController::stopResendTicks() {
  // The guard lets callers call this whether or not the tick runs.
  if (!m_resendTicking) return;
  m_resendTicking = false;
  scheduler()->unscheduleSelector(schedule_selector(TKNetController::onResendTick), this);
}

bool TKNetController::resendWithServerClock(TKHttpResponse* response) {
  const int status = response->getResponseCode();
  // Only a 4xx reply qualifies, and only once per command (isResigned). It also needs code 9006
  // and a positive metadata.server_time. The body is parsed again here and released before
  // returning.
  if (status < 400 || status > 499) return false;
  TKNetCommand* command = getNetCommand(response);
  if (!command || command->isResigned()) return false;
  CCDictionary* reply = parseResponseData(response->getResponseData());
  if (!reply) return false;
  CCDictionary* md = dynamic_cast<CCDictionary*>(reply->objectForKey("metadata"));
  CCString* serverTime = md ? dynamic_cast<CCString*>(md->objectForKey("server_time")) : nullptr;
  const bool stale = getErrorCode(reply) == kStaleRequestCode && serverTime &&
                     serverTime->intValue() > 0;
  const int serverNow = serverTime ? serverTime->intValue() : 0;
  reply->release();
  if (!stale) return false;
  // The server ran nothing: the command is dated by the server's clock and
  // signed again, once.
  const int delta = TKGlobalDefine::deviceTime() - serverNow;
  engine2d::CCLog("%s: the device clock is %d s off the game server's; signed again",
                  command->getCommand().c_str(), delta);
  TKGlobalDefine::shared()->setDeltaTime(delta);
  command->resign();
  doSend(command);
  return true;
}

void TKNetController::onResendFail(TKNetCommand* command) {
  // A failed login leads to a relogin; any other command leads to a reload.
  bool login = command && command->getCommand() == "LoginNew";
  // The server was not reached (or never answered): nothing was refused.
  showServerErrorPopup("server_error3", "refresh_game",
                       login ? callfunc_selector(TKNetController::onReloginGameCallback)
                             : callfunc_selector(TKNetController::onReloadGameCallback));
}

// The shared confirm layer is reconfigured on each call. Before MGameLoaded the popup goes into
// the running scene; afterwards a null container leaves the placement to TKPopupManager.
void TKNetController::showServerErrorPopup(const char* textKey, const char* okKey,
                                           engine2d::SEL_CallFunc callback) {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(texts->getRawText(textKey));
  confirm->setOkTextStr(texts->getRawText(okKey));
  confirm->setCancelTextStr("");
  confirm->setType("SERVER_ERROR");
  confirm->setOkFunction(CCCallFunc::create(this, callback));
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  engine2d::CCNode* container =
      m_gameLoaded ? nullptr : engine2d::CCDirector::sharedDirector()->getRunningScene();
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, container, true);
}

void TKNetController::onReloadGameCallback() {
  // The farm is loaded again from the server: nothing older goes out after.
  dropWaitingResends();
  clearSendQueue();
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MReloadGame", this);
}

void TKNetController::onReloginGameCallback() {
  dropWaitingResends();
  clearSendQueue();
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MReloginGame", this);
}

// -- queue ------------------------------------------------------------------------------

void TKNetController::sendBatchRequest() {
  // Waits while any request is outstanding, a relogin is flagged or a resend waits, so a resent
  // command is never overtaken by later ones.
  if (TKHttpClient::getInstance()->getRequestQueueSize() == 0 && !m_reloginInProgress &&
      !isResendWaiting()) {
    doSendBatch();
  }
}

// The do-while always takes at least one command and stops at an empty queue or a full batch.
// Example: 7 queued and a maximum of 5 give a batch of 5, and 2 wait for the next reply. Members
// keep queue order, matching reply items by index.
void TKNetController::doSendBatch() {
  if (m_sendQueue.empty()) return;
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  do {
    batch->addCommand(m_sendQueue.front().getObject());
    m_sendQueue.pop_front();
  } while (!m_sendQueue.empty() && !batch->isBatchFull());
  doSend(batch);
}

void TKNetController::clearSendQueue() {
  std::deque<CCSafeObject<TKNetCommand*>> dropped;
  // Swapping before the callbacks means a command sent from a fail callback goes into the fresh
  // queue and is not dropped. All dropped commands share one result.
  dropped.swap(m_sendQueue);
  if (dropped.empty()) return;
  TKNetResult* result = TKNetResult::create(
      kNetErrorDropped, CCString::create("Command dropped from the send queue"));
  for (CCSafeObject<TKNetCommand*>& holder : dropped) {
    holder.getObject()->callFailQuietly(result);
  }
}

void TKNetController::runInBackground(CCObject*) {
  // Everything leaves before the application is suspended, the commands
  // waiting for their resend first.
  sendWaitingResends();
  while (!m_sendQueue.empty()) doSendBatch();
}

void TKNetController::runInForeground(CCObject*) {}

void TKNetController::onGameLoadedNotify(CCObject*) {
  m_gameLoaded = true;
  // The observer is removed after the first notice, so m_gameLoaded never returns to false.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MGameLoaded");
}

}  // namespace TillKeep
