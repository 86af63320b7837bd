#pragma once
// A request of the game HTTP client: the engine's request with a file to
// upload, the command it carries and a callback taking the game's response.

#include <string>

#include "engine2d.h"
#include "network/HttpRequest.h"

namespace TillKeep {

class TKHttpClient;
class TKHttpResponse;

typedef void (engine2d::CCObject::*SEL_TKHttpResponse)(TKHttpClient* client,
                                                       TKHttpResponse* response);
#define tkhttpresponse_selector(_SELECTOR) static_cast<::TillKeep::SEL_TKHttpResponse>(&_SELECTOR)

class TKHttpRequest : public engine2d::extension::CCHttpRequest {
 public:
  ~TKHttpRequest() override { CC_SAFE_RELEASE(m_userData); }

  /// Full path of a file sent as the form part "file"; "" for none.
  virtual std::string getUploadFile() { return m_uploadFile; }
  virtual void setUploadFile(const std::string& path) { m_uploadFile = path; }
  /// The command the request carries (retained).
  virtual engine2d::CCObject* getUserData() { return m_userData; }
  virtual void setUserData(engine2d::CCObject* data) {
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_userData);
    m_userData = data;
  }

  /// The target (retained) and its member called with the finished response
  /// on the main thread.
  void setResponseCallback(engine2d::CCObject* target, SEL_TKHttpResponse selector) {
    CCHttpRequest::setResponseCallback(target, nullptr);
    m_tkSelector = selector;
  }
  SEL_TKHttpResponse getTKSelector() const { return m_tkSelector; }

 private:
  std::string m_uploadFile;
  engine2d::CCObject* m_userData = nullptr;
  SEL_TKHttpResponse m_tkSelector = nullptr;
};

}  // namespace TillKeep
