#pragma once
// The game's three sprite programs, registered once by name in the engine's
// shader cache: "TKShaderEnableNodeRGBA" (texture as is),
// "TKShaderDisableNodeRGBA" (grey) and "TKShaderHighlightedNodeRGBA"
// (brightened). All three ignore the node's colour and opacity.

#include "engine2d.h"

namespace TillKeep {

class TKShaderCache : public engine2d::CCNode {
 public:
  static TKShaderCache* shared();

  void loadAllShader();
  /// Compiles, links and registers the program of index 0, 1 or 2.
  void loadShader(engine2d::CCGLProgram* program, int index);

 private:
  TKShaderCache();
};

}  // namespace TillKeep
