#pragma once
// One linked GL shader program. Every shader it compiles gets a precision
// line and the declarations of the built-in uniforms put in front of its
// source; after linking it knows where the built-in uniforms live and sets
// the matrices (and, when the program uses them, the time and random values)
// before each draw. Uniform writes go through a per-program value cache, so a
// value the program already holds is never sent again.
//
//   CCGLProgram* p = new CCGLProgram();
//   if (p->initWithVertexShaderByteArray(vert, frag)) {
//     p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
//     if (p->link()) p->updateUniforms();
//   }
//
// A shader that does not compile or a program that does not link is logged
// and reported as false; nothing aborts.

#include <GLES2/gl2.h>

#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// The built-in uniforms, in the order their locations are kept.
enum {
  kCCUniformPMatrix,
  kCCUniformMVMatrix,
  kCCUniformMVPMatrix,
  kCCUniformTime,
  kCCUniformSinTime,
  kCCUniformCosTime,
  kCCUniformRandom01,
  kCCUniformSampler,

  kCCUniform_MAX,
};

// Keys of the built-in programs in the shader cache.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTextureColor "ShaderPositionLengthTextureColor"

// Names of the built-in uniforms.
#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCUniformAlphaTestValue "CC_alpha_value"

// Names of the standard vertex attributes.
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram : public CCObject {
 public:
  CCGLProgram();
  ~CCGLProgram() override;

  /// Creates the program and compiles each source that is not null (the
  /// vertex shader first), attaching what compiled. False, with the reason
  /// logged, when a given source does not compile; the program object is then
  /// gone and the later steps do nothing. Call once, on a new program.
  bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                     const GLchar* fShaderByteArray);

  /// Binds an attribute name to an index; only effective before link().
  void addAttribute(const char* attributeName, GLuint index);

  /// Links and deletes the shader objects. False, with the reason logged,
  /// when the program does not link; the program object is then gone.
  bool link();

  /// Reads the built-in uniform locations, makes the program current and
  /// points CC_Texture0 at texture unit 0.
  void updateUniforms();

  /// Makes the program current (through the GL state cache).
  void use();

  void setUniformLocationWith1i(GLint location, GLint i1);
  void setUniformLocationWith1f(GLint location, GLfloat f1);
  void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
  void setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray,
                                       unsigned int numberOfMatrices);

  /// Projection, model-view and their product from the GL matrix stacks;
  /// the time uniforms when the program uses any of them, and CC_Random01
  /// when it uses that. Call after use(), before the draw.
  void setUniformsForBuiltins();

  /// The GL program object (0 before init or after a failure).
  GLuint getProgram() const { return m_uProgram; }
  /// Location of a built-in uniform (kCCUniformPMatrix ... kCCUniformSampler);
  /// -1 when the program does not use it or before updateUniforms().
  GLint getBuiltinUniformLocation(unsigned int uniform) const;
  /// Whether the program uses CC_Time, CC_SinTime or CC_CosTime.
  bool usesTime() const { return m_bUsesTime; }

 protected:
  /// Whether `data` (`bytes` long) differs from what `location` last got;
  /// remembers it when it does. False for a negative location.
  bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

  /// Compiles one shader with the precision line and the built-in uniform
  /// declarations in front; false (logged) when it does not compile.
  bool compileShader(GLuint* shader, GLenum type, const GLchar* source);

  /// Deletes whichever shader objects exist.
  void deleteShaders();

  GLuint m_uProgram;
  /// ccGLContextGeneration() when the program was made.
  unsigned int m_uContextGeneration;
  GLuint m_uVertShader;
  GLuint m_uFragShader;
  GLint m_uUniforms[kCCUniform_MAX];
  /// The bytes last sent to each location.
  std::unordered_map<GLint, std::vector<unsigned char>> m_pHashForUniforms;
  bool m_bUsesTime;

 private:
  CCGLProgram(const CCGLProgram&);
  CCGLProgram& operator=(const CCGLProgram&);
};

NS_CC_END
