#pragma once
// The engine extensions' public interface in one header (namespace
// engine2d::extension). Each area keeps its own block; add a header to the
// block of its area.

#include "engine2d.h"

// --- network: HTTP client ---
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

// --- layout reader: reader, node loaders, timelines ---
#include "CCBReader/CCBAnimationActions.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCBHelpers.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCBSequenceProperty.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/CCControlButtonLoader.h"
#include "CCBReader/CCControlLoader.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCLabelBMFontLoader.h"
#include "CCBReader/CCLabelTTFLoader.h"
#include "CCBReader/CCLayerColorLoader.h"
#include "CCBReader/CCLayerGradientLoader.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuItemLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "CCBReader/CCParticleSystemQuadLoader.h"
#include "CCBReader/CCScale9SpriteLoader.h"
#include "CCBReader/CCScrollViewLoader.h"
#include "CCBReader/CCSpriteLoader.h"
#include "audio/SimpleAudioEngine.h"

// --- GUI: controls, nine-slice sprite ---
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCControlUtils.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"

// --- GUI: scroll view, table view ---
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCSorting.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"

// --- GUI: edit box ---
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/CCEditBoxImpl.h"
