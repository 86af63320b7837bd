/*
 * Declares the base of the layout loaders: the numeric property-type codes, two structs that carry
 * resolved callbacks, and CCNodeLoader. Its protected virtuals come in pairs: a parsePropType
 * method decodes one value of a type from the CCBReader, and an onHandlePropType method receives
 * that value along with the property name, the node and its parent. A caller first gets a node
 * from loadCCNode and then passes it to parseProperties, since the latter needs an existing node.
 * One dictionary member collects the custom properties while a node is read, so it is state kept
 * on the loader between calls.
 */
#pragma once
// The base of every node loader: creates the node of one class and reads a
// node record's property block, decoding each property with the parse
// operation of its type and handing the value to the handler of that type.
// The base handlers know the properties every node has; subclasses override
// createCCNode and the handlers of their types and pass every name they do
// not know to their base class.
//
//   class FarmSignLoader : public CCNodeLoader {
//    public:
//     static FarmSignLoader* loader();
//    protected:
//     CCNode* createCCNode(CCNode* parent, CCBReader* reader) override;
//     void onHandlePropTypeText(CCNode* node, CCNode* parent, const char* name,
//                               const char* text, CCBReader* reader) override;
//   };

#include <string>

#include "CCBReader/CCBValue.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "ccTypes.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

// The types below live in the extension namespace opened by this macro, while engine types are
// always written with the full ::engine2d qualifier.
NS_CC_EXT_BEGIN

class CCBReader;

/// A resolved menu callback of a Block property.
struct BlockData {
  ::engine2d::SEL_MenuHandler mSELMenuHandler;
  ::engine2d::CCObject* mTarget;  // not retained
};

/// A resolved control callback of a BlockCCControl property.
struct BlockCCControlData {
  // The handler is only half of the callback; it is stored beside mTarget, and the two must be
  // used together.
  SEL_CCControlHandler mSELCCControlHandler;
  ::engine2d::CCObject* mTarget;  // not retained
  // Held as a plain int, so any combination of control-event values fits without a dedicated type.
  int mControlEvents;
};

/// Property-type codes of a layout file.
enum {
  // Each value is the number written in a layout file, so the explicit numbers fix the format:
  // renumbering or reordering entries would make existing files decode with the wrong parser. A
  // new type would need the next free number, 28, rather than a slot in the middle.
  kCCBPropTypePosition = 0,
  kCCBPropTypeSize = 1,
  kCCBPropTypePoint = 2,
  kCCBPropTypePointLock = 3,
  kCCBPropTypeScaleLock = 4,
  kCCBPropTypeDegrees = 5,
  kCCBPropTypeInteger = 6,
  kCCBPropTypeFloat = 7,
  kCCBPropTypeFloatVar = 8,
  kCCBPropTypeCheck = 9,
  kCCBPropTypeSpriteFrame = 10,
  kCCBPropTypeTexture = 11,
  kCCBPropTypeByte = 12,
  kCCBPropTypeColor3 = 13,
  kCCBPropTypeColor4FVar = 14,
  kCCBPropTypeFlip = 15,
  kCCBPropTypeBlendmode = 16,
  kCCBPropTypeFntFile = 17,
  kCCBPropTypeText = 18,
  kCCBPropTypeFontTTF = 19,
  kCCBPropTypeIntegerLabeled = 20,
  kCCBPropTypeBlock = 21,
  kCCBPropTypeAnimation = 22,
  kCCBPropTypeCCBFile = 23,
  kCCBPropTypeString = 24,
  kCCBPropTypeBlockCCControl = 25,
  kCCBPropTypeFloatScale = 26,
  kCCBPropTypeFloatXY = 27,
};

// Derives from CCObject so loaders share the engine's reference counting, and a subclass extends
// it by overriding the virtual parse and handle methods below.
class CCNodeLoader : public ::engine2d::CCObject {
 public:
  CCNodeLoader();
  // Marked override, so deleting a loader through a CCObject pointer still runs this destructor.
  ~CCNodeLoader() override;
  // Copying is removed because a copy would duplicate the raw m_pCustomProperties pointer, leaving
  // two loaders holding one dictionary.
  CCNodeLoader(const CCNodeLoader&) = delete;
  CCNodeLoader& operator=(const CCNodeLoader&) = delete;

  /// A new autoreleased loader.
  static CCNodeLoader* loader();

  /// The node of this loader's class, not yet added to `pParent`.
  virtual ::engine2d::CCNode* loadCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader);
  /// Reads the record's property block and applies it to `pNode`. A
  /// property type that the format does not know stops the reader.
  virtual void parseProperties(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               CCBReader* pCCBReader);
  /// The custom properties (name -> CCBValue) of the node whose properties
  /// were read last.
  virtual ::engine2d::CCDictionary* getCustomProperties();

 protected:
  // The creation hook; it receives the parent and the reader, so the node a subclass makes can
  // depend on either of them.
  virtual ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader);

  // Seven parsers get the property name as well: Position, ScaleLock, Degrees, Check, SpriteFrame,
  // Byte and Color3. They can therefore decode differently by name, while the other parsers see
  // only the node, parent and reader.
  virtual ::engine2d::CCPoint parsePropTypePosition(::engine2d::CCNode* pNode,
                                                    ::engine2d::CCNode* pParent,
                                                    CCBReader* pCCBReader,
                                                    const char* pPropertyName);
  // Point and PointLock decode to the same CCPoint type, so only the type code and the handler
  // that is called tell them apart.
  virtual ::engine2d::CCPoint parsePropTypePoint(::engine2d::CCNode* pNode,
                                                 ::engine2d::CCNode* pParent,
                                                 CCBReader* pCCBReader);
  virtual ::engine2d::CCPoint parsePropTypePointLock(::engine2d::CCNode* pNode,
                                                     ::engine2d::CCNode* pParent,
                                                     CCBReader* pCCBReader);
  // Size decodes to a CCSize rather than a CCPoint, even if both hold two numbers, so its handler
  // gets width and height members.
  virtual ::engine2d::CCSize parsePropTypeSize(::engine2d::CCNode* pNode,
                                               ::engine2d::CCNode* pParent, CCBReader* pCCBReader);
  // Returns a pointer, not a value, so how many floats lie behind it is fixed by the type and not
  // by this signature; the matching handler takes the same float pointer.
  virtual float* parsePropTypeScaleLock(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                        CCBReader* pCCBReader, const char* pPropertyName);
  // Float, Degrees and FloatScale all decode to a plain float, so each handler must know which one
  // it was given from the method that was called, not from the value.
  virtual float parsePropTypeFloat(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                   CCBReader* pCCBReader);
  virtual float parsePropTypeDegrees(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                     CCBReader* pCCBReader, const char* pPropertyName);
  virtual float parsePropTypeFloatScale(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                        CCBReader* pCCBReader);
  // Integer and IntegerLabeled both yield int; they stay separate types, so a subclass can treat
  // labeled values differently in its own handler.
  virtual int parsePropTypeInteger(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                   CCBReader* pCCBReader);
  virtual int parsePropTypeIntegerLabeled(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                          CCBReader* pCCBReader);
  // Like ScaleLock, the result is a float pointer whose element count is set by the type.
  virtual float* parsePropTypeFloatVar(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       CCBReader* pCCBReader);
  virtual bool parsePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                  CCBReader* pCCBReader, const char* pPropertyName);
  virtual ::engine2d::CCSpriteFrame* parsePropTypeSpriteFrame(::engine2d::CCNode* pNode,
                                                              ::engine2d::CCNode* pParent,
                                                              CCBReader* pCCBReader,
                                                              const char* pPropertyName);
  virtual ::engine2d::CCAnimation* parsePropTypeAnimation(::engine2d::CCNode* pNode,
                                                          ::engine2d::CCNode* pParent,
                                                          CCBReader* pCCBReader);
  virtual ::engine2d::CCTexture2D* parsePropTypeTexture(::engine2d::CCNode* pNode,
                                                        ::engine2d::CCNode* pParent,
                                                        CCBReader* pCCBReader);
  // Yields an unsigned char, so the decoded value ranges from 0 to 255.
  virtual unsigned char parsePropTypeByte(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                          CCBReader* pCCBReader, const char* pPropertyName);
  virtual ::engine2d::ccColor3B parsePropTypeColor3(::engine2d::CCNode* pNode,
                                                    ::engine2d::CCNode* pParent,
                                                    CCBReader* pCCBReader,
                                                    const char* pPropertyName);
  // Color4FVar is passed as a pointer, while Color3 returns a ccColor3B by value; handlers follow
  // the same split.
  virtual ::engine2d::ccColor4F* parsePropTypeColor4FVar(::engine2d::CCNode* pNode,
                                                         ::engine2d::CCNode* pParent,
                                                         CCBReader* pCCBReader);
  // Flip yields a bool pointer, not a single bool, so its handler reads more than one flag from
  // it.
  virtual bool* parsePropTypeFlip(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                  CCBReader* pCCBReader);
  // The method is named BlendFunc, while the matching type code is named Blendmode.
  virtual ::engine2d::ccBlendFunc parsePropTypeBlendFunc(::engine2d::CCNode* pNode,
                                                         ::engine2d::CCNode* pParent,
                                                         CCBReader* pCCBReader);
  // The four string parsers return std::string, but their handlers take const char*. Nothing in
  // these signatures makes the pointer outlive the handler call, so a handler that keeps the text
  // must copy it.
  virtual std::string parsePropTypeFntFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                           CCBReader* pCCBReader);
  virtual std::string parsePropTypeString(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                          CCBReader* pCCBReader);
  virtual std::string parsePropTypeText(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                        CCBReader* pCCBReader);
  virtual std::string parsePropTypeFontTTF(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                           CCBReader* pCCBReader);
  // Returns a BlockData whose mTarget is not retained, so the callback is valid only while that
  // target stays alive elsewhere.
  virtual BlockData* parsePropTypeBlock(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                        CCBReader* pCCBReader);
  // Same as Block, with the control events added to the target and handler.
  virtual BlockCCControlData* parsePropTypeBlockCCControl(::engine2d::CCNode* pNode,
                                                          ::engine2d::CCNode* pParent,
                                                          CCBReader* pCCBReader);
  // Unlike the other parsers it returns a whole node, which the matching handler receives as
  // pCCBFileNode.
  virtual ::engine2d::CCNode* parsePropTypeCCBFile(::engine2d::CCNode* pNode,
                                                   ::engine2d::CCNode* pParent,
                                                   CCBReader* pCCBReader);
  // FloatXY shares the float-pointer shape of FloatVar and ScaleLock.
  virtual float* parsePropTypeFloatXY(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                      CCBReader* pCCBReader);

  // Handlers put the decoded value before the reader, whereas parsers take the reader third. When
  // overriding, a mismatched parameter order fails to compile with override, and without override
  // it quietly declares a new function that is never called.
  virtual void onHandlePropTypePosition(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                        const char* pPropertyName, ::engine2d::CCPoint pPosition,
                                        CCBReader* pCCBReader);
  // Point and PointLock handlers both get a CCPoint by value, so a subclass can change its copy
  // freely.
  virtual void onHandlePropTypePoint(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                     const char* pPropertyName, ::engine2d::CCPoint pPoint,
                                     CCBReader* pCCBReader);
  virtual void onHandlePropTypePointLock(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                         const char* pPropertyName, ::engine2d::CCPoint pPointLock,
                                         CCBReader* pCCBReader);
  virtual void onHandlePropTypeSize(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                    const char* pPropertyName, ::engine2d::CCSize pSize,
                                    CCBReader* pCCBReader);
  // Receives the same float pointer that parsePropTypeScaleLock returned.
  virtual void onHandlePropTypeScaleLock(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                         const char* pPropertyName, float* pScaleLock,
                                         CCBReader* pCCBReader);
  // The three float handlers differ only in which type code led to them.
  virtual void onHandlePropTypeFloat(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                     const char* pPropertyName, float pFloat,
                                     CCBReader* pCCBReader);
  virtual void onHandlePropTypeDegrees(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName, float pDegrees,
                                       CCBReader* pCCBReader);
  virtual void onHandlePropTypeFloatScale(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                          const char* pPropertyName, float pFloatScale,
                                          CCBReader* pCCBReader);
  // Both integer handlers take int; the labeled one is a separate override point.
  virtual void onHandlePropTypeInteger(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName, int pInteger,
                                       CCBReader* pCCBReader);
  virtual void onHandlePropTypeIntegerLabeled(::engine2d::CCNode* pNode,
                                              ::engine2d::CCNode* pParent,
                                              const char* pPropertyName, int pIntegerLabeled,
                                              CCBReader* pCCBReader);
  // The parameter is named pFoatVar here and in the FloatXY handler, so both take a float pointer
  // with the same name.
  virtual void onHandlePropTypeFloatVar(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                        const char* pPropertyName, float* pFoatVar,
                                        CCBReader* pCCBReader);
  virtual void onHandlePropTypeFloatXY(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName, float* pFoatVar,
                                       CCBReader* pCCBReader);
  // The only handler that takes a plain bool; Flip's handler takes a bool pointer.
  virtual void onHandlePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                     const char* pPropertyName, bool pCheck, CCBReader* pCCBReader);
  // Gets the frame pointer that the SpriteFrame parser returned.
  virtual void onHandlePropTypeSpriteFrame(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                           const char* pPropertyName,
                                           ::engine2d::CCSpriteFrame* pCCSpriteFrame,
                                           CCBReader* pCCBReader);
  // Takes a CCAnimation pointer; nothing in this signature says whether the handler must retain
  // it.
  virtual void onHandlePropTypeAnimation(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                         const char* pPropertyName,
                                         ::engine2d::CCAnimation* pCCAnimation,
                                         CCBReader* pCCBReader);
  // Takes a CCTexture2D pointer, as decoded by parsePropTypeTexture.
  virtual void onHandlePropTypeTexture(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName,
                                       ::engine2d::CCTexture2D* pCCTexture2D,
                                       CCBReader* pCCBReader);
  // Takes the byte from parsePropTypeByte, in the range 0 to 255.
  virtual void onHandlePropTypeByte(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                    const char* pPropertyName, unsigned char pByte,
                                    CCBReader* pCCBReader);
  // Color3 arrives by value, so the handler gets its own copy.
  virtual void onHandlePropTypeColor3(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                      const char* pPropertyName, ::engine2d::ccColor3B pCCColor3B,
                                      CCBReader* pCCBReader);
  // Color4FVar arrives by pointer, matching what its parser returns.
  virtual void onHandlePropTypeColor4FVar(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                          const char* pPropertyName,
                                          ::engine2d::ccColor4F* pCCColor4FVar,
                                          CCBReader* pCCBReader);
  // The bool pointer from parsePropTypeFlip.
  virtual void onHandlePropTypeFlip(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                    const char* pPropertyName, bool* pFlip, CCBReader* pCCBReader);
  // A ccBlendFunc by value, matching its parser.
  virtual void onHandlePropTypeBlendFunc(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                         const char* pPropertyName,
                                         ::engine2d::ccBlendFunc pCCBlendFunc,
                                         CCBReader* pCCBReader);
  // The four text handlers get a const char* built from the parser's std::string.
  virtual void onHandlePropTypeFntFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName, const char* pFntFile,
                                       CCBReader* pCCBReader);
  virtual void onHandlePropTypeString(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                      const char* pPropertyName, const char* pString,
                                      CCBReader* pCCBReader);
  virtual void onHandlePropTypeText(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                    const char* pPropertyName, const char* pText,
                                    CCBReader* pCCBReader);
  virtual void onHandlePropTypeFontTTF(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName, const char* pFontTTF,
                                       CCBReader* pCCBReader);
  // The BlockData pointer's target is not retained, so the handler must not outlive it by keeping
  // the callback.
  virtual void onHandlePropTypeBlock(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                     const char* pPropertyName, BlockData* pBlockData,
                                     CCBReader* pCCBReader);
  // Same as Block, with the control-event mask read from mControlEvents.
  virtual void onHandlePropTypeBlockCCControl(::engine2d::CCNode* pNode,
                                              ::engine2d::CCNode* pParent,
                                              const char* pPropertyName,
                                              BlockCCControlData* pBlockCCControlData,
                                              CCBReader* pCCBReader);
  // Receives the node built by parsePropTypeCCBFile; the node is handed over, not created here.
  virtual void onHandlePropTypeCCBFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                       const char* pPropertyName, ::engine2d::CCNode* pCCBFileNode,
                                       CCBReader* pCCBReader);

  /// Stores `value` as the custom property `name` of the node being read.
  void setCustomProperty(const char* name, CCBValue* value);

  ::engine2d::CCDictionary* m_pCustomProperties;
};

// Closes the extension namespace opened before the declarations.
NS_CC_EXT_END
