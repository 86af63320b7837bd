/*
 * Counts GL calls by swapping wrapper functions into the engine's GL function table while a
 * counter lives. Each wrapper records its name and numeric arguments on the active counter, then
 * calls the entry that was in the table before, so drawing still happens. The constructor saves
 * the table and the destructor writes it back whole, which is why only one counter may exist at a
 * time.
 */
#include "testkit/GLCallCounter.h"

#include <cstdlib>
#include <utility>

namespace testkit {

namespace {

// The counter that wrappers record into; null outside a counter's lifetime, so a wrapper called
// then records nothing.
GLCallCounter* s_active = nullptr;
// Copy of the table taken before the wrappers went in. Forwarding through this copy, not the live
// table, keeps a wrapper from calling itself.
engine2d::ccGLFunctionTable s_forward;  // where the wrappers forward to

void note(const char* name, std::vector<double> args) {
  if (s_active) s_active->record(name, std::move(args));
}

void GL_APIENTRY useProgram(GLuint p) {
  note("glUseProgram", {double(p)});
  s_forward.useProgram(p);
}
void GL_APIENTRY deleteProgram(GLuint p) {
  note("glDeleteProgram", {double(p)});
  s_forward.deleteProgram(p);
}
void GL_APIENTRY enable(GLenum cap) {
  note("glEnable", {double(cap)});
  s_forward.enable(cap);
}
void GL_APIENTRY disable(GLenum cap) {
  note("glDisable", {double(cap)});
  s_forward.disable(cap);
}
void GL_APIENTRY blendFunc(GLenum s, GLenum d) {
  note("glBlendFunc", {double(s), double(d)});
  s_forward.blendFunc(s, d);
}
void GL_APIENTRY activeTexture(GLenum unit) {
  note("glActiveTexture", {double(unit)});
  s_forward.activeTexture(unit);
}
void GL_APIENTRY bindTexture(GLenum target, GLuint t) {
  note("glBindTexture", {double(target), double(t)});
  s_forward.bindTexture(target, t);
}
void GL_APIENTRY deleteTextures(GLsizei n, const GLuint* t) {
  // Records the count and only the first texture name; 0 stands in for the name when n is 0, so an
  // empty array is never read.
  note("glDeleteTextures", {double(n), n > 0 ? double(t[0]) : 0.0});
  s_forward.deleteTextures(n, t);
}
void GL_APIENTRY bindVertexArrayOES(GLuint vao) {
  note("glBindVertexArrayOES", {double(vao)});
  s_forward.bindVertexArrayOES(vao);
}
void GL_APIENTRY enableVertexAttribArray(GLuint i) {
  note("glEnableVertexAttribArray", {double(i)});
  s_forward.enableVertexAttribArray(i);
}
void GL_APIENTRY disableVertexAttribArray(GLuint i) {
  note("glDisableVertexAttribArray", {double(i)});
  s_forward.disableVertexAttribArray(i);
}
void GL_APIENTRY uniform1i(GLint l, GLint v) {
  note("glUniform1i", {double(l), double(v)});
  s_forward.uniform1i(l, v);
}
void GL_APIENTRY uniform1f(GLint l, GLfloat v) {
  note("glUniform1f", {double(l), double(v)});
  s_forward.uniform1f(l, v);
}
void GL_APIENTRY uniform4f(GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
  note("glUniform4f", {double(l), double(a), double(b), double(c), double(d)});
  s_forward.uniform4f(l, a, b, c, d);
}
void GL_APIENTRY uniform4fv(GLint l, GLsizei n, const GLfloat* v) {
  std::vector<double> args = {double(l), double(n)};
  // Records the first vec4 only, and only when at least one is passed.
  if (n > 0) args.insert(args.end(), {double(v[0]), double(v[1]), double(v[2]), double(v[3])});
  note("glUniform4fv", std::move(args));
  s_forward.uniform4fv(l, n, v);
}
void GL_APIENTRY uniformMatrix4fv(GLint l, GLsizei n, GLboolean t, const GLfloat* v) {
  note("glUniformMatrix4fv", {double(l), double(n)});
  s_forward.uniformMatrix4fv(l, n, t, v);
}

}  // namespace

GLCallCounter::GLCallCounter() {
  if (s_active != nullptr) {
    // Nested counters would forward to each other's wrappers.
    std::abort();
  }
  engine2d::ccGLFunctionTable& table = engine2d::ccGLFunctions();
  // Both copies must be taken before any entry is overwritten, or s_forward would hold the
  // wrappers and each call would loop back into itself.
  saved_ = table;
  s_forward = table;
  s_active = this;
  table.useProgram = useProgram;
  table.deleteProgram = deleteProgram;
  table.enable = enable;
  table.disable = disable;
  table.blendFunc = blendFunc;
  table.activeTexture = activeTexture;
  table.bindTexture = bindTexture;
  table.deleteTextures = deleteTextures;
  table.bindVertexArrayOES = bindVertexArrayOES;
  table.enableVertexAttribArray = enableVertexAttribArray;
  table.disableVertexAttribArray = disableVertexAttribArray;
  table.uniform1i = uniform1i;
  table.uniform1f = uniform1f;
  table.uniform4f = uniform4f;
  table.uniform4fv = uniform4fv;
  table.uniformMatrix4fv = uniformMatrix4fv;
}

// Restores every entry, including any a test changed while counting, then stops recording.
GLCallCounter::~GLCallCounter() {
  engine2d::ccGLFunctions() = saved_;
  s_active = nullptr;
}

void GLCallCounter::record(const char* name, std::vector<double> args) {
  calls_.push_back(GLCall{name, std::move(args)});
}

int GLCallCounter::count(const std::string& name) const {
  int n = 0;
  for (const GLCall& call : calls_) {
    if (call.name == name) ++n;
  }
  return n;
}

// Compares arguments as doubles with exact equality. A call with fewer arguments than
// `leadingArgs` never matches, and an empty `leadingArgs` counts every call of that name.
int GLCallCounter::count(const std::string& name, const std::vector<double>& leadingArgs) const {
  int n = 0;
  for (const GLCall& call : calls_) {
    if (call.name != name || call.args.size() < leadingArgs.size()) continue;
    bool same = true;
    for (size_t i = 0; i < leadingArgs.size(); ++i) {
      if (call.args[i] != leadingArgs[i]) {
        same = false;
        break;
      }
    }
    if (same) ++n;
  }
  return n;
}

}  // namespace testkit
