#include "Util/Net/TKHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/HttpClient.h"

using engine2d::extension::CCHttpRequest;

namespace TillKeep {

namespace {

// What one transfer needs, copied on the main thread at send(), so that the
// worker reads no engine object.
struct Task {
  int type = CCHttpRequest::kHttpUnknown;
  std::string url;
  std::vector<char> body;
  std::vector<std::string> headers;
  std::string uploadFile;
  int connectTimeout = 30;
  int sendTimeout = 60;
  bool persist = true;
  bool sslVerification = true;
};

struct Outcome {
  bool succeed = false;
  int responseCode = -1;
  std::vector<char> data;
  std::vector<char> header;
  std::string errorText;
  int curlCode = 0;
};

struct Job {
  TKHttpRequest* request = nullptr;  // send()'s reference, main thread only
  Task task;
  Outcome outcome;
};

struct Sink {
  std::vector<char>* buffer;
  bool exceeded = false;
};

std::size_t appendBytes(void* data, std::size_t size, std::size_t count, void* stream) {
  Sink* sink = static_cast<Sink*>(stream);
  if (count != 0 && size > TKHttpClient::kMaxResponseSize / count) {
    sink->exceeded = true;
    return 0;
  }
  std::size_t bytes = size * count;
  if (bytes > TKHttpClient::kMaxResponseSize - sink->buffer->size()) {
    sink->exceeded = true;
    return 0;
  }
  const char* begin = static_cast<const char*>(data);
  sink->buffer->insert(sink->buffer->end(), begin, begin + bytes);
  return bytes;
}

int abortOnQuit(void* quit, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(quit)->load() ? 1 : 0;
}

}  // namespace

struct TKHttpClient::Shared {
  std::mutex requestMutex;
  std::condition_variable requestCond;
  std::deque<Job*> requests;
  std::mutex responseMutex;
  std::deque<Job*> responses;
  std::atomic<bool> quit{false};
  std::atomic<int> handlesCreated{0};
  CURL* sharedHandle = nullptr;  // the worker's, for persistent connections
  std::thread worker;

  void networkThread() {
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(requestMutex);
        requestCond.wait(lock, [this] { return quit.load() || !requests.empty(); });
        if (quit) return;
        job = requests.front();
        requests.pop_front();
      }
      perform(job->task, &job->outcome);
      std::lock_guard<std::mutex> lock(responseMutex);
      responses.push_back(job);
    }
  }

  CURL* newHandle() {
    ++handlesCreated;
    return curl_easy_init();
  }

  void perform(const Task& task, Outcome* out) {
    CURL* curl = nullptr;
    if (task.persist) {
      if (!sharedHandle) sharedHandle = newHandle();
      curl = sharedHandle;
      if (curl) curl_easy_reset(curl);  // options cleared, connections kept
    } else {
      curl = newHandle();
    }
    char errorText[CURL_ERROR_SIZE];
    errorText[0] = '\0';  // never a text left over from an earlier transfer
    Sink body{&out->data};
    Sink header{&out->header};
    curl_slist* headers = nullptr;
    curl_mime* form = nullptr;
    static const char kEmpty[] = "";
    const char* postData = task.body.empty() ? kEmpty : task.body.data();
    const long postSize = static_cast<long>(task.body.size());

    CURLcode code = curl ? CURLE_OK : CURLE_FAILED_INIT;
    auto set = [&](CURLoption option, auto value) {
      if (code == CURLE_OK) code = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorText);
    set(CURLOPT_TIMEOUT, static_cast<long>(task.sendTimeout));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(task.connectTimeout));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    set(CURLOPT_SSL_VERIFYPEER, task.sslVerification ? 1L : 0L);
    set(CURLOPT_SSL_VERIFYHOST, task.sslVerification ? 2L : 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
    set(CURLOPT_MAXREDIRS, 5L);
    for (const std::string& line : task.headers) {
      curl_slist* grown = curl_slist_append(headers, line.c_str());
      if (!grown) {
        code = CURLE_OUT_OF_MEMORY;
        break;
      }
      headers = grown;
    }
    if (headers) set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_URL, task.url.c_str());
    set(CURLOPT_WRITEFUNCTION, appendBytes);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
    set(CURLOPT_HEADERFUNCTION, appendBytes);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&header));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, abortOnQuit);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&quit));
    switch (task.type) {
      case CCHttpRequest::kHttpGet:
        set(CURLOPT_FOLLOWLOCATION, 1L);
        break;
      case CCHttpRequest::kHttpPost:
        if (!task.uploadFile.empty()) {
          form = curl ? curl_mime_init(curl) : nullptr;
          curl_mimepart* file = form ? curl_mime_addpart(form) : nullptr;
          curl_mimepart* data = form ? curl_mime_addpart(form) : nullptr;
          if (!file || !data) {
            code = CURLE_OUT_OF_MEMORY;
            break;
          }
          if (code == CURLE_OK) code = curl_mime_name(file, "file");
          if (code == CURLE_OK) code = curl_mime_filedata(file, task.uploadFile.c_str());
          if (code == CURLE_OK) code = curl_mime_name(data, "data");
          if (code == CURLE_OK) code = curl_mime_data(data, postData, task.body.size());
          set(CURLOPT_MIMEPOST, form);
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
        code = CURLE_BAD_FUNCTION_ARGUMENT;
        break;
    }
    long status = -1;
    if (code == CURLE_OK) code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
      long read = 0;
      if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &read) == CURLE_OK) status = read;
    }
    out->responseCode = static_cast<int>(status);
    out->succeed = code == CURLE_OK && status == 200;
    if (!out->succeed) {
      out->curlCode = static_cast<int>(code);
      if (body.exceeded || header.exceeded) {
        out->errorText = "response larger than the limit";
      } else if (code != CURLE_OK) {
        out->errorText = errorText[0] ? errorText : curl_easy_strerror(code);
      } else {
        char text[48];
        std::snprintf(text, sizeof text, "HTTP status %ld", status);
        out->errorText = text;
      }
    }
    if (form) curl_mime_free(form);
    if (headers) curl_slist_free_all(headers);
    if (curl && curl != sharedHandle) curl_easy_cleanup(curl);
  }
};

namespace {
TKHttpClient* s_client = nullptr;
}

TKHttpClient* TKHttpClient::getInstance() {
  if (!s_client) s_client = new TKHttpClient();
  return s_client;
}

void TKHttpClient::destroyInstance() {
  TKHttpClient* client = s_client;
  if (!client) return;
  s_client = nullptr;
  client->m_scheduler->unscheduleSelector(
      schedule_selector(TKHttpClient::dispatchResponseCallbacks), client);
  client->release();
}

TKHttpClient::TKHttpClient() {
  // libcurl's global state is shared with the engine's HTTP client: set up
  // once per process and never torn down while a client may live.
  engine2d::extension::CCHttpClient::initCurlGlobally();
  m_scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
  m_scheduler->retain();
  m_scheduler->scheduleSelector(schedule_selector(TKHttpClient::dispatchResponseCallbacks), this, 0,
                                false);
  m_scheduler->pauseTarget(this);
}

TKHttpClient::~TKHttpClient() {
  if (m_shared) {
    {
      std::lock_guard<std::mutex> lock(m_shared->requestMutex);
      m_shared->quit = true;
    }
    m_shared->requestCond.notify_all();
    if (m_shared->worker.joinable()) m_shared->worker.join();
    for (std::deque<Job*>* queue : {&m_shared->requests, &m_shared->responses}) {
      for (Job* job : *queue) {
        CC_SAFE_RELEASE(job->request);
        delete job;
      }
    }
    if (m_shared->sharedHandle) curl_easy_cleanup(m_shared->sharedHandle);
    delete m_shared;
  }
  CC_SAFE_RELEASE(m_scheduler);
  if (s_client == this) s_client = nullptr;
}

bool TKHttpClient::lazyInitThreadSemphore() {
  if (m_shared) return true;
  m_shared = new Shared();
  m_shared->worker = std::thread([shared = m_shared] { shared->networkThread(); });
  return true;
}

int TKHttpClient::getHandlesCreated() const {
  return m_shared ? m_shared->handlesCreated.load() : 0;
}

void TKHttpClient::send(TKHttpRequest* request) {
  lazyInitThreadSemphore();
  if (!request) return;
  ++m_outstanding;
  request->retain();
  Job* job = new Job();
  job->request = request;
  Task& task = job->task;
  task.type = request->getRequestType();
  task.url = request->getUrl();
  if (request->getRequestDataSize() > 0) {
    task.body.assign(request->getRequestData(),
                     request->getRequestData() + request->getRequestDataSize());
  }
  task.headers = request->getHeaders();
  task.uploadFile = request->getUploadFile();
  task.connectTimeout = m_connectTimeout;
  task.sendTimeout = m_sendTimeout;
  task.persist = m_usePersistConnection;
  task.sslVerification = m_sslVerification;
  {
    std::lock_guard<std::mutex> lock(m_shared->requestMutex);
    m_shared->requests.push_back(job);
  }
  m_shared->requestCond.notify_one();
  m_scheduler->resumeTarget(this);
}

void TKHttpClient::dispatchResponseCallbacks(float) {
  Job* job = nullptr;
  if (m_shared) {
    std::lock_guard<std::mutex> lock(m_shared->responseMutex);
    if (!m_shared->responses.empty()) {
      job = m_shared->responses.front();
      m_shared->responses.pop_front();
    }
  }
  retain();  // a callback may destroy the client
  if (job) {
    --m_outstanding;
    TKHttpResponse* response = new TKHttpResponse(job->request);
    job->request->release();
    Outcome& out = job->outcome;
    response->setSucceed(out.succeed);
    response->getResponseData()->swap(out.data);
    response->getResponseHeader()->swap(out.header);
    response->setResponseCode(out.responseCode);
    response->setErrorBuffer(out.errorText.c_str());
    response->setTransferResultCode(out.curlCode);
    response->setCurlCode(out.curlCode);
    delete job;
    TKHttpRequest* request = response->getRequest();
    engine2d::CCObject* target = request->getTarget();
    SEL_TKHttpResponse selector = request->getTKSelector();
    if (target && selector) (target->*selector)(this, response);
    response->release();
  }
  if (m_outstanding == 0) m_scheduler->pauseTarget(this);
  release();
}

}  // namespace TillKeep
