#pragma once
// Test double of the game object manager: holds a real player and a real
// session, made on first use and replaced by reset().

#include "Controller/TKGameObjectManager.h"
