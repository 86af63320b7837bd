#pragma once
// One HTTP request for CCHttpClient: method, URL, body, header lines and the
// callback that receives the response on the main thread.

#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCHttpClient;
class CCHttpResponse;

/// Response callback: a member function of the target taking the client and
/// the response. The response is valid during the call; retain it to keep it.
typedef void (::engine2d::CCObject::*SEL_HttpResponse)(CCHttpClient* client,
                                                       CCHttpResponse* response);
#define httpresponse_selector(_SELECTOR) \
  static_cast<::engine2d::extension::SEL_HttpResponse>(&_SELECTOR)

/// Filled by the caller, handed to CCHttpClient::send() and released by the
/// caller afterwards. The client copies what it sends at send(), so later
/// changes to the request do not affect that transfer.
class CCHttpRequest : public ::engine2d::CCObject {
 public:
  /// The HTTP method. A request whose type is left at kHttpUnknown (or set to
  /// any other value) is not sent and fails.
  enum HttpRequestType : int {
    kHttpGet = 0,
    kHttpPost = 1,
    kHttpPut = 2,
    kHttpDelete = 3,
    kHttpUnknown = 4,
  };

  CCHttpRequest()
      : m_eRequestType(kHttpUnknown),
        m_pTarget(nullptr),
        m_pSelector(nullptr),
        m_pUserData(nullptr) {}
  ~CCHttpRequest() override { CC_SAFE_RELEASE(m_pTarget); }

  void setRequestType(HttpRequestType type) { m_eRequestType = type; }
  HttpRequestType getRequestType() const { return m_eRequestType; }

  void setUrl(const char* url) { m_sUrl = url ? url : ""; }
  const char* getUrl() const { return m_sUrl.c_str(); }

  /// The body of a POST or PUT: `len` bytes copied from `buffer`.
  void setRequestData(const char* buffer, unsigned int len) {
    if (buffer && len > 0) {
      m_vRequestData.assign(buffer, buffer + len);
    } else {
      m_vRequestData.clear();
    }
  }
  /// The body bytes (not zero-terminated); null when there is no body.
  const char* getRequestData() const {
    return m_vRequestData.empty() ? nullptr : m_vRequestData.data();
  }
  unsigned int getRequestDataSize() const {
    return static_cast<unsigned int>(m_vRequestData.size());
  }

  /// Free for the caller to tell its requests apart.
  void setTag(const char* tag) { m_sTag = tag ? tag : ""; }
  const char* getTag() const { return m_sTag.c_str(); }

  /// The target is retained by the request until the request is destroyed,
  /// so it lives at least until its response has been delivered.
  void setResponseCallback(::engine2d::CCObject* pTarget, SEL_HttpResponse pSelector) {
    if (pTarget != m_pTarget) {
      CC_SAFE_RETAIN(pTarget);
      CC_SAFE_RELEASE(m_pTarget);
      m_pTarget = pTarget;
    }
    m_pSelector = pSelector;
  }
  ::engine2d::CCObject* getTarget() const { return m_pTarget; }
  SEL_HttpResponse getSelector() const { return m_pSelector; }

  /// Not owned.
  void setUserData(void* pUserData) { m_pUserData = pUserData; }
  void* getUserData() const { return m_pUserData; }

  /// Each entry one complete header line, "Name: value".
  void setHeaders(const std::vector<std::string>& headers) { m_vHeaders = headers; }
  const std::vector<std::string>& getHeaders() const { return m_vHeaders; }

 protected:
  HttpRequestType m_eRequestType;
  std::string m_sUrl;
  std::vector<char> m_vRequestData;
  std::string m_sTag;
  ::engine2d::CCObject* m_pTarget;
  SEL_HttpResponse m_pSelector;
  void* m_pUserData;
  std::vector<std::string> m_vHeaders;
};

NS_CC_EXT_END
