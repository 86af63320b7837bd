#include "shaders/ccGLStateCache.h"

#include <cstddef>
#include <cstdint>

#include "ccTypes.h"
#include "kazmath/GL/matrix.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLFunctionTable.h"
#include "shaders/ccQuadBatch.h"

NS_CC_BEGIN

namespace {

// "Nothing cached": a value no GL name or enum can take, so the next call
// always reaches GL.
constexpr int64_t kUnknown = -1;

int64_t s_uCurrentShaderProgram = kUnknown;
int64_t s_eBlendingSource = kUnknown;
int64_t s_eBlendingDest = kUnknown;
int64_t s_uCurrentBoundTexture[kCCMaxActiveTexture] = {
    kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
    kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown};
// The bound vertex array object; unknown after an invalidation, when the
// driver may still have any bound (the next bind, of 0 too, reaches it).
int64_t s_uVAO = 0;
bool s_bVertexAttribPosition = false;
bool s_bVertexAttribColor = false;
bool s_bVertexAttribTexCoords = false;

void SetBlending(GLenum sfactor, GLenum dfactor) {
  ccGLFunctionTable& gl = ccGLFunctions();
  if (sfactor == GL_ONE && dfactor == GL_ZERO) {
    gl.disable(GL_BLEND);
  } else {
    gl.enable(GL_BLEND);
    gl.blendFunc(sfactor, dfactor);
  }
}

// Brings one attribute array in line with its flag.
void setAttribArray(bool* cached, bool wanted, GLuint index) {
  if (*cached == wanted) {
    return;
  }
  if (wanted) {
    ccGLFunctions().enableVertexAttribArray(index);
  } else {
    ccGLFunctions().disableVertexAttribArray(index);
  }
  *cached = wanted;
}

}  // namespace

namespace {
unsigned int s_uContextGeneration = 0;
}  // namespace

unsigned int ccGLContextGeneration() { return s_uContextGeneration; }

void ccGLContextWillEnd() {
  ccQuadBatchFlush();
  CCShaderCache::purgeSharedShaderCache();
  ccGLInvalidateStateCache();
  ++s_uContextGeneration;
}

void ccGLInvalidateStateCache() {
  // Quads still waiting were meant for the state being forgotten.
  ccQuadBatchFlush();
  kmGLFreeAll();
  s_uCurrentShaderProgram = kUnknown;
  s_eBlendingSource = kUnknown;
  s_eBlendingDest = kUnknown;
  for (int64_t& bound : s_uCurrentBoundTexture) {
    bound = kUnknown;
  }
  s_uVAO = kUnknown;
  s_bVertexAttribPosition = false;
  s_bVertexAttribColor = false;
  s_bVertexAttribTexCoords = false;
}

void ccGLUseProgram(GLuint program) {
  ccQuadBatchFlush();
  if (static_cast<int64_t>(program) != s_uCurrentShaderProgram) {
    s_uCurrentShaderProgram = program;
    ccGLFunctions().useProgram(program);
  }
}

void ccGLDeleteProgram(GLuint program) {
  ccQuadBatchFlush();
  if (static_cast<int64_t>(program) == s_uCurrentShaderProgram) {
    s_uCurrentShaderProgram = kUnknown;
  }
  ccGLFunctions().deleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
  ccQuadBatchFlush();
  if (static_cast<int64_t>(sfactor) != s_eBlendingSource ||
      static_cast<int64_t>(dfactor) != s_eBlendingDest) {
    s_eBlendingSource = sfactor;
    s_eBlendingDest = dfactor;
    SetBlending(sfactor, dfactor);
  }
}

void ccSetProjectionMatrixDirty() {}

void ccGLEnableVertexAttribs(unsigned int flags) {
  ccQuadBatchFlush();
  ccGLBindVAO(0);
  setAttribArray(&s_bVertexAttribPosition, (flags & kCCVertexAttribFlag_Position) != 0,
                 kCCVertexAttrib_Position);
  setAttribArray(&s_bVertexAttribColor, (flags & kCCVertexAttribFlag_Color) != 0,
                 kCCVertexAttrib_Color);
  setAttribArray(&s_bVertexAttribTexCoords, (flags & kCCVertexAttribFlag_TexCoords) != 0,
                 kCCVertexAttrib_TexCoords);
}

void ccGLBindTexture2D(GLuint textureId) { ccGLBindTexture2DN(0, textureId); }

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
  ccQuadBatchFlush();
  ccGLFunctionTable& gl = ccGLFunctions();
  if (textureUnit >= kCCMaxActiveTexture) {
    gl.activeTexture(GL_TEXTURE0 + textureUnit);
    gl.bindTexture(GL_TEXTURE_2D, textureId);
    return;
  }
  if (s_uCurrentBoundTexture[textureUnit] != static_cast<int64_t>(textureId)) {
    s_uCurrentBoundTexture[textureUnit] = textureId;
    gl.activeTexture(GL_TEXTURE0 + textureUnit);
    gl.bindTexture(GL_TEXTURE_2D, textureId);
  }
}

void ccGLDeleteTexture(GLuint textureId) {
  ccQuadBatchFlush();
  // GL unbinds a deleted texture from every unit it was bound to, so no unit
  // may keep it cached: a new texture that gets the same name must still be
  // bound.
  for (int64_t& bound : s_uCurrentBoundTexture) {
    if (bound == static_cast<int64_t>(textureId)) {
      bound = kUnknown;
    }
  }
  ccGLFunctions().deleteTextures(1, &textureId);
}

void ccGLBindVAO(GLuint vaoId) {
  ccQuadBatchFlush();
  if (s_uVAO != static_cast<int64_t>(vaoId)) {
    s_uVAO = vaoId;
    ccGLFunctions().bindVertexArrayOES(vaoId);
  }
}

void ccGLEnable(ccGLServerState flags) {
  CC_UNUSED_PARAM(flags);
  ccQuadBatchFlush();
}

void ccGLVertexAttribPointersV3F_C4B_T2F(const void* base) {
  ccQuadBatchFlush();
  const GLsizei stride = sizeof(ccV3F_C4B_T2F);
  // As integers, so that a null base (a buffer offset) is never offset as a
  // pointer.
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  auto at = [start](size_t offset) { return reinterpret_cast<const GLvoid*>(start + offset); };
  glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(ccV3F_C4B_T2F, vertices)));
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        at(offsetof(ccV3F_C4B_T2F, colors)));
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(ccV3F_C4B_T2F, texCoords)));
}

NS_CC_END
