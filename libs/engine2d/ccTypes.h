#pragma once
// Plain records handed to OpenGL and passed between the rendering classes:
// colours, vertices, texture coordinates, quads, blend functions, texture
// parameters and the text alignments. Sizes and offsets of the vertex records
// are fixed: the GPU reads them through glVertexAttribPointer.

#include <GLES2/gl2.h>

#include <cstddef>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// --- colours ---

/// RGB, one byte per channel (0..255).
typedef struct _ccColor3B {
  GLubyte r;
  GLubyte g;
  GLubyte b;
} ccColor3B;

/// RGBA, one byte per channel; a is the opacity (255 opaque).
typedef struct _ccColor4B {
  GLubyte r;
  GLubyte g;
  GLubyte b;
  GLubyte a;
} ccColor4B;

/// RGBA, one float per channel (0..1).
typedef struct _ccColor4F {
  GLfloat r;
  GLfloat g;
  GLfloat b;
  GLfloat a;
} ccColor4F;

inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }

inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { return ccColor4B{r, g, b, a}; }

inline ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { return ccColor4F{r, g, b, a}; }

/// Byte channels divided by 255; alpha 1.
inline ccColor4F ccc4FFromccc3B(ccColor3B c) {
  return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

/// Byte channels divided by 255.
inline ccColor4F ccc4FFromccc4B(ccColor4B c) {
  return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

inline constexpr ccColor3B ccWHITE{255, 255, 255};
inline constexpr ccColor3B ccBLACK{0, 0, 0};
inline constexpr ccColor3B ccRED{255, 0, 0};
inline constexpr ccColor3B ccORANGE{255, 127, 0};
inline constexpr ccColor3B ccGRAY{166, 166, 166};

// --- vertex components ---

typedef struct _ccVertex2F {
  GLfloat x;
  GLfloat y;
} ccVertex2F;

typedef struct _ccVertex3F {
  GLfloat x;
  GLfloat y;
  GLfloat z;
} ccVertex3F;

/// Texture coordinates, 0..1 across the texture.
typedef struct _ccTex2F {
  GLfloat u;
  GLfloat v;
} ccTex2F;

// --- vertex records ---

/// A 2-D vertex with colour and texture coordinates (stride 20).
typedef struct _ccV2F_C4B_T2F {
  ccVertex2F vertices;
  ccColor4B colors;
  ccTex2F texCoords;
} ccV2F_C4B_T2F;

/// One corner of a textured quad (stride 24).
typedef struct _ccV3F_C4B_T2F {
  ccVertex3F vertices;
  ccColor4B colors;
  ccTex2F texCoords;
} ccV3F_C4B_T2F;

/// A textured quad; in memory order the corners form a triangle strip
/// (tl-bl-tr, bl-tr-br).
typedef struct _ccV3F_C4B_T2F_Quad {
  ccV3F_C4B_T2F tl;
  ccV3F_C4B_T2F bl;
  ccV3F_C4B_T2F tr;
  ccV3F_C4B_T2F br;
} ccV3F_C4B_T2F_Quad;

/// One grid tile; note the corner order differs from ccV3F_C4B_T2F_Quad.
typedef struct _ccQuad3 {
  ccVertex3F bl;
  ccVertex3F br;
  ccVertex3F tl;
  ccVertex3F tr;
} ccQuad3;

// --- GL state records ---

/// Source and destination factors, passed to glBlendFunc in that order.
typedef struct _ccBlendFunc {
  GLenum src;
  GLenum dst;
} ccBlendFunc;

/// Applied as GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S
/// and GL_TEXTURE_WRAP_T, in that order.
typedef struct _ccTexParams {
  GLuint minFilter;
  GLuint magFilter;
  GLuint wrapS;
  GLuint wrapT;
} ccTexParams;

// --- text alignment ---

typedef enum {
  kCCTextAlignmentLeft = 0,
  kCCTextAlignmentCenter = 1,
  kCCTextAlignmentRight = 2,
} CCTextAlignment;

typedef enum {
  kCCVerticalTextAlignmentTop = 0,
  kCCVerticalTextAlignmentCenter = 1,
  kCCVerticalTextAlignmentBottom = 2,
} CCVerticalTextAlignment;

// --- layouts the GPU relies on ---

static_assert(sizeof(ccColor3B) == 3, "ccColor3B must pack to 3 bytes");
static_assert(sizeof(ccColor4B) == 4, "ccColor4B must pack to 4 bytes");
static_assert(sizeof(ccColor4F) == 16, "ccColor4F must be 16 bytes");
static_assert(sizeof(ccVertex2F) == 8 && sizeof(ccTex2F) == 8, "2-float records");
static_assert(sizeof(ccVertex3F) == 12, "ccVertex3F must be 12 bytes");

static_assert(sizeof(ccV3F_C4B_T2F) == 24, "ccV3F_C4B_T2F stride");
static_assert(offsetof(ccV3F_C4B_T2F, vertices) == 0, "position offset");
static_assert(offsetof(ccV3F_C4B_T2F, colors) == 12, "colour offset");
static_assert(offsetof(ccV3F_C4B_T2F, texCoords) == 16, "texture coordinate offset");

static_assert(sizeof(ccV2F_C4B_T2F) == 20, "ccV2F_C4B_T2F stride");
static_assert(offsetof(ccV2F_C4B_T2F, vertices) == 0, "position offset");
static_assert(offsetof(ccV2F_C4B_T2F, colors) == 8, "colour offset");
static_assert(offsetof(ccV2F_C4B_T2F, texCoords) == 12, "texture coordinate offset");

static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96, "quad size");
static_assert(offsetof(ccV3F_C4B_T2F_Quad, tl) == 0 && offsetof(ccV3F_C4B_T2F_Quad, bl) == 24 &&
                  offsetof(ccV3F_C4B_T2F_Quad, tr) == 48 && offsetof(ccV3F_C4B_T2F_Quad, br) == 72,
              "quad corner offsets");

static_assert(sizeof(ccQuad3) == 48, "grid tile size");
static_assert(offsetof(ccQuad3, bl) == 0 && offsetof(ccQuad3, br) == 12 &&
                  offsetof(ccQuad3, tl) == 24 && offsetof(ccQuad3, tr) == 36,
              "grid tile corner offsets");

static_assert(sizeof(ccBlendFunc) == 8 && sizeof(GLenum) == 4, "blend factors are 32-bit");
static_assert(sizeof(ccTexParams) == 16 && sizeof(GLuint) == 4, "texture parameters are 32-bit");
static_assert(sizeof(CCTextAlignment) == sizeof(int), "int-sized enumeration");
static_assert(sizeof(CCVerticalTextAlignment) == sizeof(int), "int-sized enumeration");

NS_CC_END
