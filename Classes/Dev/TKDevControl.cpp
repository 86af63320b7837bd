/*
 * Builds a JSON POST to the gateway's origin plus a path and hands it to the HTTP client. A
 * ControlAnswer made for each request gets the reply and either posts the reload or relogin
 * notification or logs its own failure text. devControlOrigin drops everything from the first
 * slash after the scheme, so the path given to postDevControl replaces any path the gateway
 * carries.
 */
#include "Dev/TKDevControl.h"

#include "Ext/CCSafeNotificationCenter.h"
#include "Util/Conf/TKStaticData.h"
#include "engine2d.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

using engine2d::extension::CCHttpClient;
using engine2d::extension::CCHttpRequest;
using engine2d::extension::CCHttpResponse;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// Reloads the farm once the server has changed it; one per request, so each
// keeps its own failure line.
class ControlAnswer : public engine2d::CCObject {
 public:
  ControlAnswer(std::string failure, bool relogin)
      : m_failure(std::move(failure)), m_relogin(relogin) {}
  void onAnswer(CCHttpClient* /*client*/, CCHttpResponse* response) {
    // A null response and any code other than 200 both go to the failure log, and nothing is
    // reloaded.
    if (response != nullptr && response->getResponseCode() == 200) {
      CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
          m_relogin ? "MReloginGame" : "MReloadGame");
    } else {
      engine2d::CCLog("developer panel: %s", m_failure.c_str());
    }
  }

 private:
  std::string m_failure;
  bool m_relogin;
};

}  // namespace

std::string devControlOrigin() {
  const char* gateway = TKStaticData::shared()->stringFromKey("gateway");
  // A missing gateway key leaves an empty string, so the origin is empty too.
  std::string url = gateway != nullptr ? gateway : "";
  const std::size_t scheme = url.find("://");
  const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (path != std::string::npos) url = url.substr(0, path);
  return url;
}

void postDevControl(const std::string& path, const std::string& body, const std::string& failure,
                    bool relogin) {
  auto* answer = new ControlAnswer(failure, relogin);
  auto* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpPost);
  request->setUrl((devControlOrigin() + path).c_str());
  request->setHeaders({"Content-Type: application/json"});
  request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  // The request keeps its target alive until the answer is handled.
  request->setResponseCallback(answer, httpresponse_selector(ControlAnswer::onAnswer));
  answer->release();
  CCHttpClient::getInstance()->send(request);
  request->release();
}

}  // namespace TillKeep
