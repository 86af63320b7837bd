#pragma once
// The GL state cache: remembers the current program, the blend function, the
// texture bound on each of 16 units, the bound vertex array object and which
// of the three standard vertex attribute arrays are enabled, and skips every
// GL call that would not change that state. Drawing code binds these only
// through the functions below. GL thread only.

#include <GLES2/gl2.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Indices of the standard vertex attributes.
enum {
  kCCVertexAttrib_Position = 0,
  kCCVertexAttrib_Color = 1,
  kCCVertexAttrib_TexCoords = 2,

  kCCVertexAttrib_MAX,
};

/// Flags of ccGLEnableVertexAttribs, one per standard attribute.
enum {
  kCCVertexAttribFlag_None = 0,
  kCCVertexAttribFlag_Position = 1 << 0,
  kCCVertexAttribFlag_Color = 1 << 1,
  kCCVertexAttribFlag_TexCoords = 1 << 2,

  kCCVertexAttribFlag_PosColorTex =
      (kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords),
};

/// GL server state bits a node asks for before drawing (none are in use).
typedef enum {
  CC_GL_ALL = 0,
} ccGLServerState;

/// Number of texture units whose binding is cached.
enum { kCCMaxActiveTexture = 16 };

/// Frees the GL matrix stacks and forgets every cached value, so the next
/// program use, texture bind, blend or attribute change reaches GL. Makes no
/// GL call.
void ccGLInvalidateStateCache();

/// The GL context GL objects are made in now, counted from 0: a new one each
/// time the view's context ends. An object remembers its context's count and
/// is never used or deleted once that context has ended (a program name of
/// an ended context names nothing, or another program, in the next one).
unsigned int ccGLContextGeneration();

/// Called by the view while its context is still current, just before the
/// context is deleted: the shader cache's programs go with it (deleted now,
/// while their names are valid), the state cache is forgotten and a new
/// generation begins.
void ccGLContextWillEnd();

/// glUseProgram unless `program` is already current.
void ccGLUseProgram(GLuint program);

/// glDeleteProgram; forgets the program when it is the current one.
void ccGLDeleteProgram(GLuint program);

/// Sets the blend function unless it is already set; (GL_ONE, GL_ZERO)
/// disables blending, any other pair enables it.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);

/// Kept for callers that mark the projection as changed; nothing to do.
void ccSetProjectionMatrixDirty();

/// Enables the standard attribute arrays whose flag is set and disables the
/// others, touching only those that change. Leaves any bound vertex array
/// object first (binds 0).
void ccGLEnableVertexAttribs(unsigned int flags);

/// Points the position (x, y, z), colour and texture-coordinate attributes at
/// interleaved ccV3F_C4B_T2F vertices starting at `base`: a client array, or
/// null for the start of the bound array buffer. Enables no arrays.
void ccGLVertexAttribPointersV3F_C4B_T2F(const void* base);

/// ccGLBindTexture2DN(0, textureId).
void ccGLBindTexture2D(GLuint textureId);

/// Makes `textureUnit` active and binds the texture there, unless the cache
/// says it is bound there already. The active unit is left at `textureUnit`.
/// Units from kCCMaxActiveTexture on are bound every time (not cached).
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);

/// glDeleteTextures for one texture; every unit that has it cached forgets
/// it (GL unbinds it everywhere).
void ccGLDeleteTexture(GLuint textureId);

/// Binds the vertex array object unless it is bound already.
void ccGLBindVAO(GLuint vaoId);

/// Kept for drawing code that states its server state; nothing to do.
void ccGLEnable(ccGLServerState flags);

NS_CC_END
