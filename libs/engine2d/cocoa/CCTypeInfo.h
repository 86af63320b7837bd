#pragma once
// engine2d::TypeInfo, the class-id interface of the director, the file
// utilities and the call-function actions, and getHashCodeByString, which
// turns a class-chosen type name into that id. Both live with the platform
// layer, which needed them first; this header is the name the object model
// offers for them.

#include "platform/CCTypeInfo.h"
