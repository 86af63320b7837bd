/*
 * Counts references apart from the engine object's count; the release that takes it to zero
 * deletes the object.
 */
#include "Support/Channel/SNSBase.h"

namespace TillKeep {

void SNSBase::retain() { ++m_snsReferenceCount; }

void SNSBase::release() {
  --m_snsReferenceCount;
  if (m_snsReferenceCount <= 0) delete this;
}

int SNSBase::retainCount() { return m_snsReferenceCount; }

}  // namespace TillKeep
