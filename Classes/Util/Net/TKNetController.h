#pragma once
// The single gateway between the game's commands and the game server: picks
// the gateway URL, keeps one ordinary request in flight and queues the
// commands issued meanwhile, flushes the queue as one "BatchCommand" after
// each reply, turns replies into dictionaries, acts on the server's relogin
// and gateway demands, resends after transport failures, uploads files and
// flushes everything when the application goes to the background.
// Main thread only.

#include <deque>
#include <string>
#include <vector>

#include "Ext/CCSafeObject.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "engine2d.h"

namespace TillKeep {

class TKNetController : public engine2d::CCObject {
 public:
  /// The controller; made on first use (it then sets the HTTP client's
  /// time-outs from the settings list).
  static TKNetController* shared();
  /// Drops the controller (tests): waiting commands are released unsent.
  static void purgeShared();

  virtual std::string getUrlPath() { return m_urlPath; }
  virtual void setUrlPath(const std::string& url) { m_urlPath = url; }
  virtual bool getClearSendQueue() { return m_clearSendQueue; }
  virtual void setClearSendQueue(bool clear) { m_clearSendQueue = clear; }
  virtual bool getReloginInProgress() { return m_reloginInProgress; }
  virtual void setReloginInProgress(bool inProgress) { m_reloginInProgress = inProgress; }

  /// Queues or sends a command (the entry point of TKNetCommand::doSend).
  void send(TKNetCommand* command);
  /// Sends at once to the gateway in use.
  void doSend(TKNetCommand* command);
  /// Stamps a command for one send: count, time, tag, code, time stamp.
  void setCmdSendInfo(TKNetCommand* command);
  /// Builds and sends the HTTP request of a command.
  void sendRequest(const std::string& url, TKNetCommand* command, const std::string& uploadFile);
  /// Sends a command together with a file (multipart) to "upload_url".
  void upload(const std::string& path, TKNetCommand* command);
  void onHttpRequestCompleted(TKHttpClient* client, TKHttpResponse* response);

  /// True when nothing waits (queued or for its resend) and no request is
  /// outstanding.
  bool requestQueueIsEmpty();
  /// The dictionary of a reply body, one reference owned by the caller: an
  /// empty or malformed body gives {"errorCode": "-2", "errorMsg": "Invalid
  /// Response data!"}; null gives null.
  engine2d::CCDictionary* parseResponseData(const std::vector<char>* body);

  engine2d::CCDictionary* processSucceed(TKHttpResponse* response);
  engine2d::CCDictionary* processFailed(TKHttpResponse* response);
  bool checkHttpStatusCode(int status);
  int getErrorCode(engine2d::CCDictionary* reply);
  TKNetCommand* getNetCommand(TKHttpResponse* response);
  bool handleRecieve(TKNetCommand* command, engine2d::CCDictionary* reply);
  void handleChangeGateway(engine2d::CCDictionary* reply, TKHttpResponse* response);
  bool resendRequest(TKNetCommand* command, bool allowed, bool force);
  /// After a connection-level failure: resends the command's same body once
  /// its back-off has passed (see resendDelay) and true; false when its
  /// resends are spent. Commands sent meanwhile wait in the queue behind it.
  bool resendAfterBackoff(TKNetCommand* command);
  /// The wait in seconds before the n-th resend (n from 1): 1, 2, 4, 8, then
  /// 15 each, so five resends take about 30 s.
  static float resendDelay(int resend);
  /// True while a command waits for its resend.
  bool isResendWaiting() const { return !m_waitingResends.empty(); }
  /// An answer refusing a request dated too far from the server's clock
  /// carries the server's time: the clock difference is taken from it and
  /// the command, signed again with the corrected time, sent once more.
  /// True when that was done.
  bool resendWithServerClock(TKHttpResponse* response);
  void onResendFail(TKNetCommand* command);
  void showServerErrorPopup(const char* textKey, const char* okKey,
                            engine2d::SEL_CallFunc callback);
  void onReloadGameCallback();
  void onReloginGameCallback();
  void sendBatchRequest();
  void doSendBatch();
  /// Releases every waiting command unsent; each gets its fail callback with
  /// kNetErrorDropped.
  void clearSendQueue();
  /// Releases every waiting command unsent and without its callbacks: a
  /// program that never gets replies (a fuzz target) starts each round with
  /// an empty queue.
  void discardSendQueue() { m_sendQueue.clear(); }
  void setupGateway();
  void runInBackground(engine2d::CCObject* object);
  void runInForeground(engine2d::CCObject* object);
  void onGameLoadedNotify(engine2d::CCObject* object);

  /// Commands waiting in the send queue.
  unsigned int getSendQueueSize() const { return static_cast<unsigned int>(m_sendQueue.size()); }
  bool isGameLoaded() const { return m_gameLoaded; }

  /// True when the URL's scheme and host are those of the primary or the
  /// backup gateway of the settings list.
  static bool isAllowedGateway(const std::string& url);

 private:
  TKNetController();
  ~TKNetController() override;
  TKNetController(const TKNetController&) = delete;
  TKNetController& operator=(const TKNetController&) = delete;

  /// Fails quietly every command a request carried (members of a batch).
  void failWithoutReply(TKNetCommand* command, int code, const char* message);

  /// Counts the waits down by the frame's time and sends the commands
  /// whose wait is over.
  void onResendTick(float dt);
  /// Sends every waiting command now (the application leaves for the
  /// background).
  void sendWaitingResends();
  /// Forgets the waiting commands; each hears of it through its fail
  /// callback (kNetErrorDropped), without a popup.
  void dropWaitingResends();
  void stopResendTicks();

  struct WaitingResend {
    engine2d::extension::CCSafeObject<TKNetCommand*> command;
    float secondsLeft;
  };

  bool m_gameLoaded = false;
  /// Commands waiting for their resend after a connection-level failure
  /// (more than one only after the background flush sent several batches).
  std::vector<WaitingResend> m_waitingResends;
  bool m_resendTicking = false;
  std::deque<engine2d::extension::CCSafeObject<TKNetCommand*>> m_sendQueue;
  bool m_firstSend = true;
  int m_tagSequence = 0;
  std::string m_urlPath;
  bool m_clearSendQueue = false;
  bool m_reloginInProgress = false;
};

}  // namespace TillKeep
