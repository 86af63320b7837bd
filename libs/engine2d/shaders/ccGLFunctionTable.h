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
  /// The vertex-array-object extension's bind; does nothing without the
  /// extension (see ccGLResolveExtensions).
  void(GL_APIENTRY* bindVertexArrayOES)(GLuint array);
  void(GL_APIENTRY* enableVertexAttribArray)(GLuint index);
  void(GL_APIENTRY* disableVertexAttribArray)(GLuint index);
  void(GL_APIENTRY* uniform1i)(GLint location, GLint v0);
  void(GL_APIENTRY* uniform1f)(GLint location, GLfloat v0);
  void(GL_APIENTRY* uniform4f)(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
  void(GL_APIENTRY* uniform4fv)(GLint location, GLsizei count, const GLfloat* value);
  void(GL_APIENTRY* uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose,
                                      const GLfloat* value);
  /// GL_OES_vertex_array_object (or the same functions of ES 3 core); null
  /// without it, once resolved.
  void(GL_APIENTRY* genVertexArraysOES)(GLsizei n, GLuint* arrays);
  void(GL_APIENTRY* deleteVertexArraysOES)(GLsizei n, const GLuint* arrays);
  /// GL_OES_mapbuffer; null without it, once resolved.
  void*(GL_APIENTRY* mapBufferOES)(GLenum target, GLenum access);
  GLboolean(GL_APIENTRY* unmapBufferOES)(GLenum target);
};

/// Resolves the extension entry points above, once: support is decided from
/// the GL extension string that CCConfiguration reads (gathered here when it
/// was not yet), never from a non-null eglGetProcAddress (EGL may hand out
/// stubs for functions the driver lacks). Needs a current GL context; later
/// calls do nothing.
void ccGLResolveExtensions();
/// Resolves again from the given extension and version strings (a test
/// stands in a driver without an extension this way). Entries that a tool
/// replaced stay as they are.
void ccGLResolveExtensionsFrom(const char* extensions, const char* version);
/// Whether the entries were resolved and the extension is there.
bool ccGLSupportsVertexArrayObjects();
bool ccGLSupportsMapBuffer();

/// The table in use (mutable).
ccGLFunctionTable& ccGLFunctions();

/// The table of the driver's own functions.
const ccGLFunctionTable& ccGLDriverFunctions();

NS_CC_END
