/*
 * Runs HTTP transfers on one background thread and delivers their results on the main thread. send
 * copies a request's settings into a Job and queues it under requestMutex. The worker takes jobs
 * in order, performs them with libcurl and pushes them to responses under responseMutex. A step on
 * the director's scheduler takes at most one finished job per call, builds the response and calls
 * the request's target. m_outstanding counts jobs not yet delivered and decides when that step is
 * paused.
 */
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
#include "network/HttpTransfer.h"

using engine2d::extension::CCHttpRequest;

namespace TillKeep {

namespace {

// What one transfer needs, copied on the main thread at send(), so that the
// worker reads no engine object.
struct Task {
  int type = CCHttpRequest::kHttpUnknown;
  engine2d::extension::HttpTransferSettings settings;
  std::vector<char> body;
  std::string uploadFile;
  // Copied from m_usePersistConnection at send time, so a later change affects only requests sent
  // after it.
  bool persist = true;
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

}  // namespace

// Kept on the heap and reached from both threads: the worker's lambda captures this pointer, not
// the client.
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
        // The predicate covers spurious wakeups. quit is checked first, so jobs still queued at
        // shutdown are left for the destructor to free.
        requestCond.wait(lock, [this] { return quit.load() || !requests.empty(); });
        if (quit) return;
        job = requests.front();
        requests.pop_front();
      }
      // The transfer runs with no lock held, so send can keep queueing meanwhile.
      perform(job->task, &job->outcome);
      std::lock_guard<std::mutex> lock(responseMutex);
      responses.push_back(job);
    }
  }

  CURL* newHandle() {
    ++handlesCreated;
    return curl_easy_init();
  }

  // One transfer, on the worker's reused handle (persistent connections)
  // or on one of its own. Only status 200 is a success.
  void perform(const Task& task, Outcome* out) {
    CURL* curl = nullptr;
    if (task.persist) {
      // The shared handle is made on the first persistent transfer and kept until the destructor.
      if (!sharedHandle) sharedHandle = newHandle();
      curl = sharedHandle;
      if (curl) curl_easy_reset(curl);  // options cleared, connections kept
    } else {
      curl = newHandle();
    }
    // If a setup step fails, status stays -1, and responseCode reports -1.
    long status = -1;
    {
      engine2d::extension::HttpTransfer transfer(curl, &quit);
      CURLcode code = transfer.prepare(task.settings, &out->data, &out->header);
      if (code == CURLE_OK) code = transfer.setMethod(task.type, task.body, task.uploadFile);
      if (code == CURLE_OK) code = transfer.perform(&status);
      out->responseCode = static_cast<int>(status);
      // A completed transfer with any other status, e.g. 404, fails with curlCode 0. When
      // HttpTransfer gives no text for that code, errorText becomes "HTTP status 404".
      out->succeed = code == CURLE_OK && status == 200;
      if (!out->succeed) {
        out->curlCode = static_cast<int>(code);
        out->errorText = transfer.errorText(code);
        if (out->errorText.empty()) {
          char text[48];
          std::snprintf(text, sizeof text, "HTTP status %ld", status);
          out->errorText = text;
        }
      }
    }
    // A null handle from curl_easy_init is skipped, and the shared handle is kept for reuse.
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
  // The step is removed before the final release, so the scheduler holds no entry for the client
  // when it goes.
  client->m_scheduler->unscheduleSelector(
      schedule_selector(TKHttpClient::dispatchResponseCallbacks), client);
  client->release();
}

TKHttpClient::TKHttpClient() {
  // libcurl's global state is shared with the engine's HTTP client: set up
  // once per process and never torn down while a client may live.
  engine2d::extension::CCHttpClient::initCurlGlobally();
  bindToDirectorScheduler();
}

void TKHttpClient::bindToDirectorScheduler() {
  engine2d::CCScheduler* current = engine2d::CCDirector::sharedDirector()->getScheduler();
  // Later sends on the same director return here, so the step is scheduled once per scheduler.
  if (current == m_scheduler) return;
  // The old scheduler (of an ended director, kept alive by the reference
  // held here) has dropped the entry already; unscheduling is harmless.
  current->retain();
  if (m_scheduler) {
    m_scheduler->unscheduleSelector(schedule_selector(TKHttpClient::dispatchResponseCallbacks),
                                    this);
    m_scheduler->release();
  }
  m_scheduler = current;
  m_scheduler->scheduleSelector(schedule_selector(TKHttpClient::dispatchResponseCallbacks), this, 0,
                                false);
  // A newly bound client with nothing outstanding starts paused; send resumes it.
  if (m_outstanding == 0) m_scheduler->pauseTarget(this);
}

TKHttpClient::~TKHttpClient() {
  if (m_shared) {
    {
      std::lock_guard<std::mutex> lock(m_shared->requestMutex);
      // quit is set under requestMutex so the worker cannot test its predicate between the store
      // and the notify and then sleep for good.
      m_shared->quit = true;
    }
    m_shared->requestCond.notify_all();
    // After the join, no thread touches the queues or the shared handle.
    if (m_shared->worker.joinable()) m_shared->worker.join();
    // Jobs never delivered, whether still queued or finished, drop send's reference on their
    // request without any callback.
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
  // Clears the static only when it still points here, so a newer instance is left alone.
  if (s_client == this) s_client = nullptr;
}

bool TKHttpClient::lazyInitThreadSemphore() {
  if (m_shared) return true;
  m_shared = new Shared();
  // The thread starts only once, because m_shared is set here and checked on every call.
  m_shared->worker = std::thread([shared = m_shared] { shared->networkThread(); });
  return true;
}

int TKHttpClient::getHandlesCreated() const {
  return m_shared ? m_shared->handlesCreated.load() : 0;
}

void TKHttpClient::send(TKHttpRequest* request) {
  lazyInitThreadSemphore();
  if (!request) return;
  // Counted and retained before queueing; the matching decrement and release happen when this
  // job's response is dispatched.
  ++m_outstanding;
  request->retain();
  // Rebinding here moves the step to a new director's scheduler before it is resumed below.
  bindToDirectorScheduler();
  Job* job = new Job();
  job->request = request;
  Task& task = job->task;
  task.type = request->getRequestType();
  task.settings.url = request->getUrl();
  // The body is copied only when present, so a request with no data sends an empty vector.
  if (request->getRequestDataSize() > 0) {
    task.body.assign(request->getRequestData(),
                     request->getRequestData() + request->getRequestDataSize());
  }
  task.settings.headers = request->getHeaders();
  task.settings.connectTimeout = m_connectTimeout;
  task.settings.readTimeout = m_sendTimeout;
  task.settings.sslVerification = m_sslVerification;
  task.settings.caFile = m_caFile;
  task.settings.maxResponseSize = kMaxResponseSize;
  task.settings.ipv4Only = true;
  task.uploadFile = request->getUploadFile();
  task.persist = m_usePersistConnection;
  {
    std::lock_guard<std::mutex> lock(m_shared->requestMutex);
    m_shared->requests.push_back(job);
  }
  m_shared->requestCond.notify_one();
  // Resumed after queueing, so the step runs each frame until every outstanding job is delivered.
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
  // The retain/release pair keeps this client alive through the callback, even if the callback
  // calls destroyInstance.
  retain();  // a callback may destroy the client
  if (job) {
    --m_outstanding;
    // The response takes its own reference to the request, so send's reference is dropped on the
    // next line.
    TKHttpResponse* response = new TKHttpResponse(job->request);
    job->request->release();
    Outcome& out = job->outcome;
    response->setSucceed(out.succeed);
    // swap moves the buffers into the response without copying them.
    response->getResponseData()->swap(out.data);
    response->getResponseHeader()->swap(out.header);
    response->setResponseCode(out.responseCode);
    response->setErrorBuffer(out.errorText.c_str());
    // The curl code goes to both fields. It is 0 for any completed transfer, including one with a
    // non-200 status.
    response->setTransferResultCode(out.curlCode);
    response->setCurlCode(out.curlCode);
    delete job;
    TKHttpRequest* request = response->getRequest();
    engine2d::CCObject* target = request->getTarget();
    SEL_TKHttpResponse selector = request->getTKSelector();
    // Nothing is called without both a target and a TK selector. setResponseCallback stores a null
    // engine selector, so only the TK one is used.
    if (target && selector) (target->*selector)(this, response);
    response->release();
  }
  // Pausing once nothing is outstanding stops the per-frame polling. With two requests sent, the
  // second delivery brings the count to 0 and pauses the step.
  if (m_outstanding == 0) m_scheduler->pauseTarget(this);
  release();
}

}  // namespace TillKeep
