#pragma once
// The outcome of one CCHttpRequest, handed to the request's callback on the
// main thread.

#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "network/HttpRequest.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCHttpResponse : public ::engine2d::CCObject {
 public:
  /// Retains `request` until the response is destroyed.
  explicit CCHttpResponse(CCHttpRequest* request)
      : m_pHttpRequest(request), m_bSucceed(false), m_nResponseCode(0), m_nTransferResultCode(0) {
    CC_SAFE_RETAIN(m_pHttpRequest);
  }
  ~CCHttpResponse() override { CC_SAFE_RELEASE(m_pHttpRequest); }

  CCHttpRequest* getHttpRequest() const { return m_pHttpRequest; }

  /// True when the transfer completed with a 2xx status.
  bool isSucceed() const { return m_bSucceed; }
  void setSucceed(bool value) { m_bSucceed = value; }

  /// The body as received (decoded when the server compressed it and the
  /// client asked for that).
  std::vector<char>* getResponseData() { return &m_vResponseData; }
  void setResponseData(std::vector<char>* data) {
    if (data) m_vResponseData = *data;
  }

  /// Every header line received, concatenated as received ("\r\n" kept).
  std::vector<char>* getResponseHeader() { return &m_vResponseHeader; }
  void setResponseHeader(std::vector<char>* header) {
    if (header) m_vResponseHeader = *header;
  }

  /// The HTTP status, or -1 when no status was obtained.
  int getResponseCode() const { return m_nResponseCode; }
  void setResponseCode(int value) { m_nResponseCode = value; }

  /// On a failed transfer, what went wrong; empty for a non-2xx status.
  const char* getErrorBuffer() const { return m_sErrorBuffer.c_str(); }
  void setErrorBuffer(const char* value) { m_sErrorBuffer = value ? value : ""; }

  /// On failure, libcurl's result code of the transfer (0 when the transfer
  /// itself worked but the status was not 2xx; 6 host not resolved, 7
  /// connection failed, 28 timed out, ...).
  int getTransferResultCode() const { return m_nTransferResultCode; }
  void setTransferResultCode(int value) { m_nTransferResultCode = value; }

 protected:
  CCHttpRequest* m_pHttpRequest;
  bool m_bSucceed;
  std::vector<char> m_vResponseData;
  std::vector<char> m_vResponseHeader;
  int m_nResponseCode;
  std::string m_sErrorBuffer;
  int m_nTransferResultCode;
};

NS_CC_EXT_END
