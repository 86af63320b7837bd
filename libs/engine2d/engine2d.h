#pragma once
// The engine's public interface in one header. Each area keeps its own block;
// add a header to the block of its area.

// --- platform: common ---
#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"

// --- cocoa: object model, containers, geometry ---

// --- support: math kit, text helpers, value types ---

// --- platform: application, GL view, files, property lists, settings ---

// --- dispatchers: touch, keypad, text input ---

// --- base: director, scheduler, nodes, notification center ---

// --- network: HTTP client ---

// --- actions ---

// --- rendering: shaders, primitives, camera, textures ---

// --- sprites ---
