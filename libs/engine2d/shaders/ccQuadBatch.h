#pragma once
// The pending batch of sprite quads: consecutive sprites that share shader
// program, texture, blend function and projection are drawn with one
// glDrawArrays. A sprite's draw appends its quad, already moved into the
// space the projection expects (its model-view applied on the CPU); the
// batch is drawn before anything else reaches GL: every function of the GL
// state cache, a uniform write that changes a value, a scissor, viewport,
// clear or render target change, and the end of the director's frame each
// draw it first. Code that calls GL past the state cache calls
// ccQuadBatchFlush() itself first. GL thread only.

#include <GLES2/gl2.h>

#include "ccTypes.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCGLProgram;

/// Whether quads drawn with `program` may wait in the batch: it uses neither
/// the model-view matrix by itself (the quads' model-view is applied on the
/// CPU) nor a per-draw random value.
bool ccQuadBatchAccepts(CCGLProgram* program);

/// Appends `quad` (in the current node's space) under the current model-view
/// and projection matrices; draws the pending quads first when the program,
/// texture, blend function or projection differ from theirs. False, with
/// nothing appended, when the model-view is not affine (the caller draws
/// the quad itself).
bool ccQuadBatchAppend(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                       const ccV3F_C4B_T2F_Quad& quad);

/// Draws the pending quads in one call (and counts it in g_uNumberOfDraws);
/// nothing when none are pending or while the batch itself is drawing.
void ccQuadBatchFlush();

/// Quads waiting to be drawn.
unsigned int ccQuadBatchPendingQuads();

/// Forgets the pending quads without drawing them (the context ends).
void ccQuadBatchDiscard();

NS_CC_END
