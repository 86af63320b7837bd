#pragma once
// Performs HTTP requests without blocking the frame: one worker thread runs
// the transfers (libcurl) one after another in send order, and the responses
// come back on the main thread through a per-frame scheduler entry, at most
// one callback per frame, in send order.
//
//   CCHttpRequest* request = new CCHttpRequest();
//   request->setRequestType(CCHttpRequest::kHttpGet);
//   request->setUrl("https://example.invalid/status");
//   request->setResponseCallback(this, httpresponse_selector(MyLayer::onStatus));
//   CCHttpClient::getInstance()->send(request);
//   request->release();
//
// Transfers are prepared by HttpTransfer (shared with the game's command
// worker): they verify TLS certificates and host names, accept only http and
// https (also as redirect targets, at most 5 redirects), and stop with an
// error when the body grows beyond the size limit. A status other than 2xx is
// reported as a failure with the status in the response code.

#include <cstddef>
#include <string>

#include "cocoa/CCObject.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
class CCScheduler;
NS_CC_END

NS_CC_EXT_BEGIN

class CCHttpClient : public ::engine2d::CCObject {
 public:
  /// Default limit of a response body (after decoding): 16 MiB.
  static constexpr std::size_t kDefaultMaxResponseSize = 16u * 1024u * 1024u;

  /// The single client, made on first call; its delivery entry is scheduled
  /// (paused) on the director's scheduler. The worker starts with the first
  /// send().
  static CCHttpClient* getInstance();
  /// Ends the client: a transfer in progress is abandoned, the worker thread
  /// is joined, and requests not yet performed and responses not yet
  /// delivered are released here without any callback. A later getInstance()
  /// makes a new client.
  static void destroyInstance();

  /// libcurl's process-wide initialisation, done once for the whole process
  /// (thread-safe) and never cleaned up, so that other libcurl users (the
  /// game's own HTTP worker) share it safely. Every client calls it; others
  /// call it before their first libcurl use. True when libcurl is ready.
  static bool initCurlGlobally();

  /// Queues `request` (retained until its response has been delivered).
  /// Settings of the client are taken as they are at this call. Starts the
  /// worker when needed; a null request only does that. When the director
  /// was ended since the last send (its scheduler dropped the delivery
  /// entry), the delivery moves to the current director's scheduler first,
  /// so responses still undelivered arrive through it too.
  void send(CCHttpRequest* request);

  /// Seconds allowed to connect (default 30).
  void setTimeoutForConnect(int value) { m_nTimeoutForConnect = value; }
  int getTimeoutForConnect() const { return m_nTimeoutForConnect; }
  /// Seconds allowed for the whole transfer (default 60).
  void setTimeoutForRead(int value) { m_nTimeoutForRead = value; }
  int getTimeoutForRead() const { return m_nTimeoutForRead; }

  /// Whether TLS peers must present a certificate that the system's CA
  /// bundle trusts, for the host name asked for (default true). Turn off only
  /// for test peers with self-signed certificates.
  void setSslVerification(bool verify) { m_bSslVerification = verify; }
  bool isSslVerification() const { return m_bSslVerification; }
  /// Tests only: trust the CA certificates of this PEM file instead of the
  /// system's bundle ("" for the system's); host names are still checked.
  void setCaFileForTesting(const std::string& path) { m_caFile = path; }

  /// Largest response body accepted, in bytes after decoding; a larger body
  /// fails the request with an error text.
  void setMaxResponseSize(std::size_t bytes) { m_uMaxResponseSize = bytes; }
  std::size_t getMaxResponseSize() const { return m_uMaxResponseSize; }

  /// Requests sent whose response has not been delivered yet.
  int getOutstandingRequestCount() const { return m_nOutstanding; }

  /// The per-frame delivery: hands the oldest finished response to its
  /// request's callback; pauses itself when nothing is outstanding.
  void dispatchResponseCallbacks(float delta);

 private:
  struct Shared;  // worker-side state, defined with the implementation

  CCHttpClient();
  ~CCHttpClient() override;

  /// Makes the queues and starts the worker thread, once.
  bool lazyInitThreadSemphore();
  /// Schedules the delivery entry on the current director's scheduler when
  /// it is not there already (paused when nothing is outstanding).
  void bindToDirectorScheduler();

  int m_nTimeoutForConnect;
  int m_nTimeoutForRead;
  bool m_bSslVerification;
  std::string m_caFile;
  std::size_t m_uMaxResponseSize;
  int m_nOutstanding;
  ::engine2d::CCScheduler* m_pScheduler;
  Shared* m_pShared;
};

NS_CC_EXT_END
