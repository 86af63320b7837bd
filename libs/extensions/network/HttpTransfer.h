#pragma once
// The libcurl set-up every HTTP transfer shares: the engine's CCHttpClient
// and the game's command worker prepare their handles here, so that both
// verify TLS the same way, speak only http and https (also when redirected,
// at most 5 redirects), bound what a peer may send and can be abandoned at
// shut-down.
//
//   HttpTransfer transfer(curl, &quit);       // curl: a fresh or reset handle
//   HttpTransferSettings settings;            // URL, headers, time-outs, ...
//   CURLcode code = transfer.prepare(settings, &body, &header);
//   if (code == CURLE_OK) code = transfer.setMethod(type, data, uploadFile);
//   long status = -1;
//   if (code == CURLE_OK) code = transfer.perform(&status);
//   std::string error = transfer.errorText(code);   // "" when none
//
// The worker thread owns a transfer; nothing here touches engine objects.

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

struct HttpTransferSettings {
  std::string url;
  std::vector<std::string> headers;  ///< "Name: value" lines
  long connectTimeout = 30;          ///< seconds to connect
  long readTimeout = 60;             ///< seconds for the whole transfer
  /// Whether TLS peers must present a trusted certificate for the host name
  /// asked for. Off only for test peers.
  bool sslVerification = true;
  /// Tests only: the CA bundle to trust instead of the system's ("" = the
  /// system's).
  std::string caFile;
  /// Largest body (and largest header block) accepted, in bytes.
  std::size_t maxResponseSize = 16u * 1024u * 1024u;
  /// Resolve host names to IPv4 addresses only.
  bool ipv4Only = false;
};

class HttpTransfer {
 public:
  /// Prepares `curl` (not owned); `quit` (may be null), once true, abandons
  /// the transfer.
  HttpTransfer(CURL* curl, std::atomic<bool>* quit);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  /// Sets the options every transfer shares; the body and the header lines
  /// are appended to `body` and `header`, each up to the size limit.
  CURLcode prepare(const HttpTransferSettings& settings, std::vector<char>* body,
                   std::vector<char>* header);
  /// Sets the method (a CCHttpRequest type) and the request body; a POST
  /// with an `uploadFile` sends a form of two parts, "file" (that file) and
  /// "data" (the body). GET and DELETE follow redirects.
  CURLcode setMethod(int requestType, const std::vector<char>& data,
                     const std::string& uploadFile = "");
  /// Runs the transfer; `status` gets the HTTP status when one was read.
  CURLcode perform(long* status);

  /// Whether the body or the header block outgrew the limit.
  bool exceeded() const { return m_body.exceeded || m_header.exceeded; }
  /// The error text of a failed transfer: the size limit, libcurl's own
  /// message, or "" for CURLE_OK.
  std::string errorText(CURLcode code) const;

  /// The write callback: appends to a Sink within its limit.
  struct Sink {
    std::vector<char>* buffer = nullptr;
    std::size_t limit = 0;
    bool exceeded = false;
  };
  static std::size_t appendLimited(void* data, std::size_t size, std::size_t count,
                                   void* sink);

 private:
  CURL* m_curl;
  std::atomic<bool>* m_quit;
  curl_slist* m_headers = nullptr;
  curl_mime* m_form = nullptr;
  Sink m_body;
  Sink m_header;
  std::size_t m_limit = 0;
  char m_errorBuffer[CURL_ERROR_SIZE];
};

NS_CC_EXT_END
