#pragma once
// Counts the GL calls that the state cache and the shader programs' uniform
// cache make. The calls still reach the real driver (Mesa); the counter only
// wraps the engine's table of GL entry points for its lifetime.
//
//   testkit::GLCallCounter gl;                    // counting starts
//   engine2d::ccGLUseProgram(p);
//   engine2d::ccGLUseProgram(p);
//   EXPECT_EQ(1, gl.count("glUseProgram"));
//   EXPECT_EQ(1, gl.count("glBindTexture", {GL_TEXTURE_2D, 5}));  // leading args
//
// Names are the GL function names: glUseProgram, glDeleteProgram, glEnable,
// glDisable, glBlendFunc, glActiveTexture, glBindTexture, glDeleteTextures
// (args: count, first name), glBindVertexArrayOES, glEnableVertexAttribArray,
// glDisableVertexAttribArray, glUniform1i, glUniform1f, glUniform4f,
// glUniform4fv (args: location, count, first four values),
// glUniformMatrix4fv (args: location, count). One counter at a time; GL
// thread only.

#include <string>
#include <vector>

#include "shaders/ccGLFunctionTable.h"

namespace testkit {

struct GLCall {
  std::string name;
  std::vector<double> args;
};

class GLCallCounter {
 public:
  GLCallCounter();
  /// Puts the table back as it was.
  ~GLCallCounter();
  GLCallCounter(const GLCallCounter&) = delete;
  GLCallCounter& operator=(const GLCallCounter&) = delete;

  /// Calls of `name` so far.
  int count(const std::string& name) const;
  /// Calls of `name` whose first arguments equal `leadingArgs`.
  int count(const std::string& name, const std::vector<double>& leadingArgs) const;
  /// Every recorded call, in order.
  const std::vector<GLCall>& calls() const { return calls_; }
  /// Forgets the calls recorded so far.
  void reset() { calls_.clear(); }

  /// Appends a call (used by the wrappers).
  void record(const char* name, std::vector<double> args);

 private:
  engine2d::ccGLFunctionTable saved_;
  std::vector<GLCall> calls_;
};

}  // namespace testkit
