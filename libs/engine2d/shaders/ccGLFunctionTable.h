#pragma once
// The GL entry points through which the state cache and the shader programs'
// uniform cache reach the driver. Each entry starts as the driver's own
// function; a tool (a test's call counter, a profiler) may replace entries
// with wrappers that forward to the saved originals, and put the saved table
// back afterwards. GL thread only.

#include <GLES2/gl2.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

struct ccGLFunctionTable {
  void(GL_APIENTRY* useProgram)(GLuint program);
  void(GL_APIENTRY* deleteProgram)(GLuint program);
  void(GL_APIENTRY* enable)(GLenum cap);
  void(GL_APIENTRY* disable)(GLenum cap);
  void(GL_APIENTRY* blendFunc)(GLenum sfactor, GLenum dfactor);
  void(GL_APIENTRY* activeTexture)(GLenum texture);
  void(GL_APIENTRY* bindTexture)(GLenum target, GLuint texture);
  void(GL_APIENTRY* deleteTextures)(GLsizei n, const GLuint* textures);
  /// The vertex-array-object extension's bind; looked up from the driver on
  /// first use.
  void(GL_APIENTRY* bindVertexArrayOES)(GLuint array);
  void(GL_APIENTRY* enableVertexAttribArray)(GLuint index);
  void(GL_APIENTRY* disableVertexAttribArray)(GLuint index);
  void(GL_APIENTRY* uniform1i)(GLint location, GLint v0);
  void(GL_APIENTRY* uniform1f)(GLint location, GLfloat v0);
  void(GL_APIENTRY* uniform4f)(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
  void(GL_APIENTRY* uniform4fv)(GLint location, GLsizei count, const GLfloat* value);
  void(GL_APIENTRY* uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose,
                                      const GLfloat* value);
};

/// The table in use (mutable).
ccGLFunctionTable& ccGLFunctions();

/// The table of the driver's own functions.
const ccGLFunctionTable& ccGLDriverFunctions();

NS_CC_END
