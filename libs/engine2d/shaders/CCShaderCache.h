#pragma once
// The shader programs of the process under string keys: the eight built-in
// programs, made on first use, and any the game adds.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCDictionary;
class CCGLProgram;

/// Types of the built-in programs, in the order they are made.
enum {
  kCCShaderType_PositionTextureColor,
  kCCShaderType_PositionTextureColorAlphaTest,
  kCCShaderType_PositionColor,
  kCCShaderType_PositionTexture,
  kCCShaderType_PositionTexture_uColor,
  kCCShaderType_PositionTextureA8Color,
  kCCShaderType_Position_uColor,
  kCCShaderType_PositionLengthTextureColor,

  kCCShaderType_MAX,
};

class CCShaderCache : public CCObject {
 public:
  CCShaderCache();
  ~CCShaderCache() override;

  /// The cache, made (with the built-in programs) on first use; needs a
  /// current GL context then.
  static CCShaderCache* sharedShaderCache();
  /// Releases the cache and its programs; the next sharedShaderCache() makes
  /// a new one.
  static void purgeSharedShaderCache();

  bool init();

  /// Builds and stores the eight built-in programs. One that fails to build
  /// is logged and not stored.
  void loadDefaultShaders();

  /// Builds the built-in program of `type` into `program` (init, attributes,
  /// link, uniforms). A type outside 0..7 leaves the program untouched. False
  /// when the program did not build.
  bool loadDefaultShader(CCGLProgram* program, int type);

  /// The program stored under `key`, or null; not retained for the caller.
  CCGLProgram* programForKey(const char* key);

  /// Stores `program` (retained) under `key`, releasing one stored there
  /// before.
  void addProgram(CCGLProgram* program, const char* key);

 private:
  CCDictionary* m_pPrograms;
};

NS_CC_END
