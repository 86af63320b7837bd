/*
 * Configures one libcurl easy handle for a single HTTP transfer and runs it. prepare sets the
 * shared options and points both the body and the header callbacks at appendLimited, each with its
 * own Sink that caps growth at maxResponseSize. setMethod then adds the method options, and
 * perform runs the handle and reads the status. The header list and MIME form built along the way
 * belong to this object and are freed in its destructor, so it must outlive perform; errorText
 * afterwards puts the size-limit message ahead of libcurl's.
 */
#include "network/HttpTransfer.h"

#include <cstdint>
#include <cstdio>

#include "network/HttpRequest.h"

NS_CC_EXT_BEGIN

namespace {

constexpr long kMaxRedirects = 5;

// Progress callback: a nonzero return makes libcurl abort the transfer with
// CURLE_ABORTED_BY_CALLBACK; a null quit pointer never aborts.
int abortOnQuit(void* quit, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return quit && static_cast<std::atomic<bool>*>(quit)->load() ? 1 : 0;
}

}  // namespace

HttpTransfer::HttpTransfer(CURL* curl, std::atomic<bool>* quit) : m_curl(curl), m_quit(quit) {
  m_errorBuffer[0] = '\0';  // never a text left over from an earlier transfer
}

// Frees only the header list and form built here; the caller owns the CURL handle, whose options
// still point at them and at this object's buffers.
HttpTransfer::~HttpTransfer() {
  if (m_form) curl_mime_free(m_form);
  if (m_headers) curl_slist_free_all(m_headers);
}

std::size_t HttpTransfer::appendLimited(void* data, std::size_t size, std::size_t count,
                                        void* stream) {
  Sink* sink = static_cast<Sink*>(stream);
  // Refuses a size times count that would overflow size_t before multiplying, e.g. size 2 with
  // count above SIZE_MAX / 2.
  if (count != 0 && size > SIZE_MAX / count) {
    sink->exceeded = true;
    return 0;
  }
  const std::size_t bytes = size * count;
  // Compared against the room left rather than a sum, so nothing wraps; with a limit of 10 and 8
  // bytes held, a 3-byte chunk is refused whole, not cut to 2.
  if (bytes > sink->limit - sink->buffer->size()) {
    sink->exceeded = true;
    return 0;  // makes libcurl stop the transfer with a write error
  }
  const char* begin = static_cast<const char*>(data);
  sink->buffer->insert(sink->buffer->end(), begin, begin + bytes);
  return bytes;
}

CURLcode HttpTransfer::prepare(const HttpTransferSettings& s, std::vector<char>* body,
                               std::vector<char>* header) {
  // A null handle fails before any state is touched.
  if (!m_curl) return CURLE_FAILED_INIT;
  m_limit = s.maxResponseSize;
  // Body and header each get their own budget of the same size, so the header block cannot use up
  // the body's.
  m_body = Sink{body, s.maxResponseSize, false};
  m_header = Sink{header, s.maxResponseSize, false};
  CURLcode code = CURLE_OK;
  // Each option is set only while every earlier one succeeded, so the first failure is what
  // prepare returns and later options are skipped.
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(m_curl, option, value);
  };
  set(CURLOPT_ERRORBUFFER, m_errorBuffer);
  set(CURLOPT_TIMEOUT, s.readTimeout);
  set(CURLOPT_CONNECTTIMEOUT, s.connectTimeout);
  set(CURLOPT_NOSIGNAL, 1L);
  if (s.ipv4Only) set(CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  set(CURLOPT_SSL_VERIFYPEER, s.sslVerification ? 1L : 0L);
  set(CURLOPT_SSL_VERIFYHOST, s.sslVerification ? 2L : 0L);
  // An empty caFile leaves libcurl's default CA bundle in place.
  if (!s.caFile.empty()) set(CURLOPT_CAINFO, s.caFile.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  for (const std::string& line : s.headers) {
    if (code != CURLE_OK) break;
    // On failure curl_slist_append returns null and leaves the list unchanged, so m_headers keeps
    // the lines added so far for the destructor to free.
    curl_slist* grown = curl_slist_append(m_headers, line.c_str());
    if (!grown) {
      code = CURLE_OUT_OF_MEMORY;
      break;
    }
    m_headers = grown;
  }
  // With no header lines the header option is not set at all.
  if (m_headers) set(CURLOPT_HTTPHEADER, m_headers);
  set(CURLOPT_URL, s.url.c_str());
  set(CURLOPT_WRITEFUNCTION, appendLimited);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&m_body));
  set(CURLOPT_HEADERFUNCTION, appendLimited);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&m_header));
  // Lets shut-down abandon a transfer in progress.
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, abortOnQuit);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(m_quit));
  return code;
}

CURLcode HttpTransfer::setMethod(int requestType, const std::vector<char>& data,
                                 const std::string& uploadFile) {
  // libcurl keeps a pointer to the body: an empty one must still be a valid
  // buffer, never null (null would make it read the body from stdin).
  static const char kEmpty[] = "";
  // kEmpty is static so the pointer stays valid after return; for the plain POST and PUT the
  // caller's vector must likewise live until perform ends, since POSTFIELDS does not copy.
  const char* postData = data.empty() ? kEmpty : data.data();
  const long postSize = static_cast<long>(data.size());
  CURLcode code = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(m_curl, option, value);
  };
  // Only GET and DELETE follow redirects; POST and PUT stop at the first 3xx, which perform then
  // reports as the status.
  switch (requestType) {
    case CCHttpRequest::kHttpGet:
      set(CURLOPT_FOLLOWLOCATION, 1L);
      break;
    case CCHttpRequest::kHttpPost:
      if (!uploadFile.empty()) {
        // The form is stored before parts are added so that the destructor frees it even when a
        // later step fails.
        m_form = curl_mime_init(m_curl);
        curl_mimepart* file = m_form ? curl_mime_addpart(m_form) : nullptr;
        curl_mimepart* part = m_form ? curl_mime_addpart(m_form) : nullptr;
        if (!file || !part) return CURLE_OUT_OF_MEMORY;
        code = curl_mime_name(file, "file");
        if (code == CURLE_OK) code = curl_mime_filedata(file, uploadFile.c_str());
        if (code == CURLE_OK) code = curl_mime_name(part, "data");
        if (code == CURLE_OK) code = curl_mime_data(part, postData, data.size());
        set(CURLOPT_MIMEPOST, m_form);
      } else {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_POSTFIELDS, postData);
        set(CURLOPT_POSTFIELDSIZE, postSize);
      }
      break;
    case CCHttpRequest::kHttpPut:
      set(CURLOPT_CUSTOMREQUEST, "PUT");
      set(CURLOPT_POSTFIELDS, postData);
      set(CURLOPT_POSTFIELDSIZE, postSize);
      break;
    case CCHttpRequest::kHttpDelete:
      set(CURLOPT_CUSTOMREQUEST, "DELETE");
      set(CURLOPT_FOLLOWLOCATION, 1L);
      break;
    default:
      // Any other request type is refused before any option is set.
      return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  return code;
}

CURLcode HttpTransfer::perform(long* status) {
  CURLcode code = curl_easy_perform(m_curl);
  // The status is read only after a complete transfer; on failure *status keeps what the caller
  // put there, such as -1.
  if (code == CURLE_OK) {
    long read = 0;
    code = curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &read);
    if (code == CURLE_OK) *status = read;
  }
  return code;
}

std::string HttpTransfer::errorText(CURLcode code) const {
  // Checked before the code: an exceeded Sink ends the transfer with a write error, and the limit
  // is the clearer message.
  if (exceeded()) {
    char text[CURL_ERROR_SIZE];
    std::snprintf(text, sizeof text, "response larger than the limit of %zu bytes", m_limit);
    return text;
  }
  if (code == CURLE_OK) return "";
  // The buffer set in prepare holds libcurl's detailed text; when it is still empty the generic
  // text for the code is used.
  return m_errorBuffer[0] != '\0' ? m_errorBuffer : curl_easy_strerror(code);
}

NS_CC_EXT_END
