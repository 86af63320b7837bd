/*
 * Keeps three matrix stacks (model-view, projection and texture) in one file-scope record, with a
 * pointer to the stack kmGLMatrixMode last selected. Every call reaches them through stacks(),
 * which seeds each stack with one identity on first use. Push, pop, load and multiply act only on
 * the last element of the current stack.
 */
#include "kazmath/GL/matrix.h"

#include <vector>

namespace {

struct Stacks {
  std::vector<kmMat4> modelview;
  std::vector<kmMat4> projection;
  std::vector<kmMat4> texture;
  std::vector<kmMat4>* current = nullptr;
};

Stacks g_stacks;

void seed(std::vector<kmMat4>& stack) {
  kmMat4 identity;
  kmMat4Identity(&identity);
  stack.assign(1, identity);
}

// The stacks, set up on first use (and again after kmGLFreeAll).
Stacks& stacks() {
  // A null current pointer marks the unseeded state, and kmGLFreeAll restores it.
  if (g_stacks.current == nullptr) {
    seed(g_stacks.modelview);
    seed(g_stacks.projection);
    seed(g_stacks.texture);
    g_stacks.current = &g_stacks.modelview;
  }
  return g_stacks;
}

std::vector<kmMat4>* stackFor(Stacks& s, kmGLEnum mode) {
  switch (mode) {
    case KM_GL_MODELVIEW:
      return &s.modelview;
    case KM_GL_PROJECTION:
      return &s.projection;
    case KM_GL_TEXTURE:
      return &s.texture;
    default:
      return nullptr;
  }
}

kmMat4& top() { return stacks().current->back(); }

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
  Stacks& s = stacks();
  // An unknown mode yields null here, so the current selection stays.
  if (std::vector<kmMat4>* stack = stackFor(s, mode)) {
    s.current = stack;
  }
}

void kmGLPushMatrix() {
  std::vector<kmMat4>& stack = *stacks().current;
  kmMat4 copy = stack.back();
  stack.push_back(copy);
}

void kmGLPopMatrix() {
  std::vector<kmMat4>& stack = *stacks().current;
  // Keeping the last matrix means top() never reads an empty vector.
  if (stack.size() > 1) {
    stack.pop_back();
  }
}

void kmGLLoadIdentity() { kmMat4Identity(&top()); }

void kmGLLoadMatrix(const kmMat4* pIn) { top() = *pIn; }

void kmGLMultMatrix(const kmMat4* pIn) {
  kmMat4& t = top();
  // Multiply computes into a temporary, so t can be both the output and an operand.
  kmMat4Multiply(&t, &t, pIn);
}

void kmGLTranslatef(float x, float y, float z) {
  kmMat4 translation;
  kmMat4Translation(&translation, x, y, z);
  kmGLMultMatrix(&translation);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut) {
  Stacks& s = stacks();
  if (std::vector<kmMat4>* stack = stackFor(s, mode)) {
    *pOut = stack->back();
  }
}

void kmGLFreeAll() {
  // Swapping with empty vectors releases their storage, which clear() would keep.
  std::vector<kmMat4>().swap(g_stacks.modelview);
  std::vector<kmMat4>().swap(g_stacks.projection);
  std::vector<kmMat4>().swap(g_stacks.texture);
  g_stacks.current = nullptr;
}
