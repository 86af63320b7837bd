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
#include "network/HttpTransfer.h"

NS_CC_EXT_BEGIN

namespace {

// Everything a transfer needs, copied from the request and the client on the
// main thread at send(), so the worker reads no engine object.
struct TransferTask {
  int requestType = CCHttpRequest::kHttpUnknown;
  HttpTransferSettings settings;
  std::vector<char> requestData;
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

// Performs one task on a handle of its own and records the outcome (worker
// thread). Only a 2xx status is a success.
void performTransfer(const TransferTask& task, TransferResult* result, std::atomic<bool>* quit) {
  result->responseCode = -1;
  if (task.requestType < CCHttpRequest::kHttpGet || task.requestType > CCHttpRequest::kHttpDelete) {
    result->succeed = false;
    result->errorBuffer = "request type not set";
    result->transferResultCode = CURLE_BAD_FUNCTION_ARGUMENT;
    return;
  }
  CURL* curl = curl_easy_init();
  long status = -1;
  CURLcode code = CURLE_FAILED_INIT;
  {
    HttpTransfer transfer(curl, quit);
    code = transfer.prepare(task.settings, &result->responseData, &result->responseHeader);
    if (code == CURLE_OK) code = transfer.setMethod(task.requestType, task.requestData);
    if (code == CURLE_OK) code = transfer.perform(&status);
    result->responseCode = static_cast<int>(status);
    result->succeed = code == CURLE_OK && status >= 200 && status <= 299;
    if (!result->succeed) {
      result->transferResultCode = static_cast<int>(code);
      // A completed transfer with a status other than 2xx keeps an empty text.
      result->errorBuffer = transfer.errorText(code);
    }
  }
  if (curl) curl_easy_cleanup(curl);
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
  task.settings.url = request->getUrl();
  if (request->getRequestDataSize() > 0) {
    task.requestData.assign(request->getRequestData(),
                            request->getRequestData() + request->getRequestDataSize());
  }
  task.settings.headers = request->getHeaders();
  task.settings.connectTimeout = m_nTimeoutForConnect;
  task.settings.readTimeout = m_nTimeoutForRead;
  task.settings.sslVerification = m_bSslVerification;
  task.settings.caFile = m_caFile;
  task.settings.maxResponseSize = m_uMaxResponseSize;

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
