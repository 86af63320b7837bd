#pragma once
// The skeletal-animation runtime in one header.
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/CCSkeleton.h"
#include "spine/CCSkeletonAnimation.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
