#include "shaders/ccGLFunctionTable.h"

#include <EGL/egl.h>

#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

typedef void(GL_APIENTRY* BindVertexArrayFn)(GLuint);

// The extension entry point is not exported by the GL library; the driver
// hands it out by name. Resolved once, on the first bind.
void GL_APIENTRY bindVertexArrayOESFirstUse(GLuint array) {
  static BindVertexArrayFn s_resolved = [] {
    BindVertexArrayFn fn =
        reinterpret_cast<BindVertexArrayFn>(eglGetProcAddress("glBindVertexArrayOES"));
    if (fn == nullptr) {
      // ES 3 drivers carry the same function in core.
      fn = reinterpret_cast<BindVertexArrayFn>(eglGetProcAddress("glBindVertexArray"));
    }
    if (fn == nullptr) {
      CCLog("engine2d: glBindVertexArrayOES is not available");
    }
    return fn;
  }();
  if (s_resolved != nullptr) {
    s_resolved(array);
  }
}

const ccGLFunctionTable kDriverTable = {
    glUseProgram,
    glDeleteProgram,
    glEnable,
    glDisable,
    glBlendFunc,
    glActiveTexture,
    glBindTexture,
    glDeleteTextures,
    bindVertexArrayOESFirstUse,
    glEnableVertexAttribArray,
    glDisableVertexAttribArray,
    glUniform1i,
    glUniform1f,
    glUniform4f,
    glUniform4fv,
    glUniformMatrix4fv,
};

ccGLFunctionTable s_table = kDriverTable;

}  // namespace

ccGLFunctionTable& ccGLFunctions() { return s_table; }

const ccGLFunctionTable& ccGLDriverFunctions() { return kDriverTable; }

NS_CC_END
