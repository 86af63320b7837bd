// Engine configuration: build facts and defaults without a GL context, and the
// GPU facts gathered from a real Mesa context.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "testkit/GLTestEnv.h"

using namespace engine2d;

namespace {

// Each test pushes a new release pool and purges the configuration, so sharedConfiguration makes a
// fresh instance; TearDown purges before popping, in reverse order.
class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    CCConfiguration::purgeConfiguration();
    m_pConf = CCConfiguration::sharedConfiguration();
  }
  void TearDown() override {
    CCConfiguration::purgeConfiguration();
    CCPoolManager::sharedPoolManager()->pop();
  }

  // The driver's own answer, read straight from GL.
  static std::string glText(GLenum name) {
    // glGetString returns null when the query fails, for example with no current context; that
    // becomes "" so the result can be compared.
    const GLubyte* p = glGetString(name);
    return p ? reinterpret_cast<const char*>(p) : "";
  }
  static GLint glInt(GLenum name) {
    // Starts at -1 so a query that writes nothing leaves a value that cannot pass for a real size.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
  }
  static bool hasExtension(const std::string& name) {
    // A plain substring search over the whole extension string, the same kind of match the
    // configuration uses.
    return glText(GL_EXTENSIONS).find(name) != std::string::npos;
  }

  CCConfiguration* m_pConf = nullptr;
};

TEST_F(ConfigurationTest, IsOneInstanceUntilPurged) {
  // Repeated calls return the instance SetUp already got, not new ones.
  EXPECT_EQ(CCConfiguration::sharedConfiguration(), m_pConf);
  EXPECT_EQ(CCConfiguration::sharedConfiguration(), m_pConf);
}

TEST_F(ConfigurationTest, BuildFactsAndDefaultsWithoutAGLContext) {
  EXPECT_STREQ(m_pConf->getCString("engine2d.version", "none"), engine2dVersion());
  EXPECT_TRUE(m_pConf->getBool("engine2d.compiled_with_gl_state_cache", false));
  EXPECT_FALSE(m_pConf->getBool("engine2d.compiled_with_profiler", true));

  // No settings file exists: the director's start-up keys take the defaults.
  EXPECT_EQ(m_pConf->getNumber("engine2d.fps", 60), 60);
  EXPECT_FALSE(m_pConf->getBool("engine2d.display_fps", false));
  EXPECT_STREQ(m_pConf->getCString("engine2d.gl.projection", "3d"), "3d");
  EXPECT_STREQ(m_pConf->getCString("engine2d.texture.pixel_format_for_png", "rgba8888"),
               "rgba8888");

  // GPU facts are unknown until gathered.
  EXPECT_FALSE(m_pConf->getBool("gl.supports_NPOT", false));
  // Before gatherGPUInfo no GPU fact is known: support checks are false, the maximum texture size
  // is 0, and gl.* keys give their defaults.
  EXPECT_FALSE(m_pConf->supportsNPOT());
  EXPECT_FALSE(m_pConf->supportsPVRTC());
  EXPECT_FALSE(m_pConf->supportsBGRA8888());
  EXPECT_EQ(m_pConf->getMaxTextureSize(), 0);
  EXPECT_EQ(m_pConf->getNumber("gl.max_texture_size", -1), -1);
  for (const char* name : {"", "GL_OES_vertex_array_object", "vertex_array_object", "GL_"}) {
    // Even the empty name is not found, which shows no extension string is held yet.
    EXPECT_FALSE(m_pConf->checkForGLExtension(name)) << name;
  }
}

// Each typed getter returns the caller's default for a value of another kind: a bool key read as a
// string or as a number gives the default. A string key reads as a bool that is true when the
// string is non-empty, and as a number through atof. A null key gives the default, and the
// one-argument getCString defaults to null.
TEST_F(ConfigurationTest, TypedGettersAnswerOnlyForTheirOwnKinds) {
  struct Case {
    const char* title;
    std::function<bool()> check;
  };
  const std::string version = engine2dVersion();
  const std::vector<Case> cases = {
      {"a bool is not a string",
       [&] {
         return std::string(m_pConf->getCString("engine2d.compiled_with_profiler", "x")) == "x";
       }},
      {"a bool is not a number",
       [&] { return m_pConf->getNumber("engine2d.compiled_with_gl_state_cache", 7) == 7; }},
      {"a string reads as a bool",
       [&] { return m_pConf->getBool("engine2d.version", false) == !version.empty(); }},
      {"a string reads as a number",
       [&] { return m_pConf->getNumber("engine2d.version", -1) == std::atof(version.c_str()); }},
      {"a null key gives the default",
       [&] { return std::string(m_pConf->getCString(nullptr, "d")) == "d"; }},
      {"a null default passes through", [&] { return m_pConf->getCString("missing") == nullptr; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.check()) << c.title;
  }
}

TEST_F(ConfigurationTest, GathersTheDriversFactsFromARealContext) {
  // gatherGPUInfo queries the current GL context, so a ready view must exist before it runs.
  CCEGLView* view = testkit::ensureGLView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isOpenGLReady());

  m_pConf->gatherGPUInfo();

  EXPECT_FALSE(std::string(m_pConf->getCString("gl.renderer", "")).empty());
  EXPECT_EQ(m_pConf->getCString("gl.renderer", ""), glText(GL_RENDERER));
  EXPECT_EQ(m_pConf->getCString("gl.vendor", ""), glText(GL_VENDOR));
  EXPECT_EQ(m_pConf->getCString("gl.version", ""), glText(GL_VERSION));

  const GLint maxTextureSize = glInt(GL_MAX_TEXTURE_SIZE);
  // Stop here if the driver gave no size, so later checks never compare against the -1 sentinel.
  ASSERT_GT(maxTextureSize, 0);
  EXPECT_EQ(m_pConf->getMaxTextureSize(), maxTextureSize);
  EXPECT_EQ(m_pConf->getNumber("gl.max_texture_size", 0), static_cast<double>(maxTextureSize));
  // An integer is not a string.
  EXPECT_STREQ(m_pConf->getCString("gl.max_texture_size", "x"), "x");
  EXPECT_EQ(m_pConf->getNumber("gl.max_texture_units", 0),
            static_cast<double>(glInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS)));
  EXPECT_EQ(m_pConf->getNumber("gl.max_samples_allowed", -1), static_cast<double>(glInt(0x8D57)));

  EXPECT_TRUE(m_pConf->supportsNPOT());
  EXPECT_TRUE(m_pConf->getBool("gl.supports_NPOT", false));

  // Mesa offers no PVRTC, but vertex array objects and BGRA uploads (under
  // the EXT name).
  EXPECT_FALSE(m_pConf->supportsPVRTC());
  EXPECT_FALSE(m_pConf->getBool("gl.supports_PVRTC", true));
  EXPECT_TRUE(m_pConf->getBool("gl.supports_vertex_array_object", false));
  EXPECT_TRUE(hasExtension("GL_EXT_texture_format_BGRA8888"));
  EXPECT_TRUE(m_pConf->supportsBGRA8888());
  EXPECT_TRUE(m_pConf->getBool("gl.supports_BGRA8888", false));
  // Discard support depends on the driver, so the expected value is the driver's own answer.
  EXPECT_EQ(m_pConf->getBool("gl.supports_discard_framebuffer", false),
            hasExtension("GL_EXT_discard_framebuffer"));
}

TEST_F(ConfigurationTest, ExtensionLookupIsASubstringSearch) {
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  m_pConf->gatherGPUInfo();

  // Matching is by substring: a leading part of a real name, or any inner fragment of it, counts
  // as found.
  ASSERT_TRUE(hasExtension("GL_OES_vertex_array_object"));
  struct Case {
    const char* name;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"GL_OES_vertex_array_object", true}, {"GL_OES_vertex_array", true},  // part of a longer name
      {"vertex_array_object", true},        {"GL_IMG_texture_compression_pvrtc", false},
      {"GL_NO_SUCH_extension", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_pConf->checkForGLExtension(c.name), c.expected) << c.name;
  }
}

TEST_F(ConfigurationTest, APurgedConfigurationStartsOverWithoutGPUFacts) {
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  m_pConf->gatherGPUInfo();
  ASSERT_TRUE(m_pConf->supportsNPOT());

  // Purging drops the gathered facts: the new instance reports no GPU support and a size of 0,
  // while build facts such as the version are present again.
  CCConfiguration::purgeConfiguration();
  CCConfiguration* pFresh = CCConfiguration::sharedConfiguration();
  EXPECT_FALSE(pFresh->supportsNPOT());
  EXPECT_EQ(pFresh->getMaxTextureSize(), 0);
  EXPECT_FALSE(pFresh->checkForGLExtension("vertex_array_object"));
  EXPECT_STREQ(pFresh->getCString("engine2d.version", "none"), engine2dVersion());

  // Gathering twice replaces the values.
  pFresh->gatherGPUInfo();
  // A second gather replaces the values instead of adding to them, so the size still equals the
  // driver's answer.
  pFresh->gatherGPUInfo();
  EXPECT_EQ(pFresh->getMaxTextureSize(), glInt(GL_MAX_TEXTURE_SIZE));
  pFresh->dumpInfo();  // formats and discards; must simply not fail
}

}  // namespace
