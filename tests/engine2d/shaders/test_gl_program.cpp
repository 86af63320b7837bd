// Shader programs and the shader cache on a real GL context (Mesa): the
// built-in programs, failing shaders, the per-program uniform cache and the
// built-in uniforms set before each draw.

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "CCDirector.h"
#include "kazmath/GL/matrix.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"
#include "testkit/FramePump.h"
#include "testkit/GLCallCounter.h"
#include "testkit/GLFixtures.h"
#include "testkit/LogSink.h"

using namespace engine2d;

namespace {

class ShaderTest : public testkit::GLViewFixture {};

// A program from two sources with the standard attributes; null when it does
// not build. Owned by the caller.
CCGLProgram* buildProgram(const char* vert, const char* frag) {
  CCGLProgram* p = new CCGLProgram();
  // A failed compile returns null before any attribute is bound; the release drops the caller's
  // only reference.
  if (!p->initWithVertexShaderByteArray(vert, frag)) {
    p->release();
    return nullptr;
  }
  // Must come before link, because the link is what fixes attribute indices; the built-in cases
  // below expect a_position at index 0.
  p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
  if (!p->link()) {
    p->release();
    return nullptr;
  }
  // Fills the built-in uniform locations that the setters and setUniformsForBuiltins depend on. It
  // also makes the program current and points the sampler at unit 0.
  p->updateUniforms();
  return p;
}

// Reads only CC_MVPMatrix, so MVP is the only built-in uniform this program keeps. It has no time
// uniforms and no Random01.
const char* kPlainVert =
    "attribute vec4 a_position;\n"
    "void main() { gl_Position = CC_MVPMatrix * a_position; }\n";
const char* kPlainFrag = "void main() { gl_FragColor = vec4(1.0); }\n";

// Uses every built-in uniform (none is optimised away).
const char* kAllBuiltinsVert =
    "attribute vec4 a_position;\n"
    "varying vec4 v_value;\n"
    "void main() {\n"
    "  gl_Position = CC_PMatrix * CC_MVMatrix * a_position + CC_MVPMatrix * a_position;\n"
    "  v_value = CC_Time + CC_SinTime + CC_CosTime + CC_Random01;\n"
    "}\n";
// Reading the sampler keeps CC_Texture0 active. Adding v_value into the colour keeps every
// vertex-side built-in live.
const char* kAllBuiltinsFrag =
    "varying vec4 v_value;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main() { gl_FragColor = v_value + texture2D(CC_Texture0, "
    "vec2(0.5)); }\n";

// Reads count floats back from the driver. The -99 fill makes a read that writes nothing show up
// as a wrong value rather than as zero. count must match the uniform's size, because
// glGetUniformfv writes the whole uniform into the buffer.
std::vector<float> uniformValues(GLuint program, GLint location, int count) {
  std::vector<float> v(static_cast<size_t>(count), -99.0f);
  glGetUniformfv(program, location, v.data());
  return v;
}

}  // namespace

// --- built-in programs --------------------------------------------------------

struct BuiltinCase {
  // Key the shader cache is asked for.
  const char* key;
  std::vector<std::pair<const char*, GLint>> attributes;  // active attributes and indices
  bool sampler;                                           // uses CC_Texture0
};

TEST_F(ShaderTest, EveryBuiltinProgramLinksWithItsAttributesAndUniforms) {
  // Expected active attributes for each built-in key. Position is bound to 0, colour to 1 and
  // texcoord to 2, so each program's bindings are checked by name.
  const std::vector<BuiltinCase> cases = {
      {"ShaderPositionTextureColor", {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}, true},
      {"ShaderPositionTextureColorAlphaTest",
       {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}},
       true},
      {"ShaderPositionColor", {{"a_position", 0}, {"a_color", 1}}, false},
      {"ShaderPositionTexture", {{"a_position", 0}, {"a_texCoord", 2}}, true},
      {"ShaderPositionTexture_uColor", {{"a_position", 0}, {"a_texCoord", 2}}, true},
      {"ShaderPositionTextureA8Color",
       {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}},
       true},
      {"ShaderPosition_uColor", {{"a_position", 0}}, false},
      {"ShaderPositionLengthTextureColor",
       {{"a_position", 0}, {"a_texcoord", 2}, {"a_color", 1}},
       false},
  };
  // Indexed by the built-in uniform enum, so this order must follow the kCCUniform_* values
  // exactly.
  const char* names[kCCUniform_MAX] = {"CC_PMatrix", "CC_MVMatrix", "CC_MVPMatrix", "CC_Time",
                                       "CC_SinTime", "CC_CosTime",  "CC_Random01",  "CC_Texture0"};

  // The sink lives through the whole loop, so any log line from fetching or building a program
  // fails the check after the loop.
  testkit::LogSink log;
  CCShaderCache* cache = CCShaderCache::sharedShaderCache();
  for (const BuiltinCase& c : cases) {
    SCOPED_TRACE(c.key);
    CCGLProgram* p = cache->programForKey(c.key);
    ASSERT_NE(nullptr, p);
    ASSERT_NE(0u, p->getProgram());
    GLint linked = 0;
    glGetProgramiv(p->getProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);

    GLint active = 0;
    glGetProgramiv(p->getProgram(), GL_ACTIVE_ATTRIBUTES, &active);
    // Counting active attributes also catches an attribute the case list does not name.
    EXPECT_EQ(static_cast<GLint>(c.attributes.size()), active);
    for (const auto& a : c.attributes) {
      EXPECT_EQ(a.second, glGetAttribLocation(p->getProgram(), a.first)) << a.first;
    }

    // Each cached location must equal the driver's own, including -1 for a uniform the program
    // does not use.
    for (unsigned int u = 0; u < kCCUniform_MAX; ++u) {
      EXPECT_EQ(glGetUniformLocation(p->getProgram(), names[u]), p->getBuiltinUniformLocation(u))
          << names[u];
    }
    EXPECT_NE(-1, p->getBuiltinUniformLocation(kCCUniformMVPMatrix));
    // Only the textured programs keep the sampler uniform.
    EXPECT_EQ(c.sampler, p->getBuiltinUniformLocation(kCCUniformSampler) != -1);
    // None of the built-in programs reads the time uniforms.
    EXPECT_FALSE(p->usesTime());
  }
  EXPECT_EQ(0u, log.lines().size()) << "building the built-in programs logged something";
  EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(ShaderTest, BuiltinSourcesDrawWhatTheyPromise) {
  // The length-texture program: premultiplied colour inside the unit circle
  // of the texture coordinates, nothing outside it. Drawn at two points.
  CCGLProgram* p =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTextureColor);
  ASSERT_NE(nullptr, p);
  // Identity projection and modelview make the positions act directly as clip coordinates.
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLLoadIdentity();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLLoadIdentity();
  // In a 480x320 viewport, clip x from -1 to 0 covers pixel columns 0 to 240, and 0 to 1 covers
  // 240 to 480.
  glViewport(0, 0, 480, 320);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL_ONE, GL_ZERO leaves blending off, so the framebuffer holds exactly the fragment colour.
  ccGLBlendFunc(GL_ONE, GL_ZERO);
  p->use();
  // Sends the identity matrices, including the CC_MVPMatrix that the vertex shader multiplies each
  // position by.
  p->setUniformsForBuiltins();
  // Enables the position, colour and texcoord arrays that the client pointers below feed.
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
  // Left half: texcoords inside the circle; right half: outside.
  const GLfloat pos[] = {-1, -1, 0, -1, -1, 1, 0, 1, 0, -1, 1, -1, 0, 1, 1, 1};
  // Texcoord (0.5, 0) has length 0.5, inside the unit circle. (2, 0) has length 2, outside it.
  const GLfloat tex[] = {0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 2, 0, 2, 0, 2, 0, 2, 0};
  // Red at alpha 128 on all eight vertices. Normalised, the alpha is about 0.502.
  const GLubyte col[] = {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128,
                         255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128};
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, pos);
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, tex);
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, col);
  // Each strip of four vertices is one quad: the first covers the left half and the second the
  // right half.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);

  GLubyte px[4];
  // Pixel (100, 160) lies in the left quad. The second read, at (380, 160), lies in the right
  // quad.
  glReadPixels(100, 160, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_NEAR(128, px[0], 2);  // 255 x 128/255
  EXPECT_EQ(0, px[1]);
  EXPECT_NEAR(128, px[3], 2);
  // Outside the circle the fragment is fully transparent, so red and alpha both read 0 over the
  // cleared black.
  glReadPixels(380, 160, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(0, px[0]);
  EXPECT_EQ(0, px[3]);
  // Turns every array off so later cases start with none enabled.
  ccGLEnableVertexAttribs(0);
}

TEST_F(ShaderTest, LoadDefaultShaderOfUnknownTypeLeavesTheProgramAlone) {
  CCGLProgram* p = new CCGLProgram();
  // The cache accepts neither 8 nor -1 as a default shader type. Both must fail without giving the
  // program a GL object.
  EXPECT_FALSE(CCShaderCache::sharedShaderCache()->loadDefaultShader(p, 8));
  EXPECT_FALSE(CCShaderCache::sharedShaderCache()->loadDefaultShader(p, -1));
  EXPECT_EQ(0u, p->getProgram());
  p->release();
}

TEST_F(ShaderTest, CacheStoresReplacesAndPurges) {
  CCShaderCache* cache = CCShaderCache::sharedShaderCache();
  EXPECT_EQ(nullptr, cache->programForKey("NeverStored"));
  // A null key is an ordinary miss.
  EXPECT_EQ(nullptr, cache->programForKey(nullptr));

  CCGLProgram* first = buildProgram(kPlainVert, kPlainFrag);
  CCGLProgram* second = buildProgram(kPlainVert, kPlainFrag);
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // addProgram retains the program, which takes the count from the caller's 1 to 2.
  cache->addProgram(first, "Mine");
  EXPECT_EQ(2u, first->retainCount());
  EXPECT_EQ(first, cache->programForKey("Mine"));
  // Storing under a key already in use releases the old entry. That leaves first with only the
  // caller's reference.
  cache->addProgram(second, "Mine");
  EXPECT_EQ(1u, first->retainCount()) << "the replaced program is released";
  EXPECT_EQ(second, cache->programForKey("Mine"));
  // Drops the last reference to first.
  first->release();

  // A purge releases the programs; the next cache builds the built-ins anew.
  CCShaderCache::purgeSharedShaderCache();
  // The purge released the cache's reference, so only the caller's reference is left.
  EXPECT_EQ(1u, second->retainCount());
  second->release();
  // After the purge this makes a new cache. User entries are gone and the built-ins are present
  // again.
  CCShaderCache* fresh = CCShaderCache::sharedShaderCache();
  EXPECT_EQ(nullptr, fresh->programForKey("Mine"));
  ASSERT_NE(nullptr, fresh->programForKey(kCCShader_PositionTexture));
  GLint linked = 0;
  glGetProgramiv(fresh->programForKey(kCCShader_PositionTexture)->getProgram(), GL_LINK_STATUS,
                 &linked);
  EXPECT_EQ(GL_TRUE, linked);
}

// --- failures -----------------------------------------------------------------

struct BrokenCase {
  // Label for the trace.
  const char* name;
  const char* vert;
  const char* frag;
  bool initOk;         // both sources compile
  const char* logged;  // text the log must show
};

TEST_F(ShaderTest, BrokenShadersAreLoggedAndReportedWithoutAborting) {
  const std::vector<BrokenCase> cases = {
      {"vertex syntax", "attribute vec4 a_position;\nvoid main() { gl_Position = ; }\n", kPlainFrag,
       false, "compile"},
      {"fragment undeclared name", kPlainVert, "void main() { gl_FragColor = missing; }\n", false,
       "compile"},
      // Both compile; the fragment reads a varying the vertex shader never
      // declares, which only the link finds.
      {"link", kPlainVert,
       "varying vec4 v_only_here;\nvoid main() { gl_FragColor = v_only_here; }\n", true, "link"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One sink per case, so each case's log is checked on its own.
    testkit::LogSink log;
    CCGLProgram* p = new CCGLProgram();
    const bool inited = p->initWithVertexShaderByteArray(c.vert, c.frag);
    EXPECT_EQ(c.initOk, inited);
    // Bound even after a failed init, to show that the link still fails cleanly afterwards.
    p->addAttribute(kCCAttributeNamePosition, 0);
    // Every case fails here, since after a failed init there is nothing to link.
    EXPECT_FALSE(p->link());
    EXPECT_EQ(0u, p->getProgram()) << "a failed program keeps no GL object";
    // On a failed program, updateUniforms must leave every built-in location at -1.
    p->updateUniforms();
    for (unsigned int u = 0; u < kCCUniform_MAX; ++u) {
      EXPECT_EQ(-1, p->getBuiltinUniformLocation(u));
    }
    p->use();
    p->setUniformsForBuiltins();  // nothing to set, nothing breaks

    // A substring match, so any line that contains the word is enough.
    bool found = false;
    for (const std::string& line : log.lines()) {
      if (line.find(c.logged) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "no log line mentions '" << c.logged << "'";
    p->release();
  }
  glGetError();  // the failed use() may leave an error behind; clear it
}

TEST_F(ShaderTest, NullSourcesCompileNothing) {
  // A program with only a vertex shader cannot link in ES 2; the null
  // fragment source is simply skipped and the link reports it.
  testkit::LogSink log;
  CCGLProgram* p = new CCGLProgram();
  EXPECT_TRUE(p->initWithVertexShaderByteArray(kPlainVert, nullptr));
  EXPECT_FALSE(p->link());
  p->release();
}

TEST_F(ShaderTest, ASecondInitDeletesTheFirstProgram) {
  CCGLProgram* p = new CCGLProgram();
  ASSERT_TRUE(p->initWithVertexShaderByteArray(ccPositionColor_vert, ccPositionColor_frag));
  // Kept so the old object can be checked for deletion, not just replacement.
  const GLuint first = p->getProgram();
  ASSERT_TRUE(glIsProgram(first));
  ASSERT_TRUE(p->initWithVertexShaderByteArray(ccPositionColor_vert, ccPositionColor_frag));
  EXPECT_NE(first, p->getProgram());
  // glIsProgram returning false shows that the first object was deleted rather than left behind.
  EXPECT_FALSE(glIsProgram(first));
  p->release();
}

// --- uniform cache ------------------------------------------------------------

TEST_F(ShaderTest, SameMatrixIsSentOncePerProgram) {
  CCGLProgram* a = buildProgram(kAllBuiltinsVert, kAllBuiltinsFrag);
  CCGLProgram* b = buildProgram(kAllBuiltinsVert, kAllBuiltinsFrag);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  const GLint loc = a->getBuiltinUniformLocation(kCCUniformPMatrix);
  ASSERT_NE(-1, loc);
  // Scales x and y by 2 and translates by (5, 6), with the translation in column-major slots 12
  // and 13.
  GLfloat m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};

  // Counts only the GL calls made from here on.
  testkit::GLCallCounter gl;
  a->use();
  a->setUniformLocationWithMatrix4fv(loc, m, 1);
  // The identical second send is caught by the program's own cache, so only one glUniformMatrix4fv
  // goes out.
  a->setUniformLocationWithMatrix4fv(loc, m, 1);
  EXPECT_EQ(1, gl.count("glUniformMatrix4fv"));
  // The second program holds its own values.
  b->use();
  // b has no cached value yet, so the same matrix does go out for it.
  b->setUniformLocationWithMatrix4fv(b->getBuiltinUniformLocation(kCCUniformPMatrix), m, 1);
  EXPECT_EQ(2, gl.count("glUniformMatrix4fv"));
  // A changed value goes out again; the program holds it.
  a->use();
  // Changing the x translation makes a's cached copy differ from the new value.
  m[12] = 7;
  a->setUniformLocationWithMatrix4fv(loc, m, 1);
  EXPECT_EQ(3, gl.count("glUniformMatrix4fv"));
  // Reads the value back from the driver, so it shows the changed value really arrived.
  EXPECT_EQ(7.0f, uniformValues(a->getProgram(), loc, 16)[12]);
  a->release();
  b->release();
}

struct SetterCase {
  // Trace label. "1i" also selects the sampler location.
  const char* name;
  // Name of the GL call counted for this setter.
  const char* glName;
  // Sets value number `v` (0 or 1) at the location.
  void (*set)(CCGLProgram* p, GLint location, int v);
};

TEST_F(ShaderTest, EverySetterSkipsUnchangedValuesAndMissingLocations) {
  CCGLProgram* p = buildProgram(kAllBuiltinsVert, kAllBuiltinsFrag);
  ASSERT_NE(nullptr, p);
  p->use();
  // CC_Time is a vec4, which the 4f and 4fv setters write. CC_Texture0 is an int sampler, which 1i
  // writes.
  const GLint vec4Loc = p->getBuiltinUniformLocation(kCCUniformTime);
  const GLint samplerLoc = p->getBuiltinUniformLocation(kCCUniformSampler);
  ASSERT_NE(-1, vec4Loc);

  // Each setter maps v to two distinct values. 1i sends 1 or 2, 4f sends a last component of 4 or
  // 5, and 4fv sends a last component of 0 or 1.
  const std::vector<SetterCase> cases = {
      {"1i", "glUniform1i",
       [](CCGLProgram* q, GLint l, int v) { q->setUniformLocationWith1i(l, v + 1); }},
      {"4f", "glUniform4f",
       [](CCGLProgram* q, GLint l, int v) {
         q->setUniformLocationWith4f(l, 1.0f, 2.0f, 3.0f, 4.0f + static_cast<float>(v));
       }},
      {"4fv", "glUniform4fv",
       [](CCGLProgram* q, GLint l, int v) {
         GLfloat f[4] = {0.5f, 0.25f, 0.0f, static_cast<float>(v)};
         q->setUniformLocationWith4fv(l, f, 1);
       }},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GLint loc = std::string(c.name) == "1i" ? samplerLoc : vec4Loc;
    testkit::GLCallCounter gl;
    c.set(p, loc, 0);
    // Sends the same value twice, so the repeat must be skipped.
    c.set(p, loc, 0);
    EXPECT_EQ(1, gl.count(c.glName)) << "the repeated value went out again";
    // Value 1 differs from the cached value, so it goes out.
    c.set(p, loc, 1);
    EXPECT_EQ(2, gl.count(c.glName));
    // Location -1 is skipped for both values, including the one that differs from the cache.
    c.set(p, -1, 0);
    c.set(p, -1, 1);
    EXPECT_EQ(2, gl.count(c.glName)) << "a missing uniform (-1) is skipped";
  }
  // The 4-float setters share the location's cache: the last value sent was
  // (0.5, 0.25, 0, 1), so the same value through the other setter costs
  // nothing.
  testkit::GLCallCounter gl;
  p->setUniformLocationWith4f(vec4Loc, 0.5f, 0.25f, 0.0f, 1.0f);
  EXPECT_EQ(0, gl.count("glUniform4f"));
  // The driver holds that vector, so skipping the send lost nothing.
  const std::vector<float> held = uniformValues(p->getProgram(), vec4Loc, 4);
  EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 0.0f, 1.0f}), held);

  // A float uniform: a program of its own.
  const char* floatFrag = "uniform float u_f;\nvoid main() { gl_FragColor = vec4(u_f); }\n";
  CCGLProgram* fp = buildProgram(kPlainVert, floatFrag);
  ASSERT_NE(nullptr, fp);
  // The setters take any location, not only a built-in one, so this one is looked up directly.
  const GLint fl = glGetUniformLocation(fp->getProgram(), "u_f");
  fp->use();
  // Starts the count over, so only the float setter's calls are counted.
  gl.reset();
  fp->setUniformLocationWith1f(fl, 0.75f);
  fp->setUniformLocationWith1f(fl, 0.75f);
  fp->setUniformLocationWith1f(fl, 0.5f);
  // 0.75 goes out once and 0.5 once; the repeated 0.75 was dropped.
  EXPECT_EQ(2, gl.count("glUniform1f"));
  EXPECT_EQ(0.5f, uniformValues(fp->getProgram(), fl, 1)[0]);
  fp->release();
  p->release();
}

TEST_F(ShaderTest, UpdateUniformsMakesTheProgramCurrentAndPointsTheSamplerAtUnitZero) {
  CCGLProgram* p = new CCGLProgram();
  ASSERT_TRUE(p->initWithVertexShaderByteArray(kAllBuiltinsVert, kAllBuiltinsFrag));
  p->addAttribute(kCCAttributeNamePosition, 0);
  ASSERT_TRUE(p->link());
  // Clears the current program in GL and in the cache, so updateUniforms cannot count on p already
  // being current.
  glUseProgram(0);
  ccGLInvalidateStateCache();
  p->updateUniforms();
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLint>(p->getProgram()), current);
  GLint sampler = -1;
  glGetUniformiv(p->getProgram(), p->getBuiltinUniformLocation(kCCUniformSampler), &sampler);
  // The sampler reads from texture unit 0.
  EXPECT_EQ(0, sampler);
  // True because the vertex shader reads the time uniforms.
  EXPECT_TRUE(p->usesTime());
  p->release();
}

// --- built-in uniforms before a draw -------------------------------------------

TEST_F(ShaderTest, BuiltinsCarryTheMatrixStacksAndSendOnlyChanges) {
  CCGLProgram* p = buildProgram(kAllBuiltinsVert, kAllBuiltinsFrag);
  ASSERT_NE(nullptr, p);

  // Ortho over 480x320 with depth -1024 to 1024.
  const glm::mat4 proj = glm::ortho(0.0f, 480.0f, 0.0f, 320.0f, -1024.0f, 1024.0f);
  // Applied to a vertex, this scales by (2, 3) first and then translates by (10, 20).
  const glm::mat4 mv = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 20.0f, 0.0f)) *
                       glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 3.0f, 1.0f));
  kmMat4 k;
  kmGLMatrixMode(KM_GL_PROJECTION);
  // glm and kmMat4 both hold 16 column-major floats, so a raw copy gives the same matrix.
  memcpy(k.mat, glm::value_ptr(proj), sizeof(k.mat));
  kmGLLoadMatrix(&k);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  memcpy(k.mat, glm::value_ptr(mv), sizeof(k.mat));
  kmGLLoadMatrix(&k);

  testkit::GLCallCounter gl;
  p->use();
  p->setUniformsForBuiltins();
  // A new program has nothing cached, so P, MV and MVP all go out.
  EXPECT_EQ(3, gl.count("glUniformMatrix4fv"));
  const std::vector<float> mvp =
      uniformValues(p->getProgram(), p->getBuiltinUniformLocation(kCCUniformMVPMatrix), 16);
  // P times MV, in the same order the shader multiplies them.
  const glm::mat4 expected = proj * mv;
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(glm::value_ptr(expected)[i], mvp[static_cast<size_t>(i)], 1e-6) << i;
  }

  // Unchanged matrices cost nothing; the random vector changes every time.
  gl.reset();
  p->setUniformsForBuiltins();
  EXPECT_EQ(0, gl.count("glUniformMatrix4fv"));
  // Exactly one glUniform4f at the Random01 location, carrying a fresh vector on this call.
  EXPECT_EQ(1, gl.count("glUniform4f", {double(p->getBuiltinUniformLocation(kCCUniformRandom01))}));
  for (const testkit::GLCall& call : gl.calls()) {
    if (call.name != "glUniform4f") continue;
    if (call.args[0] != p->getBuiltinUniformLocation(kCCUniformRandom01)) continue;
    // args[0] is the location; args 1 to 4 are the vector, each in [0, 1).
    for (int i = 1; i <= 4; ++i) {
      EXPECT_GE(call.args[static_cast<size_t>(i)], 0.0);
      EXPECT_LT(call.args[static_cast<size_t>(i)], 1.0);
    }
  }
  p->release();
}

TEST_F(ShaderTest, TimeUniformsFollowTheDirectorsFrames) {
  CCDirector* director = CCDirector::sharedDirector();
  testkit::FramePump pump;
  const unsigned int before = director->getTotalFrames();
  // Advances the director's total frame count, which the time uniforms are computed from.
  pump.step(30);
  ASSERT_EQ(before + 30, director->getTotalFrames());
  // t is frames times the animation interval. For example, 30 frames at 1/60 s gives 0.5.
  const float t = static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());

  CCGLProgram* p = buildProgram(kAllBuiltinsVert, kAllBuiltinsFrag);
  ASSERT_NE(nullptr, p);
  p->use();
  p->setUniformsForBuiltins();
  const GLuint prog = p->getProgram();
  const std::vector<float> time =
      uniformValues(prog, p->getBuiltinUniformLocation(kCCUniformTime), 4);
  EXPECT_FLOAT_EQ(t / 10, time[0]);
  EXPECT_FLOAT_EQ(t, time[1]);
  EXPECT_FLOAT_EQ(t * 2, time[2]);
  EXPECT_FLOAT_EQ(t * 4, time[3]);
  const std::vector<float> sinT =
      uniformValues(prog, p->getBuiltinUniformLocation(kCCUniformSinTime), 4);
  // Only the w component holds sin(t). x, y and z hold t scaled by 1/8, 1/4 and 1/2.
  EXPECT_FLOAT_EQ(t * 0.125f, sinT[0]);
  EXPECT_FLOAT_EQ(t * 0.25f, sinT[1]);
  EXPECT_FLOAT_EQ(t * 0.5f, sinT[2]);
  EXPECT_FLOAT_EQ(sinf(t), sinT[3]);
  const std::vector<float> cosT =
      uniformValues(prog, p->getBuiltinUniformLocation(kCCUniformCosTime), 4);
  // Only the w component of CC_CosTime is checked.
  EXPECT_FLOAT_EQ(cosf(t), cosT[3]);
  p->release();

  // A program without the time uniforms sends no vector at all.
  CCGLProgram* plain = buildProgram(kPlainVert, kPlainFrag);
  ASSERT_NE(nullptr, plain);
  EXPECT_FALSE(plain->usesTime());
  testkit::GLCallCounter gl;
  plain->use();
  plain->setUniformsForBuiltins();
  // Random01 is absent from this program too, so not even the random vector is sent.
  EXPECT_EQ(0, gl.count("glUniform4f"));
  plain->release();
}
