#include "network/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"

NS_CC_EXT_BEGIN

namespace {

// Protocols a transfer may use, for the first URL and for redirects.
constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;

// Everything a transfer needs, copied from the request and the client on the
// main thread at send(), so the worker reads no engine object.
struct TransferTask {
  int requestType = CCHttpRequest::kHttpUnknown;
  std::string url;
  std::vector<char> requestData;
  std::vector<std::string> headers;
  int timeoutForConnect = 30;
  int timeoutForRead = 60;
  bool sslVerification = true;
  std::size_t maxResponseSize = CCHttpClient::kDefaultMaxResponseSize;
};

// What the worker found out; turned into a CCHttpResponse on the main thread.
struct TransferResult {
  bool succeed = false;
  int responseCode = -1;
  std::vector<char> responseData;
  std::vector<char> responseHeader;
  std::string errorBuffer;
  int transferResultCode = 0;
};

// One request on its way: the request pointer carries the reference taken by
// send(); only the main thread ever touches it.
struct Job {
  CCHttpRequest* request = nullptr;
  TransferTask task;
  TransferResult result;
};

// Where a write callback appends, and how much it may append.
struct WriteTarget {
  std::vector<char>* buffer;
  std::size_t limit;
  bool exceeded;
};

// The write callback for both the body and the header lines.
std::size_t appendLimited(void* data, std::size_t size, std::size_t count, void* stream) {
  WriteTarget* target = static_cast<WriteTarget*>(stream);
  if (count != 0 && size > SIZE_MAX / count) {
    target->exceeded = true;
    return 0;
  }
  const std::size_t bytes = size * count;
  if (bytes > target->limit - target->buffer->size()) {
    target->exceeded = true;
    return 0;  // makes libcurl stop the transfer with a write error
  }
  const char* begin = static_cast<const char*>(data);
  target->buffer->insert(target->buffer->end(), begin, begin + bytes);
  return bytes;
}

// Called by libcurl during a transfer; a non-zero result abandons it.
int abortOnQuit(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(clientp)->load() ? 1 : 0;
}

// Owns one transfer handle and its header list.
class CURLRaii {
 public:
  CURLRaii() : m_curl(curl_easy_init()), m_headers(nullptr) {}
  ~CURLRaii() {
    if (m_curl) curl_easy_cleanup(m_curl);
    if (m_headers) curl_slist_free_all(m_headers);
  }
  CURLRaii(const CURLRaii&) = delete;
  CURLRaii& operator=(const CURLRaii&) = delete;

  template <typename T>
  bool setOption(CURLoption option, T value) {
    CURLcode code = curl_easy_setopt(m_curl, option, value);
    if (code != CURLE_OK) m_lastCode = code;
    return code == CURLE_OK;
  }

  bool init(const TransferTask& task, char* errorBuffer, WriteTarget* body, WriteTarget* header,
            std::atomic<bool>* quit) {
    if (!m_curl) {
      m_lastCode = CURLE_FAILED_INIT;
      return false;
    }
    if (!setOption(CURLOPT_ERRORBUFFER, errorBuffer)) return false;
    if (!setOption(CURLOPT_TIMEOUT, static_cast<long>(task.timeoutForRead))) return false;
    if (!setOption(CURLOPT_CONNECTTIMEOUT, static_cast<long>(task.timeoutForConnect))) {
      return false;
    }
    if (!setOption(CURLOPT_NOSIGNAL, 1L)) return false;
    // Peers are verified unless the client was told otherwise (tests only).
    if (!setOption(CURLOPT_SSL_VERIFYPEER, task.sslVerification ? 1L : 0L)) return false;
    if (!setOption(CURLOPT_SSL_VERIFYHOST, task.sslVerification ? 2L : 0L)) return false;
#if LIBCURL_VERSION_NUM >= 0x075500
    if (!setOption(CURLOPT_PROTOCOLS_STR, kAllowedProtocols)) return false;
    if (!setOption(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols)) return false;
#else
    if (!setOption(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS))) {
      return false;
    }
    if (!setOption(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS))) {
      return false;
    }
#endif
    if (!setOption(CURLOPT_MAXREDIRS, kMaxRedirects)) return false;
    if (!task.headers.empty()) {
      for (const std::string& line : task.headers) {
        curl_slist* grown = curl_slist_append(m_headers, line.c_str());
        if (!grown) {
          m_lastCode = CURLE_OUT_OF_MEMORY;
          return false;
        }
        m_headers = grown;
      }
      if (!setOption(CURLOPT_HTTPHEADER, m_headers)) return false;
    }
    if (!setOption(CURLOPT_URL, task.url.c_str())) return false;
    if (!setOption(CURLOPT_WRITEFUNCTION, appendLimited)) return false;
    if (!setOption(CURLOPT_WRITEDATA, static_cast<void*>(body))) return false;
    if (!setOption(CURLOPT_HEADERFUNCTION, appendLimited)) return false;
    if (!setOption(CURLOPT_HEADERDATA, static_cast<void*>(header))) return false;
    // Lets shut-down abandon a transfer in progress.
    if (!setOption(CURLOPT_NOPROGRESS, 0L)) return false;
    if (!setOption(CURLOPT_XFERINFOFUNCTION, abortOnQuit)) return false;
    if (!setOption(CURLOPT_XFERINFODATA, static_cast<void*>(quit))) return false;
    return true;
  }

  /// Runs the transfer. True when it completed with a 2xx status; the status
  /// goes to `responseCode` whenever one was read.
  bool perform(int* responseCode) {
    m_lastCode = curl_easy_perform(m_curl);
    if (m_lastCode != CURLE_OK) return false;
    long code = 0;
    if (curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return false;
    *responseCode = static_cast<int>(code);
    return code >= 200 && code <= 299;
  }

  CURLcode lastCode() const { return m_lastCode; }

 private:
  CURL* m_curl;
  curl_slist* m_headers;
  CURLcode m_lastCode = CURLE_OK;
};

// Performs one task and records the outcome (worker thread).
void performTransfer(const TransferTask& task, TransferResult* result, std::atomic<bool>* quit) {
  result->responseCode = -1;
  if (task.requestType < CCHttpRequest::kHttpGet || task.requestType > CCHttpRequest::kHttpDelete) {
    result->succeed = false;
    result->errorBuffer = "request type not set";
    result->transferResultCode = CURLE_BAD_FUNCTION_ARGUMENT;
    return;
  }

  char errorBuffer[CURL_ERROR_SIZE];
  errorBuffer[0] = '\0';
  WriteTarget body{&result->responseData, task.maxResponseSize, false};
  WriteTarget header{&result->responseHeader, task.maxResponseSize, false};
  // libcurl keeps a pointer to the body: an empty one must still be a valid
  // buffer, never null (null would make it read the body from stdin).
  static const char kEmptyBody[] = "";
  const char* postData = task.requestData.empty() ? kEmptyBody : task.requestData.data();
  const long postSize = static_cast<long>(task.requestData.size());

  CURLRaii curl;
  bool ok = curl.init(task, errorBuffer, &body, &header, quit);
  if (ok) {
    switch (task.requestType) {
      case CCHttpRequest::kHttpGet:
        ok = curl.setOption(CURLOPT_FOLLOWLOCATION, 1L);
        break;
      case CCHttpRequest::kHttpPost:
        ok = curl.setOption(CURLOPT_POST, 1L) && curl.setOption(CURLOPT_ACCEPT_ENCODING, "") &&
             curl.setOption(CURLOPT_POSTFIELDS, postData) &&
             curl.setOption(CURLOPT_POSTFIELDSIZE, postSize);
        break;
      case CCHttpRequest::kHttpPut:
        ok = curl.setOption(CURLOPT_CUSTOMREQUEST, "PUT") &&
             curl.setOption(CURLOPT_POSTFIELDS, postData) &&
             curl.setOption(CURLOPT_POSTFIELDSIZE, postSize);
        break;
      case CCHttpRequest::kHttpDelete:
        ok = curl.setOption(CURLOPT_CUSTOMREQUEST, "DELETE") &&
             curl.setOption(CURLOPT_FOLLOWLOCATION, 1L);
        break;
      default:
        ok = false;
        break;
    }
  }
  int responseCode = -1;
  if (ok) {
    ok = curl.perform(&responseCode);
  }
  result->responseCode = responseCode;
  result->succeed = ok;
  if (ok) {
    return;
  }
  result->transferResultCode = static_cast<int>(curl.lastCode());
  if (body.exceeded || header.exceeded) {
    char text[CURL_ERROR_SIZE];
    std::snprintf(text, sizeof text, "response larger than the limit of %zu bytes",
                  task.maxResponseSize);
    result->errorBuffer = text;
  } else if (curl.lastCode() != CURLE_OK) {
    result->errorBuffer =
        errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(curl.lastCode());
  }
  // A completed transfer with a status other than 2xx keeps an empty text.
}

CCHttpClient* s_pHttpClient = nullptr;

}  // namespace

// The queues and the worker. The request queue, the quit flag and the
// worker's sleep share one mutex, so a request queued between the worker's
// emptiness test and its sleep always wakes it.
struct CCHttpClient::Shared {
  std::mutex requestMutex;
  std::condition_variable requestCond;
  std::deque<Job*> requestQueue;
  std::mutex responseMutex;
  std::deque<Job*> responseQueue;
  std::atomic<bool> quit{false};
  std::thread worker;

  void networkThread() {
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(requestMutex);
        requestCond.wait(lock, [this] { return quit.load() || !requestQueue.empty(); });
        if (quit) {
          break;
        }
        job = requestQueue.front();
        requestQueue.pop_front();
      }
      performTransfer(job->task, &job->result, &quit);
      std::lock_guard<std::mutex> lock(responseMutex);
      responseQueue.push_back(job);
    }
  }
};

CCHttpClient* CCHttpClient::getInstance() {
  if (!s_pHttpClient) {
    s_pHttpClient = new CCHttpClient();
  }
  return s_pHttpClient;
}

void CCHttpClient::destroyInstance() {
  CCHttpClient* client = s_pHttpClient;
  if (!client) {
    return;
  }
  s_pHttpClient = nullptr;
  // The scheduler's entry holds a reference too; dropping the entry first
  // lets the release below end the client.
  client->m_pScheduler->unscheduleSelector(
      schedule_selector(CCHttpClient::dispatchResponseCallbacks), client);
  client->release();
}

CCHttpClient::CCHttpClient()
    : m_nTimeoutForConnect(30),
      m_nTimeoutForRead(60),
      m_bSslVerification(true),
      m_uMaxResponseSize(kDefaultMaxResponseSize),
      m_nOutstanding(0),
      m_pScheduler(nullptr),
      m_pShared(nullptr) {
  initCurlGlobally();
  bindToDirectorScheduler();
}

bool CCHttpClient::initCurlGlobally() {
  // curl_global_init is not thread-safe and curl_global_cleanup under a
  // live transfer of another user breaks it: one init, never undone.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

void CCHttpClient::bindToDirectorScheduler() {
  CCScheduler* current = CCDirector::sharedDirector()->getScheduler();
  if (current == m_pScheduler) {
    return;
  }
  // The old scheduler (of a purged director, kept alive by the reference
  // held here) has dropped the entry already; unscheduling is harmless.
  current->retain();
  if (m_pScheduler) {
    // getInstance()'s reference keeps the client while the entry goes.
    m_pScheduler->unscheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks),
                                     this);
    m_pScheduler->release();
  }
  m_pScheduler = current;
  m_pScheduler->scheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this,
                                 0, false);
  if (m_nOutstanding == 0) {
    m_pScheduler->pauseTarget(this);
  }
}

CCHttpClient::~CCHttpClient() {
  if (m_pShared) {
    {
      std::lock_guard<std::mutex> lock(m_pShared->requestMutex);
      m_pShared->quit = true;
    }
    m_pShared->requestCond.notify_all();
    if (m_pShared->worker.joinable()) {
      m_pShared->worker.join();
    }
    // What was never performed or never delivered is let go here, on the
    // main thread, without callbacks.
    for (std::deque<Job*>* queue : {&m_pShared->requestQueue, &m_pShared->responseQueue}) {
      for (Job* job : *queue) {
        CC_SAFE_RELEASE(job->request);
        delete job;
      }
      queue->clear();
    }
    delete m_pShared;
    m_pShared = nullptr;
  }
  CC_SAFE_RELEASE(m_pScheduler);
  // No curl_global_cleanup: see initCurlGlobally().
  if (s_pHttpClient == this) {
    s_pHttpClient = nullptr;
  }
}

bool CCHttpClient::lazyInitThreadSemphore() {
  if (m_pShared) {
    return true;
  }
  m_pShared = new Shared();
  m_pShared->worker = std::thread([shared = m_pShared] { shared->networkThread(); });
  return true;
}

void CCHttpClient::send(CCHttpRequest* request) {
  if (!lazyInitThreadSemphore() || !request) {
    return;
  }
  ++m_nOutstanding;
  request->retain();
  bindToDirectorScheduler();

  Job* job = new Job();
  job->request = request;
  TransferTask& task = job->task;
  task.requestType = request->getRequestType();
  task.url = request->getUrl();
  if (request->getRequestDataSize() > 0) {
    task.requestData.assign(request->getRequestData(),
                            request->getRequestData() + request->getRequestDataSize());
  }
  task.headers = request->getHeaders();
  task.timeoutForConnect = m_nTimeoutForConnect;
  task.timeoutForRead = m_nTimeoutForRead;
  task.sslVerification = m_bSslVerification;
  task.maxResponseSize = m_uMaxResponseSize;

  {
    std::lock_guard<std::mutex> lock(m_pShared->requestMutex);
    m_pShared->requestQueue.push_back(job);
  }
  m_pShared->requestCond.notify_one();
  m_pScheduler->resumeTarget(this);
}

void CCHttpClient::dispatchResponseCallbacks(float delta) {
  CC_UNUSED_PARAM(delta);
  Job* job = nullptr;
  if (m_pShared) {
    std::lock_guard<std::mutex> lock(m_pShared->responseMutex);
    if (!m_pShared->responseQueue.empty()) {
      job = m_pShared->responseQueue.front();
      m_pShared->responseQueue.pop_front();
    }
  }
  // A callback may destroy the client; it stays alive until this returns.
  retain();
  if (job) {
    --m_nOutstanding;
    CCHttpResponse* response = new CCHttpResponse(job->request);
    job->request->release();  // send()'s reference; the response holds one now
    TransferResult& result = job->result;
    response->setSucceed(result.succeed);
    response->getResponseData()->swap(result.responseData);
    response->getResponseHeader()->swap(result.responseHeader);
    response->setResponseCode(result.responseCode);
    response->setErrorBuffer(result.errorBuffer.c_str());
    response->setTransferResultCode(result.transferResultCode);
    delete job;

    CCHttpRequest* request = response->getHttpRequest();
    CCObject* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    if (target && selector) {
      (target->*selector)(this, response);
    }
    response->release();
  }
  if (m_nOutstanding == 0) {
    m_pScheduler->pauseTarget(this);
  }
  release();
}

NS_CC_EXT_END
