#pragma once
// Texture atlases in the text format: pages (an image file each) and named
// regions on them.
//
//   page.png
//   size: 64,64
//   format: RGBA8888
//   filter: Linear,Linear
//   repeat: none
//   head
//     rotate: false
//     xy: 2, 2
//     size: 20, 20
//     orig: 20, 20
//     offset: 0, 0
//     index: -1
//
// A blank line ends a page. Readers are bounded: oversized input, malformed
// numbers, regions outside their page and page names that leave the atlas's
// folder give null.

#include <memory>
#include <string>
#include <vector>

namespace engine2d {
class CCTexture2D;
}

struct spAtlasPage {
  spAtlasPage() = default;
  ~spAtlasPage();
  spAtlasPage(const spAtlasPage&) = delete;
  spAtlasPage& operator=(const spAtlasPage&) = delete;

  std::string name;
  int width = 0;
  int height = 0;
  /// Retained while the atlas lives; null for atlases parsed without textures.
  engine2d::CCTexture2D* texture = nullptr;
};

struct spAtlasRegion {
  std::string name;
  spAtlasPage* page = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  int originalWidth = 0, originalHeight = 0;
  int offsetX = 0, offsetY = 0;
  int index = -1;
  bool rotate = false;
  /// Texture coordinates of the region's corners on its page.
  float u = 0, v = 0, u2 = 0, v2 = 0;
};

/// Owns its pages (and their textures) and regions.
struct spAtlas {
  std::vector<std::unique_ptr<spAtlasPage>> pages;
  std::vector<std::unique_ptr<spAtlasRegion>> regions;
};

/// Reads an atlas file and loads its page images through the engine's texture
/// cache (relative to the atlas's folder). Null when the file is missing or
/// malformed or a page image cannot be loaded.
spAtlas* spAtlas_readAtlasFile(const char* path);
/// Parses atlas text. With loadTextures, page images are loaded from `dir`.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, bool loadTextures);
void spAtlas_dispose(spAtlas* atlas);
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);
