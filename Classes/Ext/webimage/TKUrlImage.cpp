#include "Ext/webimage/TKUrlImage.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKUrlImage::~TKUrlImage() { CC_SAFE_RELEASE(m_callback); }

void TKUrlImage::startLoadImageAsync(const char* url, CCCallFuncO* callback) {
  if (url == nullptr) {
    if (callback != nullptr) {
      callback->setObject(nullptr);
      callback->execute();
    }
    return;
  }
  m_imageUrl = url;
  CCHttpRequest* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpGet);
  request->setUrl(url);
  request->setResponseCallback(this, httpresponse_selector(TKUrlImage::onLoadCompleted));
  CCHttpClient::getInstance()->send(request);
  request->release();
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(m_callback);
  m_callback = callback;
  m_loadStat = kLoading;
}

bool TKUrlImage::decode(const std::vector<char>& body) {
  // Only a picture of bounded size is kept: anything else the server sends
  // (an error page, a huge file) counts as a failed download.
  if (body.empty() || body.size() > kMaxBodyBytes) return false;
  if (!initWithImageData(const_cast<char*>(body.data()), static_cast<int>(body.size()),
                         kFmtUnKnown, 0, 0, 8)) {
    return false;
  }
  return getWidth() >= 1 && getHeight() >= 1 && getWidth() <= kMaxSide && getHeight() <= kMaxSide;
}

void TKUrlImage::onLoadCompleted(CCHttpClient*, CCHttpResponse* response) {
  const bool decoded =
      response != nullptr && response->isSucceed() && decode(*response->getResponseData());
  m_loadStat = decoded ? kLoaded : kFailed;
  if (m_callback != nullptr) {
    CCCallFuncO* callback = m_callback;
    m_callback = nullptr;
    callback->setObject(this);
    callback->execute();
    callback->release();
  }
}

}  // namespace TillKeep
