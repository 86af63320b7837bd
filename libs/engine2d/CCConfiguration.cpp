/*
 * Stores engine build facts and, once gatherGPUInfo runs with a GL context, the driver's strings,
 * limits and extension flags in one dictionary of named values. Typed getters read that dictionary
 * and fall back to the caller's default. The singleton is made and given its build facts on first
 * request, but GPU keys stay absent until gatherGPUInfo is called.
 */
#include "CCConfiguration.h"

#include "CCDirector.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"

NS_CC_BEGIN

namespace {
// The Apple multisample limit; not in the GLES 2.0 headers.
constexpr GLenum kGLMaxSamplesApple = 0x8D57;

// glGetString gives null without a context or for an unknown name; "" here keeps CCString::create
// from getting a null pointer.
const char* glString(GLenum name) {
  const GLubyte* p = glGetString(name);
  return p ? reinterpret_cast<const char*>(p) : "";
}
}  // namespace

CCConfiguration* CCConfiguration::s_sharedConfiguration = nullptr;

CCConfiguration::CCConfiguration()
    : m_nMaxTextureSize(0),
      m_bSupportsPVRTC(false),
      m_bSupportsNPOT(false),
      m_bSupportsBGRA8888(false),
      m_bSupportsDiscardFramebuffer(false),
      m_bSupportsShareableVAO(false),
      m_nMaxSamplesAllowed(0),
      m_nMaxTextureUnits(0),
      m_bHasGlExtensions(false),
      m_pValueDict(nullptr) {}

CCConfiguration::~CCConfiguration() { CC_SAFE_RELEASE_NULL(m_pValueDict); }

CCConfiguration* CCConfiguration::sharedConfiguration() {
  if (!s_sharedConfiguration) {
    s_sharedConfiguration = new CCConfiguration();
    s_sharedConfiguration->init();
  }
  return s_sharedConfiguration;
}

// The next sharedConfiguration call builds a fresh instance that has only the build facts, so
// gatherGPUInfo must run again to restore the GPU values.
void CCConfiguration::purgeConfiguration() { CC_SAFE_RELEASE_NULL(s_sharedConfiguration); }

bool CCConfiguration::init() {
  // init may be called again; the old dictionary goes, and with it any values gatherGPUInfo
  // stored.
  CC_SAFE_RELEASE_NULL(m_pValueDict);
  m_pValueDict = new CCDictionary();

  m_pValueDict->setObject(CCString::create(engine2dVersion()), "engine2d.version");
  m_pValueDict->setObject(CCBool::create(false), "engine2d.compiled_with_profiler");
  m_pValueDict->setObject(CCBool::create(true), "engine2d.compiled_with_gl_state_cache");
  return true;
}

void CCConfiguration::gatherGPUInfo() {
  m_pValueDict->setObject(CCString::create(glString(GL_VENDOR)), "gl.vendor");
  m_pValueDict->setObject(CCString::create(glString(GL_RENDERER)), "gl.renderer");
  m_pValueDict->setObject(CCString::create(glString(GL_VERSION)), "gl.version");

  const GLubyte* pExtensions = glGetString(GL_EXTENSIONS);
  // Without an extension string every checkForGLExtension call below returns false, so each
  // extension flag ends up false.
  m_bHasGlExtensions = pExtensions != nullptr;
  m_glExtensions = m_bHasGlExtensions ? reinterpret_cast<const char*>(pExtensions) : "";

  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
  m_pValueDict->setObject(CCInteger::create(static_cast<int>(m_nMaxTextureSize)),
                          "gl.max_texture_size");

  glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
  m_pValueDict->setObject(CCInteger::create(static_cast<int>(m_nMaxTextureUnits)),
                          "gl.max_texture_units");

  // On a driver without this limit, GL reports an invalid enum and writes nothing, so the field
  // keeps its previous value (0 on the first call).
  glGetIntegerv(kGLMaxSamplesApple, &m_nMaxSamplesAllowed);
  m_pValueDict->setObject(CCInteger::create(static_cast<int>(m_nMaxSamplesAllowed)),
                          "gl.max_samples_allowed");

  m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
  m_pValueDict->setObject(CCBool::create(m_bSupportsPVRTC), "gl.supports_PVRTC");

  // Set without asking the driver, unlike the flags below it.
  m_bSupportsNPOT = true;
  m_pValueDict->setObject(CCBool::create(m_bSupportsNPOT), "gl.supports_NPOT");

  // BGRA uploads are offered under the IMG name on PowerVR drivers and under
  // the EXT name elsewhere (Mesa among them).
  m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_EXT_texture_format_BGRA8888");
  m_pValueDict->setObject(CCBool::create(m_bSupportsBGRA8888), "gl.supports_BGRA8888");

  m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
  m_pValueDict->setObject(CCBool::create(m_bSupportsDiscardFramebuffer),
                          "gl.supports_discard_framebuffer");

  // A bare substring, so GL_OES_vertex_array_object and other vendor names of this extension all
  // match.
  m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
  m_pValueDict->setObject(CCBool::create(m_bSupportsShareableVAO),
                          "gl.supports_vertex_array_object");
}

void CCConfiguration::dumpInfo() const {
  CCPrettyPrinter visitor(0);
  m_pValueDict->acceptVisitor(visitor);
  (void)visitor.getResult();
}

bool CCConfiguration::checkForGLExtension(const std::string& searchName) const {
  return m_bHasGlExtensions && m_glExtensions.find(searchName) != std::string::npos;
}

const char* CCConfiguration::getCString(const char* key, const char* defaultValue) const {
  CCObject* pObject = key ? m_pValueDict->objectForKey(key) : nullptr;
  if (CCString* pString = dynamic_cast<CCString*>(pObject)) {
    return pString->getCString();
  }
  return defaultValue;
}

// A CCBool is tried before a string, so a key holding either kind answers, and a key holding a
// number gives the default.
bool CCConfiguration::getBool(const char* key, bool defaultValue) const {
  CCObject* pObject = key ? m_pValueDict->objectForKey(key) : nullptr;
  if (CCBool* pBool = dynamic_cast<CCBool*>(pObject)) {
    return pBool->getValue();
  }
  if (CCString* pString = dynamic_cast<CCString*>(pObject)) {
    return pString->boolValue();
  }
  return defaultValue;
}

// Checked as double, then integer, then string; for example "gl.max_texture_size" stored as the
// integer 4096 comes back as 4096.0.
double CCConfiguration::getNumber(const char* key, double defaultValue) const {
  CCObject* pObject = key ? m_pValueDict->objectForKey(key) : nullptr;
  if (CCDouble* pDouble = dynamic_cast<CCDouble*>(pObject)) {
    return pDouble->getValue();
  }
  if (CCInteger* pInteger = dynamic_cast<CCInteger*>(pObject)) {
    return static_cast<double>(pInteger->getValue());
  }
  if (CCString* pString = dynamic_cast<CCString*>(pObject)) {
    return pString->doubleValue();
  }
  return defaultValue;
}

NS_CC_END
