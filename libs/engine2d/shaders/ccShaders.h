#pragma once
// Sources of the built-in shader programs. CCGLProgram puts a precision line
// and the declarations of the built-in uniforms (CC_PMatrix, CC_MVMatrix,
// CC_MVPMatrix, CC_Time, CC_SinTime, CC_CosTime, CC_Random01) in front of
// each of them.

#include <GLES2/gl2.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Position only; colour and point size from the uniforms u_color and
/// u_pointSize (the drawing primitives).
extern const GLchar* ccPosition_uColor_vert;
extern const GLchar* ccPosition_uColor_frag;

/// Position and per-vertex colour.
extern const GLchar* ccPositionColor_vert;
extern const GLchar* ccPositionColor_frag;

/// Position and texture coordinates: the texel as it is.
extern const GLchar* ccPositionTexture_vert;
extern const GLchar* ccPositionTexture_frag;

/// Position and texture coordinates: the texel times the uniform u_color.
extern const GLchar* ccPositionTexture_uColor_vert;
extern const GLchar* ccPositionTexture_uColor_frag;

/// Position, colour and texture coordinates: the colour times the texel.
extern const GLchar* ccPositionTextureColor_vert;
extern const GLchar* ccPositionTextureColor_frag;

/// As above, discarding fragments whose texel alpha is at most CC_alpha_value.
extern const GLchar* ccPositionTextureColorAlphaTest_frag;

/// Alpha-only textures: the colour's rgb, alpha = colour alpha × texel alpha.
extern const GLchar* ccPositionTextureA8Color_vert;
extern const GLchar* ccPositionTextureA8Color_frag;

/// Premultiplied colour inside the unit circle of the texture coordinates,
/// transparent outside it.
extern const GLchar* ccPositionColorLengthTexture_vert;
extern const GLchar* ccPositionColorLengthTexture_frag;

NS_CC_END
