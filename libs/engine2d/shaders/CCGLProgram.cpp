/*
 * Wraps a GL shader program and its uniform writes. Each source is compiled with a precision line
 * and the built-in uniform declarations in front of it. The expected order is
 * initWithVertexShaderByteArray, then addAttribute for any attribute bindings, then link, then
 * updateUniforms; setUniformsForBuiltins is called per draw after that. Uniform setters go through
 * a per-location byte cache, so unchanged values skip the GL call, and a changed value first
 * flushes quads pending in the sprite batch. GL names are tied to the context generation recorded
 * at init, so objects of an ended context are never deleted here.
 */
#include "shaders/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLFunctionTable.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccQuadBatch.h"

NS_CC_BEGIN

namespace {

// This table is indexed by the kCCUniform ids, so its order has to follow that enum;
// updateUniforms looks up each name at its index.
const char* const kBuiltinUniformNames[kCCUniform_MAX] = {
    kCCUniformPMatrix_s, kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
    kCCUniformSinTime_s, kCCUniformCosTime_s,  kCCUniformRandom01_s,  kCCUniformSampler_s,
};

// Put in front of every shader source.
const GLchar kBuiltinUniformHeader[] =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n"
    "\n";

// The info log of a shader or program; empty when GL has nothing to say.
std::string infoLog(GLuint object, void(GL_APIENTRY* getiv)(GLuint, GLenum, GLint*),
                    void(GL_APIENTRY* getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
  GLint length = 0;
  getiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null, so 0 or 1 means there is no text.
  if (length <= 1) {
    return std::string();
  }
  std::string text(static_cast<size_t>(length), '\0');
  getLog(object, length, nullptr, &text[0]);
  // Trimming at the first null makes the string end where the text GL wrote ends, which can be
  // before the reported length.
  text.resize(strlen(text.c_str()));
  return text;
}

}  // namespace

CCGLProgram::CCGLProgram()
    : m_uProgram(0),
      m_uContextGeneration(ccGLContextGeneration()),
      m_uVertShader(0),
      m_uFragShader(0),
      m_bUsesTime(false) {
  // -1 is GL's value for an absent uniform. updateUniformLocation rejects negative locations, so
  // writes made before updateUniforms do nothing.
  for (GLint& location : m_uUniforms) {
    location = -1;
  }
}

CCGLProgram::~CCGLProgram() {
  // A program of an ended context went with it: its names are not ours now.
  if (m_uContextGeneration != ccGLContextGeneration()) {
    return;
  }
  deleteShaders();
  if (m_uProgram) {
    ccGLDeleteProgram(m_uProgram);
  }
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray) {
  // A second init replaces the program; the first one's GL objects go
  // (unless they went with an ended context).
  if (m_uContextGeneration == ccGLContextGeneration()) {
    deleteShaders();
    if (m_uProgram) {
      ccGLDeleteProgram(m_uProgram);
    }
  }
  m_uVertShader = m_uFragShader = 0;
  // Recording the live generation lets the destructor and a later init know that these new names
  // may be deleted.
  m_uContextGeneration = ccGLContextGeneration();
  m_uProgram = glCreateProgram();
  m_uVertShader = m_uFragShader = 0;
  // Cached values belong to the old program's locations; clearing them makes the first write of
  // each value reach GL.
  m_pHashForUniforms.clear();

  bool ok = true;
  // A null source skips that stage instead of failing. The fragment shader is compiled only if the
  // vertex shader succeeded.
  if (vShaderByteArray && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
    CCLog("engine2d: ERROR: Failed to compile vertex shader");
    ok = false;
  }
  if (ok && fShaderByteArray &&
      !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
    CCLog("engine2d: ERROR: Failed to compile fragment shader");
    ok = false;
  }
  // Every object made so far is deleted and m_uProgram is left at 0, so link returns false and
  // updateUniforms resets the locations.
  if (!ok) {
    deleteShaders();
    ccGLDeleteProgram(m_uProgram);
    m_uProgram = 0;
    return false;
  }

  if (m_uVertShader) {
    glAttachShader(m_uProgram, m_uVertShader);
  }
  if (m_uFragShader) {
    glAttachShader(m_uProgram, m_uFragShader);
  }
  return true;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
  if (!source) {
    return false;
  }
  // GL joins the three strings in order: precision line, built-in declarations, then the caller's
  // source. Vertex shaders get highp and fragment shaders mediump.
  const GLchar* sources[] = {
      type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
      kBuiltinUniformHeader,
      source,
  };
  *shader = glCreateShader(type);
  // Null lengths tell GL that each string ends at its null.
  glShaderSource(*shader, 3, sources, nullptr);
  glCompileShader(*shader);

  GLint status = 0;
  glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE) {
    CCLog("engine2d: ERROR: shader does not compile: %s",
          infoLog(*shader, glGetShaderiv, glGetShaderInfoLog).c_str());
    glDeleteShader(*shader);
    *shader = 0;
    return false;
  }
  return true;
}

void CCGLProgram::deleteShaders() {
  if (m_uVertShader) {
    glDeleteShader(m_uVertShader);
  }
  if (m_uFragShader) {
    glDeleteShader(m_uFragShader);
  }
  m_uVertShader = m_uFragShader = 0;
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index) {
  if (m_uProgram && attributeName) {
    glBindAttribLocation(m_uProgram, index, attributeName);
  }
}

bool CCGLProgram::link() {
  if (!m_uProgram) {
    return false;
  }
  glLinkProgram(m_uProgram);
  // The shaders are deleted right after linking, whether or not linking succeeds; a linked program
  // keeps working without its shader objects.
  deleteShaders();

  GLint status = 0;
  glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    CCLog("engine2d: ERROR: Failed to link program %u: %s", m_uProgram,
          infoLog(m_uProgram, glGetProgramiv, glGetProgramInfoLog).c_str());
    ccGLDeleteProgram(m_uProgram);
    m_uProgram = 0;
    return false;
  }
  return true;
}

void CCGLProgram::updateUniforms() {
  if (!m_uProgram) {
    for (GLint& location : m_uUniforms) {
      location = -1;
    }
    m_bUsesTime = false;
    return;
  }
  for (int i = 0; i < kCCUniform_MAX; ++i) {
    // Locations are valid only for the linked program, which is why this runs after link.
    m_uUniforms[i] = glGetUniformLocation(m_uProgram, kBuiltinUniformNames[i]);
  }
  // Set when any of the three time uniforms exists, so setUniformsForBuiltins computes time only
  // for programs that read it.
  m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                m_uUniforms[kCCUniformCosTime] != -1;

  // Uniform writes go to the current program, so it is made current before the sampler is set.
  use();
  // The sampler reads texture unit 0.
  setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use() { ccGLUseProgram(m_uProgram); }

GLint CCGLProgram::getBuiltinUniformLocation(unsigned int uniform) const {
  // An id out of range gives -1, like an absent uniform, instead of reading past the array.
  return uniform < kCCUniform_MAX ? m_uUniforms[uniform] : -1;
}

namespace {

// Quads already waiting in the sprite batch were meant to be drawn with a
// uniform's old value: they are drawn before it changes. Drawing them may
// make another program current; the caller's write is meant for `program`.
void flushQuadBatchBeforeUniform(GLuint program) {
  if (ccQuadBatchPendingQuads() != 0) {
    ccQuadBatchFlush();
    ccGLUseProgram(program);
  }
}

}  // namespace

// Returns true when GL must be told: for a location seen for the first time, or for bytes that
// differ from the cached copy. For example, setting the sampler to 0 twice caches 4 bytes and
// returns true the first time, then compares equal and returns false.
bool CCGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes) {
  if (location < 0) {
    return false;
  }
  const unsigned char* begin = static_cast<const unsigned char*>(data);
  auto found = m_pHashForUniforms.find(location);
  if (found == m_pHashForUniforms.end()) {
    m_pHashForUniforms.emplace(location, std::vector<unsigned char>(begin, begin + bytes));
    // The flush happens before the caller's GL write, so queued quads are drawn with the old
    // value.
    flushQuadBatchBeforeUniform(m_uProgram);
    return true;
  }
  std::vector<unsigned char>& stored = found->second;
  if (stored.size() == bytes && memcmp(stored.data(), begin, bytes) == 0) {
    return false;
  }
  // A value of another length replaces the stored copy whole.
  stored.assign(begin, begin + bytes);
  flushQuadBatchBeforeUniform(m_uProgram);
  return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
  if (updateUniformLocation(location, &i1, sizeof(i1))) {
    ccGLFunctions().uniform1i(location, i1);
  }
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
  if (updateUniformLocation(location, &f1, sizeof(f1))) {
    ccGLFunctions().uniform1f(location, f1);
  }
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3,
                                           GLfloat f4) {
  const GLfloat floats[4] = {f1, f2, f3, f4};
  if (updateUniformLocation(location, floats, sizeof(floats))) {
    ccGLFunctions().uniform4f(location, f1, f2, f3, f4);
  }
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, GLfloat* floats,
                                            unsigned int numberOfArrays) {
  // Four floats per array element: numberOfArrays 2 caches and compares 32 bytes.
  if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays)) {
    ccGLFunctions().uniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
  }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices) {
  // Sixteen floats per matrix, so each matrix is 64 bytes.
  if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
    ccGLFunctions().uniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE,
                                     matrixArray);
  }
}

void CCGLProgram::setUniformsForBuiltins() {
  kmMat4 matrixP;
  kmMat4 matrixMV;
  kmMat4 matrixMVP;
  // Reads the current projection and modelview matrices; MVP is P multiplied by MV.
  kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
  kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
  kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

  // The cache skips any matrix that has not changed, so a static camera costs no uniform calls
  // here.
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], matrixP.mat, 1);
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], matrixMV.mat, 1);
  setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], matrixMVP.mat, 1);

  if (m_bUsesTime) {
    CCDirector* director = CCDirector::sharedDirector();
    // Time counts frames, not wall clock: 120 frames at 1/60 s gives 2.0, so CC_Time becomes (0.2,
    // 2, 4, 8) and CC_SinTime becomes (0.25, 0.5, 1, sin 2).
    const float time = static_cast<float>(static_cast<double>(director->getTotalFrames()) *
                                          director->getAnimationInterval());
    setUniformLocationWith4f(m_uUniforms[kCCUniformTime], time / 10.0f, time, time * 2, time * 4);
    setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], time / 8.0f, time / 4.0f, time / 2.0f,
                             sinf(time));
    setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], time / 8.0f, time / 4.0f, time / 2.0f,
                             cosf(time));
  }

  if (m_uUniforms[kCCUniformRandom01] != -1) {
    // rand() / 2^31: uniform in [0, 1).
    const float scale = 1.0f / 2147483648.0f;
    // New values are drawn on every call, so the cache skips this write only if all four repeat.
    const float r1 = static_cast<float>(rand()) * scale;
    const float r2 = static_cast<float>(rand()) * scale;
    const float r3 = static_cast<float>(rand()) * scale;
    const float r4 = static_cast<float>(rand()) * scale;
    setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], r1, r2, r3, r4);
  }
}

NS_CC_END
