/*
 * Collects sprite quads into one process-wide pending batch and draws them with a single
 * glDrawArrays of triangles. ccQuadBatchAppend moves each quad's four corners by the current
 * model-view on the CPU and stores six vertices for it. Before appending, it flushes whenever the
 * program, texture, blend function or projection differ from the batch's. ccQuadBatchFlush binds
 * the recorded state, sets the built-in uniforms from the stored projection, draws and clears. The
 * batch holds one reference on its program while quads wait, and clear() drops it; the drawing
 * flag keeps state-cache calls made inside a flush from flushing again.
 */
#include "shaders/ccQuadBatch.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "CCDirector.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/mat4.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

// Program, texture, blend and projection hold for every vertex in the vector, because any change
// flushes before the next quad is appended.
struct PendingBatch {
  CCGLProgram* program = nullptr;  // retained while quads wait
  GLuint texture = 0;
  ccBlendFunc blend = {GL_ONE, GL_ZERO};
  kmMat4 projection;
  // Six vertices a quad: the two triangles of its strip.
  std::vector<ccV3F_C4B_T2F> vertices;
  // True only inside ccQuadBatchFlush. The state-cache calls it makes, which flush the batch
  // themselves, then return at once instead of recursing, and a discard leaves the vertices alone.
  bool drawing = false;
};

PendingBatch& pending() {
  // A function-local static: built on first use, one for the whole process.
  static PendingBatch batch;
  return batch;
}

void clear(PendingBatch& batch) {
  batch.vertices.clear();
  // The pointer is nulled before release, so the batch never points at a program it no longer
  // holds.
  if (batch.program != nullptr) {
    CCGLProgram* program = batch.program;
    batch.program = nullptr;
    program->release();
  }
}

// The program's built-in uniforms for quads already in the projection's
// space: the model-view is the identity (the batch only takes programs that
// do not read it alone), so the product is the projection itself. The time
// uniforms as a single sprite's draw sets them.
void setBuiltinUniforms(CCGLProgram* program, kmMat4& projection) {
  program->setUniformLocationWithMatrix4fv(program->getBuiltinUniformLocation(kCCUniformPMatrix),
                                           projection.mat, 1);
  program->setUniformLocationWithMatrix4fv(program->getBuiltinUniformLocation(kCCUniformMVPMatrix),
                                           projection.mat, 1);
  if (program->usesTime()) {
    CCDirector* director = CCDirector::sharedDirector();
    // Seconds of animation are frames times interval: 120 frames at 1/60 s give 2, so CC_Time
    // becomes (0.2, 2, 4, 8).
    const float time = static_cast<float>(static_cast<double>(director->getTotalFrames()) *
                                          director->getAnimationInterval());
    program->setUniformLocationWith4f(program->getBuiltinUniformLocation(kCCUniformTime),
                                      time / 10.0f, time, time * 2, time * 4);
    program->setUniformLocationWith4f(program->getBuiltinUniformLocation(kCCUniformSinTime),
                                      time / 8.0f, time / 4.0f, time / 2.0f, sinf(time));
    program->setUniformLocationWith4f(program->getBuiltinUniformLocation(kCCUniformCosTime),
                                      time / 8.0f, time / 4.0f, time / 2.0f, cosf(time));
  }
}

}  // namespace

bool ccQuadBatchAccepts(CCGLProgram* program) {
  // Needs a linked program that declares neither CC_MVMatrix nor CC_Random01; a location below
  // zero means the shader does not use that uniform.
  return program != nullptr && program->getProgram() != 0 &&
         program->getBuiltinUniformLocation(kCCUniformMVMatrix) < 0 &&
         program->getBuiltinUniformLocation(kCCUniformRandom01) < 0;
}

bool ccQuadBatchAppend(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                       const ccV3F_C4B_T2F_Quad& quad) {
  kmMat4 mv;
  kmGLGetMatrix(KM_GL_MODELVIEW, &mv);
  const float* m = mv.mat;
  // The bottom row of the column-major matrix must be (0, 0, 0, 1). Only then does the affine
  // product in place() give the same position the shader would compute.
  if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) {
    return false;
  }
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);

  PendingBatch& batch = pending();
  // Projections are compared bytewise, so any change, however small, starts a new batch.
  if (!batch.vertices.empty() &&
      (batch.program != program || batch.texture != texture || batch.blend.src != blend.src ||
       batch.blend.dst != blend.dst ||
       memcmp(batch.projection.mat, projection.mat, sizeof(projection.mat)) != 0)) {
    ccQuadBatchFlush();
  }
  if (batch.vertices.empty()) {
    // Retaining before releasing keeps the program alive when the same one is set again.
    program->retain();
    if (batch.program != nullptr) {
      batch.program->release();
    }
    batch.program = program;
    batch.texture = texture;
    batch.blend = blend;
    batch.projection = projection;
  }

  auto place = [m](const ccV3F_C4B_T2F& in) {
    ccV3F_C4B_T2F out = in;
    const float x = in.vertices.x;
    const float y = in.vertices.y;
    const float z = in.vertices.z;
    out.vertices.x = m[0] * x + m[4] * y + m[8] * z + m[12];
    out.vertices.y = m[1] * x + m[5] * y + m[9] * z + m[13];
    out.vertices.z = m[2] * x + m[6] * y + m[10] * z + m[14];
    return out;
  };
  const ccV3F_C4B_T2F tl = place(quad.tl);
  const ccV3F_C4B_T2F bl = place(quad.bl);
  const ccV3F_C4B_T2F tr = place(quad.tr);
  const ccV3F_C4B_T2F br = place(quad.br);
  std::vector<ccV3F_C4B_T2F>& out = batch.vertices;
  // Triangles tl-bl-tr and bl-tr-br cover the quad; two appended quads make 12 vertices and a
  // pending count of 2.
  out.push_back(tl);
  out.push_back(bl);
  out.push_back(tr);
  out.push_back(bl);
  out.push_back(tr);
  out.push_back(br);
  return true;
}

void ccQuadBatchFlush() {
  PendingBatch& batch = pending();
  // Nothing happens when the batch is empty or a flush is already running.
  if (batch.drawing || batch.vertices.empty()) {
    return;
  }
  batch.drawing = true;
  CCGLProgram* program = batch.program;
  program->use();
  setBuiltinUniforms(program, batch.projection);
  ccGLBlendFunc(batch.blend.src, batch.blend.dst);
  ccGLBindTexture2D(batch.texture);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
  ccGLVertexAttribPointersV3F_C4B_T2F(batch.vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
  ++g_uNumberOfDraws;
  clear(batch);
  batch.drawing = false;
}

unsigned int ccQuadBatchPendingQuads() {
  return static_cast<unsigned int>(pending().vertices.size() / 6);
}

void ccQuadBatchDiscard() {
  PendingBatch& batch = pending();
  // During a flush the vertices are still in use by the draw call.
  if (!batch.drawing) {
    clear(batch);
  }
}

NS_CC_END
