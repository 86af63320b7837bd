#pragma once
// Fixed-function style matrix stacks on top of the matrix kit. Each stack
// starts with one identity matrix and model-view is current; kmGLFreeAll()
// returns to that state. Main (GL) thread only.

#include "kazmath/mat4.h"
#include "kazmath/vec3.h"

typedef unsigned int kmGLEnum;

#define KM_GL_MODELVIEW 0x1700
#define KM_GL_PROJECTION 0x1701
#define KM_GL_TEXTURE 0x1702

/// Selects the stack that the other calls work on; an unknown mode is ignored.
void kmGLMatrixMode(kmGLEnum mode);

/// Pushes a copy of the current top.
void kmGLPushMatrix();

/// Drops the current top; the last matrix of a stack is never dropped.
void kmGLPopMatrix();

/// top := identity.
void kmGLLoadIdentity();

/// top := *pIn.
void kmGLLoadMatrix(const kmMat4* pIn);

/// top := top × *pIn.
void kmGLMultMatrix(const kmMat4* pIn);

/// top := top × translation (x, y, z).
void kmGLTranslatef(float x, float y, float z);

/// Copies the top of the stack `mode` into *pOut; an unknown mode leaves
/// *pOut untouched.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut);

/// Frees every stack; the next call starts again from the first-use state.
void kmGLFreeAll();
