/*
 * The process-wide store bridge, plus the delivery of store answers as one notification. current()
 * returns the installed bridge, or the local store when none is installed. deliver() wraps kind
 * and data as a two-string array and posts it, keeping a marker so that listeners can tell a
 * genuine delivery from any other posting of the same name.
 */
#include "Support/Channel/TKStoreBridge.h"

#include "Ext/CCSafeNotificationCenter.h"
#include "Support/Channel/TKLocalStore.h"

using engine2d::CCArray;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

namespace {
TKStoreBridge* g_installed = nullptr;
CCObject* g_delivering = nullptr;
}  // namespace

TKStoreBridge* TKStoreBridge::current() {
  return g_installed != nullptr ? g_installed : TKLocalStore::shared();
}

void TKStoreBridge::install(TKStoreBridge* bridge) { g_installed = bridge; }

void TKStoreBridge::deliver(const std::string& kind, const std::string& data) {
  CCArray* message = CCArray::create(CCString::create(kind), CCString::create(data), nullptr);
  // The message is retained for the whole posting, so listeners may hold it without it being
  // autoreleased underneath them.
  message->retain();
  // The outer marker is saved and restored, so a deliver() nested inside a listener leaves the
  // outer message recognised once it returns.
  CCObject* outer = g_delivering;
  g_delivering = message;
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "SNSPlatform_nativeCallCpp", message);
  g_delivering = outer;
  message->release();
}

bool TKStoreBridge::isDelivering(CCObject* message) {
  // A null message never matches, even when no delivery is running and the marker is null.
  return message != nullptr && message == g_delivering;
}

}  // namespace TillKeep
