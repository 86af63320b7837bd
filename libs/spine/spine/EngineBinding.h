#pragma once
// What the readers need from the engine (EngineBinding.cpp): page textures.

#include <string>

struct spAtlas;

/// The largest atlas text the readers take.
constexpr int kSpMaxAtlasBytes = 1 << 20;

/// Loads every page image of the atlas through the engine's texture cache
/// (relative to `folder`), retaining each; a page without a size takes its
/// image's. False, with a log line, when an image cannot be loaded.
bool spAtlas_loadPageTextures(spAtlas* atlas, const std::string& folder);
