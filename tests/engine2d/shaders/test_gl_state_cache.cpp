// The GL state cache on a real GL context: which calls reach the driver (the
// call counter wraps the engine's GL table; the calls still happen) and that
// the driver's state matches what the cache believes.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <gtest/gtest.h>

#include "kazmath/GL/matrix.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLCallCounter.h"
#include "testkit/GLFixtures.h"

using namespace engine2d;

namespace {

// Records each texture and vertex array a case creates and deletes them afterwards. It then resets
// the active unit and the state cache so the next case starts from known state.
class StateCacheTest : public testkit::GLViewFixture {
 protected:
  void TearDown() override {
    if (!vertexArrays_.empty()) {
      // The OES entry point is fetched at run time through EGL. This only runs when a vertex array
      // was made, so the function exists here.
      auto deleteVertexArrays = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(
          eglGetProcAddress("glDeleteVertexArraysOES"));
      deleteVertexArrays(static_cast<GLsizei>(vertexArrays_.size()), vertexArrays_.data());
    }
    for (GLuint t : textures_) glDeleteTextures(1, &t);
    // Cases leave other units active and deleted names cached, so unit 0 is restored and the cache
    // forgets everything.
    glActiveTexture(GL_TEXTURE0);
    ccGLInvalidateStateCache();
  }
  // A vertex array object of the extension (0 without it), deleted after
  // the case.
  GLuint newVertexArray() {
    auto genVertexArrays =
        reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
    // Without the extension this returns 0, and the vertex-array cases then fail on their nonzero
    // assertion.
    if (genVertexArrays == nullptr) return 0;
    GLuint vao = 0;
    genVertexArrays(1, &vao);
    vertexArrays_.push_back(vao);
    return vao;
  }
  GLuint newTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    textures_.push_back(t);
    return t;
  }
  // Saves and restores the active unit, so the query leaves GL where the cache believes it is.
  static GLint boundTextureOn(GLuint unit) {
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + unit);
    // The -1 start makes a failed query visible.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(static_cast<GLenum>(active));
    return bound;
  }

 private:
  std::vector<GLuint> textures_;
  std::vector<GLuint> vertexArrays_;
};

}  // namespace

TEST_F(StateCacheTest, ProgramSwitchesReachGLOnlyWhenTheProgramChanges) {
  CCShaderCache* cache = CCShaderCache::sharedShaderCache();
  const GLuint a = cache->programForKey(kCCShader_PositionTexture)->getProgram();
  const GLuint b = cache->programForKey(kCCShader_PositionColor)->getProgram();
  // Makes the cache forget the current program, so the first use must go out.
  ccGLInvalidateStateCache();

  testkit::GLCallCounter gl;
  ccGLUseProgram(a);
  ccGLUseProgram(a);
  EXPECT_EQ(1, gl.count("glUseProgram"));
  ccGLUseProgram(b);
  // Switching to b and back to a makes two real switches, bringing the total to 3.
  ccGLUseProgram(a);
  EXPECT_EQ(3, gl.count("glUseProgram"));
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLint>(a), current);

  // After an invalidation the same program is sent again.
  ccGLInvalidateStateCache();
  ccGLUseProgram(a);
  EXPECT_EQ(4, gl.count("glUseProgram"));
}

TEST_F(StateCacheTest, DeletingTheCurrentProgramForgetsIt) {
  const char* vert = "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n";
  const char* frag = "void main() { gl_FragColor = vec4(1.0); }\n";
  CCGLProgram* p = new CCGLProgram();
  ASSERT_TRUE(p->initWithVertexShaderByteArray(vert, frag));
  p->addAttribute("a_position", 0);
  ASSERT_TRUE(p->link());
  const GLuint name = p->getProgram();
  // Makes p current in the cache.
  p->use();

  testkit::GLCallCounter gl;
  p->release();  // deletes through the state cache
  EXPECT_EQ(1, gl.count("glDeleteProgram", {double(name)}));
  // GL may hand the same name to the next program; it must be made current.
  ccGLUseProgram(name);
  // The cache forgot the name on delete, so this use reaches GL.
  EXPECT_EQ(1, gl.count("glUseProgram"));
  // Leaves no program current for later cases.
  ccGLUseProgram(0);
}

TEST_F(StateCacheTest, OneZeroDisablesBlendingAndOtherPairsEnableIt) {
  struct Step {
    GLenum s, d;
    int enables, disables, blendFuncs;  // calls this step makes
    bool blendOn;                       // GL_BLEND afterwards
  };
  // Steps run in order, each from the state the previous step left. A changed pair sends both
  // glEnable and glBlendFunc, even when blending was already on from the step before. ONE/ZERO
  // only disables.
  const Step steps[] = {
      {GL_ONE, GL_ZERO, 0, 1, 0, false},
      {GL_ONE, GL_ZERO, 0, 0, 0, false},  // repeated: nothing
      {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1, 0, 1, true},
      {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0, 0, 0, true},
      {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, 0, 1, true},
      {GL_ONE, GL_ZERO, 0, 1, 0, false},
  };
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(i);
    testkit::GLCallCounter gl;
    ccGLBlendFunc(s.s, s.d);
    // Counts only calls whose arguments match, so other glEnable targets do not count.
    EXPECT_EQ(s.enables, gl.count("glEnable", {double(GL_BLEND)}));
    EXPECT_EQ(s.disables, gl.count("glDisable", {double(GL_BLEND)}));
    EXPECT_EQ(s.blendFuncs, gl.count("glBlendFunc", {double(s.s), double(s.d)}));
    EXPECT_EQ(s.blendOn, glIsEnabled(GL_BLEND) == GL_TRUE);
    // The factors are checked only with blending on, because ONE/ZERO never sends glBlendFunc.
    if (s.blendOn) {
      GLint src = 0, dst = 0;
      glGetIntegerv(GL_BLEND_SRC_RGB, &src);
      glGetIntegerv(GL_BLEND_DST_RGB, &dst);
      EXPECT_EQ(static_cast<GLint>(s.s), src);
      EXPECT_EQ(static_cast<GLint>(s.d), dst);
    }
  }
}

TEST_F(StateCacheTest, EachTextureUnitHasItsOwnEntry) {
  const GLuint t = newTexture();
  testkit::GLCallCounter gl;
  ccGLBindTexture2DN(1, t);
  // Each unit has its own entry, so both binds go out, each after its own glActiveTexture.
  ccGLBindTexture2DN(0, t);
  EXPECT_EQ(2, gl.count("glBindTexture", {double(GL_TEXTURE_2D), double(t)}));
  EXPECT_EQ(1, gl.count("glActiveTexture", {double(GL_TEXTURE1)}));
  EXPECT_EQ(1, gl.count("glActiveTexture", {double(GL_TEXTURE0)}));
  ccGLBindTexture2DN(1, t);
  // Both units already hold t. The bind without a unit targets unit 0, so it is cached as well.
  ccGLBindTexture2D(t);
  EXPECT_EQ(2, gl.count("glBindTexture")) << "repeated binds reached GL";
  EXPECT_EQ(static_cast<GLint>(t), boundTextureOn(0));
  EXPECT_EQ(static_cast<GLint>(t), boundTextureOn(1));

  // The unit is left active after a bind.
  ccGLBindTexture2DN(3, t);
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(GL_TEXTURE3, active);

  // Units past the cache's 16 are bound every time, never cached.
  gl.reset();
  ccGLBindTexture2DN(16, t);
  ccGLBindTexture2DN(16, t);
  EXPECT_EQ(2, gl.count("glBindTexture"));
}

TEST_F(StateCacheTest, DeletingATextureMakesTheNextBindOfItsNameReachGL) {
  // Runs on two units, so the delete is shown to clear the entry on whichever unit holds the name.
  for (GLuint unit : {0u, 1u}) {
    SCOPED_TRACE(unit);
    const GLuint t = newTexture();
    ccGLBindTexture2DN(unit, t);
    testkit::GLCallCounter gl;
    // Deleting through the cache clears the cached entry for t.
    ccGLDeleteTexture(t);
    EXPECT_EQ(1, gl.count("glDeleteTextures", {1, double(t)}));
    EXPECT_EQ(0, boundTextureOn(unit)) << "GL unbinds a deleted texture";
    // A texture re-created under the same name must really be bound.
    ccGLBindTexture2DN(unit, t);
    EXPECT_EQ(1, gl.count("glBindTexture", {double(GL_TEXTURE_2D), double(t)}));
    EXPECT_EQ(static_cast<GLint>(t), boundTextureOn(unit));
  }
  // Deleting a texture that is not cached anywhere leaves the entries alone.
  const GLuint kept = newTexture();
  const GLuint other = newTexture();
  ccGLBindTexture2D(kept);
  testkit::GLCallCounter gl;
  ccGLDeleteTexture(other);
  ccGLBindTexture2D(kept);
  EXPECT_EQ(0, gl.count("glBindTexture"));
}

TEST_F(StateCacheTest, AttributeArraysToggleOnlyWhenTheirFlagChanges) {
  testkit::GLCallCounter gl;
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
  EXPECT_EQ(3, gl.count("glEnableVertexAttribArray"));
  gl.reset();
  // Only flags that change are toggled: arrays 1 and 2 are turned off, and array 0 stays as it is.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  EXPECT_EQ(0, gl.count("glEnableVertexAttribArray"));
  EXPECT_EQ(1, gl.count("glDisableVertexAttribArray", {1}));
  EXPECT_EQ(1, gl.count("glDisableVertexAttribArray", {2}));
  EXPECT_EQ(0, gl.count("glDisableVertexAttribArray", {0}));
  const GLuint expectEnabled[3] = {GL_TRUE, GL_FALSE, GL_FALSE};
  for (GLuint i = 0; i < 3; ++i) {
    GLint enabled = -1;
    // Checked against the driver, not the cache.
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(static_cast<GLint>(expectEnabled[i]), enabled) << "array " << i;
  }
  gl.reset();
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  // The same flags again produce no GL call at all.
  EXPECT_TRUE(gl.calls().empty());
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords);
  EXPECT_EQ(1, gl.count("glDisableVertexAttribArray", {0}));
  EXPECT_EQ(2, gl.count("glEnableVertexAttribArray"));
  // Turns all arrays off for later cases.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_None);
}

TEST_F(StateCacheTest, ClientArraysLeaveAnyBoundVertexArrayObject) {
  const GLuint vao = newVertexArray();
  // Fails here when the vertex array extension is missing.
  ASSERT_NE(0u, vao);

  testkit::GLCallCounter gl;
  ccGLBindVAO(vao);
  ccGLBindVAO(vao);
  EXPECT_EQ(1, gl.count("glBindVertexArrayOES", {double(vao)}));
  GLint bound = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
  EXPECT_EQ(static_cast<GLint>(vao), bound);

  // Enabling attribute arrays unbinds the bound vertex array object with one bind to 0.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  EXPECT_EQ(1, gl.count("glBindVertexArrayOES", {0}));
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
  EXPECT_EQ(0, bound);
  // With none bound there is nothing to leave, so the count stays at the two earlier binds.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  EXPECT_EQ(2, gl.count("glBindVertexArrayOES")) << "no VAO bound: nothing to leave";
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_None);
}

TEST_F(StateCacheTest, AfterInvalidationAnUnbindOfTheVertexArrayObjectReachesGL) {
  // Invalidated with an object still bound (a test's scene drew last), the
  // cache must not believe none is bound: buffer bindings made "outside any
  // object" would land in that object and break its later draws.
  const GLuint vao = newVertexArray();
  ASSERT_NE(0u, vao);
  ccGLBindVAO(vao);
  // Resets the cache while vao is still bound in the driver.
  ccGLInvalidateStateCache();
  // This unbind must reach GL.
  ccGLBindVAO(0);
  GLint bound = -1;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
  EXPECT_EQ(0, bound);
}

TEST_F(StateCacheTest, InvalidationResetsEveryEntryAndTheMatrixStacks) {
  const GLuint t = newTexture();
  const GLuint program =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture)->getProgram();
  ccGLUseProgram(program);
  ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ccGLBindTexture2D(t);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  // Puts a translation on the modelview top, to show that invalidation drops it.
  kmGLTranslatef(5, 6, 7);

  testkit::GLCallCounter gl;
  ccGLInvalidateStateCache();
  EXPECT_TRUE(gl.calls().empty()) << "invalidation makes no GL call";
  kmMat4 top;
  kmGLGetMatrix(KM_GL_MODELVIEW, &top);
  EXPECT_EQ(0.0f, top.mat[12]) << "the matrix stacks start again from identity";

  // Every entry was forgotten, so each of these repeated calls reaches GL once.
  ccGLUseProgram(program);
  ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ccGLBindTexture2D(t);
  // The attribute flags are believed off: the position array is enabled
  // again.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  EXPECT_EQ(1, gl.count("glUseProgram"));
  EXPECT_EQ(1, gl.count("glBlendFunc"));
  EXPECT_EQ(1, gl.count("glBindTexture"));
  EXPECT_EQ(1, gl.count("glEnableVertexAttribArray", {0}));
  // Turns all arrays off for later cases.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_None);
}
