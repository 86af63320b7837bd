/*
 * Refuses every ETC file: initialization always fails and no GL texture is ever made, so the name
 * and size stay 0.
 */
#include "textures/CCTextureETC.h"

NS_CC_BEGIN

CCTextureETC::CCTextureETC() : m_uName(0), m_uWidth(0), m_uHeight(0) {}

CCTextureETC::~CCTextureETC() {}

bool CCTextureETC::initWithFile(const char* file) {
  CC_UNUSED_PARAM(file);
  return false;
}

NS_CC_END
