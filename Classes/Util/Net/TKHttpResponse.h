#pragma once
// The outcome of one TKHttpRequest: the engine's response plus the transfer's
// curl result code.

#include "Util/Net/TKHttpRequest.h"
#include "network/HttpResponse.h"

namespace TillKeep {

class TKHttpResponse : public engine2d::extension::CCHttpResponse {
 public:
  /// Retains `request` until the response is destroyed.
  explicit TKHttpResponse(TKHttpRequest* request) : CCHttpResponse(request) {}

  TKHttpRequest* getRequest() const { return static_cast<TKHttpRequest*>(m_pHttpRequest); }
  TKHttpRequest* getHttpRequest() const { return getRequest(); }

  /// libcurl's result of the transfer; 0 when it completed (whatever the
  /// status), 6 host not resolved, 7 connection failed, 28 timed out, ...
  int getCurlCode() const { return m_curlCode; }
  void setCurlCode(int code) { m_curlCode = code; }

 private:
  int m_curlCode = 0;
};

}  // namespace TillKeep
