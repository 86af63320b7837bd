/*
 * Builds the built-in shader programs from a table indexed by shader type and keeps them, with any
 * added later, in a dictionary under string keys. Each table entry gives the cache key, pointers
 * to the vertex and fragment source variables, and the attribute names to bind to the standard
 * indices. sharedShaderCache() creates the single cache lazily and fills it through init(),
 * loadDefaultShaders() and loadDefaultShader(), which runs init, addAttribute, link and
 * updateUniforms in that order, then addProgram(). After purgeSharedShaderCache(), the next access
 * rebuilds every program in whatever context is current then.
 */
#include "shaders/CCShaderCache.h"

#include "cocoa/CCDictionary.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"

NS_CC_BEGIN

namespace {

// Null until the first sharedShaderCache() call, and null again after a purge.
CCShaderCache* s_pSharedShaderCache = nullptr;

struct BuiltinAttribute {
  const char* name;
  GLuint index;
};

struct BuiltinProgram {
  const char* key;
  const GLchar* const* vertex;
  const GLchar* const* fragment;
  BuiltinAttribute attributes[3];
  // Only the first attributeCount entries of attributes are bound; the rest are null placeholders
  // that pad the fixed-size array.
  int attributeCount;
};

// Indexed by type. The sources are referred to through their variables, which
// are set before any program is built.
const BuiltinProgram kBuiltinPrograms[kCCShaderType_MAX] = {
    {kCCShader_PositionTextureColor,
     &ccPositionTextureColor_vert,
     &ccPositionTextureColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
    {kCCShader_PositionTextureColorAlphaTest,
     &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
    {kCCShader_PositionColor,
     &ccPositionColor_vert,
     &ccPositionColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {nullptr, 0}},
     2},
    {kCCShader_PositionTexture,
     &ccPositionTexture_vert,
     &ccPositionTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}},
     2},
    {kCCShader_PositionTexture_uColor,
     &ccPositionTexture_uColor_vert,
     &ccPositionTexture_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords},
      {nullptr, 0}},
     2},
    {kCCShader_PositionTextureA8Color,
     &ccPositionTextureA8Color_vert,
     &ccPositionTextureA8Color_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {kCCAttributeNameColor, kCCVertexAttrib_Color},
      {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords}},
     3},
    {kCCShader_Position_uColor,
     &ccPosition_uColor_vert,
     &ccPosition_uColor_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position}, {nullptr, 0}, {nullptr, 0}},
     1},
    {kCCShader_PositionLengthTextureColor,
     &ccPositionColorLengthTexture_vert,
     &ccPositionColorLengthTexture_frag,
     {{kCCAttributeNamePosition, kCCVertexAttrib_Position},
      {"a_texcoord", kCCVertexAttrib_TexCoords},
      {kCCAttributeNameColor, kCCVertexAttrib_Color}},
     3},
};

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
  if (!s_pSharedShaderCache) {
    s_pSharedShaderCache = new CCShaderCache();
    // init() runs before the pointer is returned, so every caller sees a cache that already holds
    // the built-in programs that built.
    s_pSharedShaderCache->init();
  }
  return s_pSharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache() { CC_SAFE_RELEASE_NULL(s_pSharedShaderCache); }

CCShaderCache::CCShaderCache() : m_pPrograms(nullptr) {}

CCShaderCache::~CCShaderCache() { CC_SAFE_RELEASE(m_pPrograms); }

bool CCShaderCache::init() {
  if (!m_pPrograms) {
    m_pPrograms = new CCDictionary();
  }
  loadDefaultShaders();
  return true;
}

void CCShaderCache::loadDefaultShaders() {
  // Types are built in order, 0 to 7. A failure skips only that key, so programForKey() returns
  // null for it afterwards.
  for (int type = 0; type < kCCShaderType_MAX; ++type) {
    CCGLProgram* program = new CCGLProgram();
    if (loadDefaultShader(program, type)) {
      addProgram(program, kBuiltinPrograms[type].key);
    } else {
      CCLog("engine2d: ERROR: built-in shader program %s did not build",
            kBuiltinPrograms[type].key);
    }
    // addProgram() retains the program, so this release leaves the dictionary as its only owner. A
    // program that failed to build loses its only reference here.
    program->release();
  }
}

bool CCShaderCache::loadDefaultShader(CCGLProgram* program, int type) {
  // A null program or an out-of-range type returns before anything is called on the program.
  if (!program || type < 0 || type >= kCCShaderType_MAX) {
    return false;
  }
  const BuiltinProgram& builtin = kBuiltinPrograms[type];
  // The source variables are dereferenced here, at build time, so they are read with whatever
  // values they hold when the program is built.
  if (!program->initWithVertexShaderByteArray(*builtin.vertex, *builtin.fragment)) {
    return false;
  }
  // Attribute bindings must come after init and before link(), because addAttribute only takes
  // effect before linking.
  for (int i = 0; i < builtin.attributeCount; ++i) {
    program->addAttribute(builtin.attributes[i].name, builtin.attributes[i].index);
  }
  if (!program->link()) {
    return false;
  }
  // As well as reading the uniform locations, this leaves the program current through the state
  // cache.
  program->updateUniforms();
  return true;
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
  if (!key || !m_pPrograms) {
    return nullptr;
  }
  // The cast relies on the dictionary holding only programs, which addProgram's parameter type
  // ensures.
  return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key));
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
  if (!program || !key) {
    return;
  }
  if (!m_pPrograms) {
    // Created on demand, so adding a program works even on a cache whose init() never ran.
    m_pPrograms = new CCDictionary();
  }
  m_pPrograms->setObject(program, key);
}

NS_CC_END
