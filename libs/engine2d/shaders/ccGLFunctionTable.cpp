#include "shaders/ccGLFunctionTable.h"

#include <EGL/egl.h>

#include <cstring>
#include <string>

#include "CCConfiguration.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

void GL_APIENTRY bindVertexArrayUnresolved(GLuint array);
void GL_APIENTRY bindVertexArrayMissing(GLuint) {}

ccGLFunctionTable s_driver = {
    glUseProgram,
    glDeleteProgram,
    glEnable,
    glDisable,
    glBlendFunc,
    glActiveTexture,
    glBindTexture,
    glDeleteTextures,
    bindVertexArrayUnresolved,
    glEnableVertexAttribArray,
    glDisableVertexAttribArray,
    glUniform1i,
    glUniform1f,
    glUniform4f,
    glUniform4fv,
    glUniformMatrix4fv,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

ccGLFunctionTable s_table = s_driver;
bool s_resolved = false;

// The first bind resolves the entry points, then goes to the driver's.
void GL_APIENTRY bindVertexArrayUnresolved(GLuint array) {
  ccGLResolveExtensions();
  if (s_driver.bindVertexArrayOES != bindVertexArrayUnresolved) {
    s_driver.bindVertexArrayOES(array);
  }
}

// Whether `name` is one of the space-separated names of `extensions`.
bool hasExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) {
    return false;
  }
  const std::string list = std::string(" ") + extensions + " ";
  return list.find(std::string(" ") + name + " ") != std::string::npos;
}

template <class Fn>
Fn lookup(const char* name) {
  return reinterpret_cast<Fn>(eglGetProcAddress(name));
}

// Sets a driver entry and, unless a tool replaced it, the table's.
template <class Fn>
void install(Fn ccGLFunctionTable::*entry, Fn fn) {
  if (s_table.*entry == s_driver.*entry) {
    s_table.*entry = fn;
  }
  s_driver.*entry = fn;
}

}  // namespace

void ccGLResolveExtensionsFrom(const char* extensions, const char* version) {
  s_resolved = true;
  typedef void(GL_APIENTRY * BindFn)(GLuint);
  typedef void(GL_APIENTRY * GenFn)(GLsizei, GLuint*);
  typedef void(GL_APIENTRY * DeleteFn)(GLsizei, const GLuint*);
  typedef void*(GL_APIENTRY * MapFn)(GLenum, GLenum);
  typedef GLboolean(GL_APIENTRY * UnmapFn)(GLenum);

  BindFn bind = nullptr;
  GenFn gen = nullptr;
  DeleteFn del = nullptr;
  if (hasExtension(extensions, "GL_OES_vertex_array_object")) {
    bind = lookup<BindFn>("glBindVertexArrayOES");
    gen = lookup<GenFn>("glGenVertexArraysOES");
    del = lookup<DeleteFn>("glDeleteVertexArraysOES");
  } else if (version != nullptr && std::strncmp(version, "OpenGL ES 3", 11) == 0) {
    // ES 3 carries the same functions in core.
    bind = lookup<BindFn>("glBindVertexArray");
    gen = lookup<GenFn>("glGenVertexArrays");
    del = lookup<DeleteFn>("glDeleteVertexArrays");
  }
  if (bind == nullptr || gen == nullptr || del == nullptr) {
    bind = nullptr;
    gen = nullptr;
    del = nullptr;
  }
  MapFn map = nullptr;
  UnmapFn unmap = nullptr;
  if (hasExtension(extensions, "GL_OES_mapbuffer")) {
    map = lookup<MapFn>("glMapBufferOES");
    unmap = lookup<UnmapFn>("glUnmapBufferOES");
    if (map == nullptr || unmap == nullptr) {
      map = nullptr;
      unmap = nullptr;
    }
  }
  install(&ccGLFunctionTable::bindVertexArrayOES, bind != nullptr ? bind : bindVertexArrayMissing);
  install(&ccGLFunctionTable::genVertexArraysOES, gen);
  install(&ccGLFunctionTable::deleteVertexArraysOES, del);
  install(&ccGLFunctionTable::mapBufferOES, map);
  install(&ccGLFunctionTable::unmapBufferOES, unmap);
}

void ccGLResolveExtensions() {
  if (s_resolved) {
    // A tool that saved the table before the resolution puts the unresolved
    // entries back when it restores it: they take the resolved ones again.
    if (s_table.genVertexArraysOES == nullptr) {
      s_table.genVertexArraysOES = s_driver.genVertexArraysOES;
    }
    if (s_table.deleteVertexArraysOES == nullptr) {
      s_table.deleteVertexArraysOES = s_driver.deleteVertexArraysOES;
    }
    if (s_table.mapBufferOES == nullptr) {
      s_table.mapBufferOES = s_driver.mapBufferOES;
    }
    if (s_table.unmapBufferOES == nullptr) {
      s_table.unmapBufferOES = s_driver.unmapBufferOES;
    }
    return;
  }
  CCConfiguration* conf = CCConfiguration::sharedConfiguration();
  if (conf->getGLExtensions().empty()) {
    conf->gatherGPUInfo();  // no extension string read yet
  }
  ccGLResolveExtensionsFrom(conf->getGLExtensions().c_str(),
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (conf->getGLExtensions().empty()) {
    // No GL context yet: nothing is supported for now, and the next call
    // asks the driver again.
    s_resolved = false;
  }
}

bool ccGLSupportsVertexArrayObjects() {
  return s_resolved && s_driver.genVertexArraysOES != nullptr;
}

bool ccGLSupportsMapBuffer() { return s_resolved && s_driver.mapBufferOES != nullptr; }

ccGLFunctionTable& ccGLFunctions() { return s_table; }

const ccGLFunctionTable& ccGLDriverFunctions() { return s_driver; }

NS_CC_END
