/*
 * Builds the three sprite programs and registers each in the engine's shader cache under the name
 * of the same index. Every program uses the engine's stock position, texture and colour vertex
 * shader. Its fragment source is the shared head plus that index's main(). The singleton's
 * constructor loads all three on the first shared() call.
 */
#include "Ext/Shader/TKShaderCache.h"

#include <string>

using namespace engine2d;

namespace TillKeep {

namespace {

// Index i names the program built from kFragmentMains[i], so the two arrays must stay in the same
// order.
const char* const kProgramNames[3] = {"TKShaderEnableNodeRGBA", "TKShaderDisableNodeRGBA",
                                      "TKShaderHighlightedNodeRGBA"};

// What the three fragment shaders share: inputs of the engine's textured,
// coloured vertex shader.
const char* const kFragmentHead = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
)";

// The main() of each program, after kFragmentHead.
const char* const kFragmentMains[3] = {
    R"(void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)",
    R"(void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  float grey = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
)",
    R"(void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(c.r + 0.2 * c.a, c.g + 0.2 * c.a, c.b + 0.2 * c.a, c.a);
}
)"};

}  // namespace

TKShaderCache::TKShaderCache() { loadAllShader(); }

TKShaderCache* TKShaderCache::shared() {
  static TKShaderCache* s_instance = nullptr;
  if (s_instance == nullptr) s_instance = new TKShaderCache();
  return s_instance;
}

void TKShaderCache::loadAllShader() {
  for (int i = 0; i < 3; ++i) {
    CCGLProgram* program = new CCGLProgram();
    loadShader(program, i);
    // This drops the reference taken by new; the program lives on only through the shader cache's
    // own hold on it.
    program->release();
  }
}

void TKShaderCache::loadShader(CCGLProgram* program, int index) {
  // Only indices 0 to 2 have a name and a main().
  if (program == nullptr || index < 0 || index > 2) return;
  // Index 1 turns pure red (1,0,0) into grey 0.299. Index 2 adds 0.2 times alpha to each channel,
  // so fully transparent texels stay unchanged.
  const std::string fragment = std::string(kFragmentHead) + kFragmentMains[index];
  program->initWithVertexShaderByteArray(ccPositionTextureColor_vert, fragment.c_str());
  // Attributes are bound before link(), since GL fixes attribute locations at link time.
  program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
  program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
  program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
  program->link();
  program->updateUniforms();
  CCShaderCache::sharedShaderCache()->addProgram(program, kProgramNames[index]);
}

}  // namespace TillKeep
