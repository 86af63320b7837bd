#pragma once
// The engine's public interface in one header. Each area keeps its own block;
// add a header to the block of its area.

// --- platform: common ---
#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"

// --- cocoa: object model, containers, geometry ---
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"
#include "support/data_support/ccCArray.h"

// --- support: math kit, text helpers, value types ---
#include "ccTypes.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/kazmath.h"
#include "support/CCPointExtension.h"
#include "support/TransformUtils.h"
#include "support/base64.h"
#include "support/ccUTF8.h"
#include "support/ccUtils.h"

// --- platform: application, GL view, files, property lists, settings ---
#include "platform/CCAccelerometer.h"
#include "platform/CCAccelerometerDelegate.h"
#include "platform/CCApplicationProtocol.h"
#include "platform/CCDevice.h"
#include "platform/CCEGLViewProtocol.h"
#include "platform/CCFileUtils.h"
#include "platform/CCSAXParser.h"
#include "platform/CCThread.h"
#include "platform/CCTime.h"
#include "platform/CCTypeInfo.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/user_default/CCUserDefault.h"

// --- dispatchers: touch, keypad, text input ---
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "text_input_node/CCIMEDelegate.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchHandler.h"

// --- base: director, scheduler, nodes, notification center ---
#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCTypeInfo.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "script_support/CCScriptSupport.h"
#include "support/CCNotificationCenter.h"
#include "support/component/CCComponent.h"
#include "support/component/CCComponentContainer.h"

// --- network: HTTP client ---
// The HTTP client (engine2d::extension::CCHttpClient) is part of the
// extensions library: include "extensions.h" or "network/HttpClient.h".

// --- actions ---
#include "actions/CCAction.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionGrid.h"
#include "actions/CCActionTiledGrid.h"

// --- rendering: shaders, primitives, camera, textures ---
#include "CCCamera.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "effects/CCGrabber.h"
#include "effects/CCGrid.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLFunctionTable.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccShaders.h"
#include "support/zip_support/ZipUtils.h"
#include "textures/CCPixelConvert.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTextureETC.h"
#include "textures/CCTexturePVR.h"

// --- sprites ---
#include "actions/CCActionAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureAtlas.h"

// --- labels ---
#include "base_nodes/CCAtlasNode.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"

// --- particles ---
#include "particle_nodes/CCParticleSystem.h"
#include "particle_nodes/CCParticleSystemQuad.h"

// --- progress timer, orbit camera, point array, progress actions ---
#include "actions/CCActionCamera.h"
#include "actions/CCActionCatmullRom.h"
#include "actions/CCActionProgressTimer.h"
#include "misc_nodes/CCProgressTimer.h"
