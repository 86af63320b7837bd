#pragma once
// The game's HTTP client: one worker thread performs the transfers of the
// server command protocol one at a time, in send order, over one reused
// connection; finished transfers come back on the main thread, one per frame.
//
// Each transfer is prepared by the extensions' HttpTransfer, as the engine's
// client's are. Peers and host names of TLS connections are always verified, except when a
// test switches that off for its own loopback certificate.

#include <cstddef>
#include <string>

#include "Util/Net/TKHttpRequest.h"
#include "Util/Net/TKHttpResponse.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"

namespace TillKeep {

class TKHttpClient : public engine2d::CCObject {
 public:
  /// The largest reply taken: the reply reader's own byte limit, so that
  /// nothing is downloaded that would be refused.
  static constexpr std::size_t kMaxResponseSize = TKJsonReply::kDefaultMaxBytes;

  /// The client; made on first use.
  static TKHttpClient* getInstance();
  /// Ends the client: the worker stops after abandoning a transfer in
  /// progress; requests not yet delivered are dropped without callbacks.
  static void destroyInstance();

  /// Queues a request (retained) for the worker; null only starts the worker.
  void send(TKHttpRequest* request);
  /// Requests sent whose completion has not yet been handed over.
  int getRequestQueueSize() const { return m_outstanding; }
  /// The per-frame step: hands over at most one finished response.
  void dispatchResponseCallbacks(float delta);
  /// Starts the worker once.
  bool lazyInitThreadSemphore();

  virtual bool getUsePersistConnection() { return m_usePersistConnection; }
  virtual void setUsePersistConnection(bool use) { m_usePersistConnection = use; }

  /// Seconds allowed to connect, and for the whole transfer.
  void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
  int getTimeoutForConnect() const { return m_connectTimeout; }
  void setTimeoutForRead(int seconds) { m_sendTimeout = seconds; }
  int getTimeoutForRead() const { return m_sendTimeout; }

  /// Tests only: accept any TLS peer (their loopback certificate).
  void setSslVerificationForTesting(bool verify) { m_sslVerification = verify; }
  /// Tests only: trust the CA certificates of this PEM file instead of the
  /// system's ("" for the system's); host names are still checked.
  void setCaFileForTesting(const std::string& path) { m_caFile = path; }

  /// Transfers performed on a handle of their own, and handles created, since
  /// the client was made (for checks of connection reuse).
  int getHandlesCreated() const;

 private:
  TKHttpClient();
  ~TKHttpClient() override;
  TKHttpClient(const TKHttpClient&) = delete;
  TKHttpClient& operator=(const TKHttpClient&) = delete;

  /// Schedules the per-frame step on the current director's scheduler when
  /// it is not there already (a director ended since the last send dropped
  /// it), so responses still undelivered arrive through the new one.
  void bindToDirectorScheduler();

  struct Shared;
  bool m_usePersistConnection = true;
  int m_connectTimeout = 30;
  int m_sendTimeout = 60;
  bool m_sslVerification = true;
  std::string m_caFile;
  int m_outstanding = 0;
  engine2d::CCScheduler* m_scheduler = nullptr;
  Shared* m_shared = nullptr;
};

}  // namespace TillKeep
