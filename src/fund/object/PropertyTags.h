// Property tags: bare class records under which classes register their
// properties ("PropVisible", "PropColor", ...), and which also serve as node
// link types ("PropRenderingOperationSet", "PropRenderingOperationDraw").
//
// All 137 general tags are created together, in the order of the list below,
// the first time any of them is used and during static initialisation. The
// name "PropControllerComponentWorkingWith" is taken by two records; the
// registry finds the first, the second is reached as
// `PropControllerComponentWorkingWithSecond`. The five tags of the "Object"
// record are created with that record. Tags no class uses still exist.
#pragma once

namespace tz2 {

// The accessors below only hand out references, so the incomplete type is enough here, and code
// that merely passes a tag on needs no more. Code that calls a member of a tag, such as getBase or
// getNameDiskSize, must include fund/object/Rtti.h itself. Tags are built with a null base, so a
// walk up the base chain from one ends after the tag itself. Keep a tag by reference or pointer:
// class records are told apart by address, as Object::isExactly does, and a second record with the
// same text would not count as the same one.
class Rtti;

// X(accessor, record name) for every general tag, in creation order.
#define TZ2_PROPERTY_TAGS(X)                                                          \
    X(PropEnabled, "PropEnabled")                                                     \
    X(PropOver, "PropOver")                                                           \
    X(PropPressed, "PropPressed")                                                     \
    X(PropPressedUnchecked, "PropPressedUnchecked")                                   \
    X(PropPressedChecked, "PropPressedChecked")                                       \
    X(PropChecked, "PropChecked")                                                     \
    X(PropUnchecked, "PropUnchecked")                                                 \
    X(PropInteractors, "PropInteractors")                                             \
    X(PropNrInteractors, "PropNrInteractors")                                         \
    X(PropButtonClicked, "PropButtonClicked")                                         \
    X(PropRadiobuttons, "PropRadiobuttons")                                           \
    X(PropNrRadiobuttons, "PropNrRadiobuttons")                                       \
    X(PropRadiobuttonGroup, "PropRadiobuttonGroup")                                   \
    X(PropUIListening, "PropUIListening")                                             \
    X(PropTableStart, "PropTableStart")                                               \
    X(PropTableNrCols, "PropTableNrCols")                                             \
    X(PropTableColPadding, "PropTableColPadding")                                     \
    X(PropTableRowPadding, "PropTableRowPadding")                                     \
    X(PropTableRowHeight, "PropTableRowHeight")                                       \
    X(PropTableRowWidths, "PropTableRowWidths")                                       \
    X(PropTableRowWidth, "PropTableRowWidth")                                         \
    X(PropRenderingOperationSet, "PropRenderingOperationSet")                         \
    X(PropRenderingOperationDraw, "PropRenderingOperationDraw")                       \
    X(PropRenderingOperationDrawShadow, "PropRenderingOperationDrawShadow")           \
    X(PropRenderingOperationSetTransparent, "PropRenderingOperationSetTransparent")   \
    X(PropRenderingOperationDrawTransparent, "PropRenderingOperationDrawTransparent") \
    X(PropLoaded, "PropLoaded")                                                       \
    X(PropLoadedFromFile, "PropLoadedFromFile")                                       \
    X(PropLoadedFromImage, "PropLoadedFromImage")                                     \
    X(PropFilename, "PropFilename")                                                   \
    X(PropImageWidth, "PropImageWidth")                                               \
    X(PropImageHeight, "PropImageHeight")                                             \
    X(PropTextureWidth, "PropTextureWidth")                                           \
    X(PropTextureHeight, "PropTextureHeight")                                         \
    X(PropColor, "PropColor")                                                         \
    X(PropBorderColor, "PropBorderColor")                                             \
    X(PropBorderSet, "PropBorderSet")                                                 \
    X(PropHighlightColor, "PropHighlightColor")                                       \
    X(PropScreenPosSize, "PropScreenPosSize")                                         \
    X(PropUVPosSize, "PropUVPosSize")                                                 \
    X(PropVisible, "PropVisible")                                                     \
    X(PropCenter, "PropCenter")                                                       \
    X(PropRadius, "PropRadius")                                                       \
    X(PropSmoothness, "PropSmoothness")                                               \
    X(PropWithAxis, "PropWithAxis")                                                   \
    X(PropObjectAtScreenPos, "PropObjectAtScreenPos")                                 \
    X(PropAlphaBlendEnabled, "PropAlphaBlendEnabled")                                 \
    X(PropAlphaTestEnabled, "PropAlphaTestEnabled")                                   \
    X(PropAlphaTestFunc, "PropAlphaTestFunc")                                         \
    X(PropSourceBlend, "PropSourceBlend")                                             \
    X(PropDestBlend, "PropDestBlend")                                                 \
    X(PropCullType, "PropCullType")                                                   \
    X(PropDitheringEnabled, "PropDitheringEnabled")                                   \
    X(PropFillmodeType, "PropFillmodeType")                                           \
    X(PropShadeType, "PropShadeType")                                                 \
    X(PropZBufferEnabled, "PropZBufferEnabled")                                       \
    X(PropZBufferWriteEnabled, "PropZBufferWriteEnabled")                             \
    X(PropZFuncType, "PropZFuncType")                                                 \
    X(PropColorVertexType, "PropColorVertexType")                                     \
    X(PropColorVertexSource, "PropColorVertexSource")                                 \
    X(PropSamplerstateType, "PropSamplerstateType")                                   \
    X(PropSamplerstateValue, "PropSamplerstateValue")                                 \
    X(PropNrPrimitives, "PropNrPrimitives")                                           \
    X(PropGeometryType, "PropGeometryType")                                           \
    X(PropMeshCreateStdBoxInside, "PropMeshCreateStdBoxInside")                       \
    X(PropMeshCreateStdBoxOutside, "PropMeshCreateStdBoxOutside")                     \
    X(PropMeshCreateStdSphere, "PropMeshCreateStdSphere")                             \
    X(PropMeshCreateStdFloor, "PropMeshCreateStdFloor")                               \
    X(PropFogEnabled, "PropFogEnabled")                                               \
    X(PropFogType, "PropFogType")                                                     \
    X(PropFogStart, "PropFogStart")                                                   \
    X(PropFogEnd, "PropFogEnd")                                                       \
    X(PropFogMode, "PropFogMode")                                                     \
    X(PropFogDensity, "PropFogDensity")                                               \
    X(PropFogUserRange, "PropFogUserRange")                                           \
    X(PropLightType, "PropLightType")                                                 \
    X(PropDiffuse, "PropDiffuse")                                                     \
    X(PropSpecular, "PropSpecular")                                                   \
    X(PropAmbient, "PropAmbient")                                                     \
    X(PropEmissive, "PropEmissive")                                                   \
    X(PropPosition, "PropPosition")                                                   \
    X(PropDirection, "PropDirection")                                                 \
    X(PropRange, "PropRange")                                                         \
    X(PropFalloff, "PropFalloff")                                                     \
    X(PropAttenuation0, "PropAttenuation0")                                           \
    X(PropAttenuation1, "PropAttenuation1")                                           \
    X(PropAttenuation2, "PropAttenuation2")                                           \
    X(PropTheta, "PropTheta")                                                         \
    X(PropPhi, "PropPhi")                                                             \
    X(PropPower, "PropPower")                                                         \
    X(PropLightEnabled, "PropLightEnabled")                                           \
    X(PropTexture, "PropTexture")                                                     \
    X(PropTextureFilename, "PropTextureFilename")                                     \
    X(PropSourceRect, "PropSourceRect")                                               \
    X(PropMatrix4, "PropMatrix4")                                                     \
    X(PropRotationPoint, "PropRotationPoint")                                         \
    X(PropRotationDegs, "PropRotationDegs")                                           \
    X(PropTextureSampler, "PropTextureSampler")                                       \
    X(PropNrFrames, "PropNrFrames")                                                   \
    X(PropCurFrame, "PropCurFrame")                                                   \
    X(PropFramerate, "PropFramerate")                                                 \
    X(PropInfinity, "PropInfinity")                                                   \
    X(PropAnimate, "PropAnimate")                                                     \
    X(PropFlipbook, "PropFlipbook")                                                   \
    X(PropLineWidth, "PropLineWidth")                                                 \
    X(PropLineAntialiasing, "PropLineAntialiasing")                                   \
    X(PropLineStart, "PropLineStart")                                                 \
    X(PropLineEnd, "PropLineEnd")                                                     \
    X(PropRect, "PropRect")                                                           \
    X(PropLoadBarBaseSourceRect, "PropLoadBarBaseSourceRect")                         \
    X(PropLoadBarBaseUVPosSize, "PropLoadBarBaseUVPosSize")                           \
    X(PropLoadBarCurStep, "PropLoadBarCurStep")                                       \
    X(PropLoadBarMaxStep, "PropLoadBarMaxStep")                                       \
    X(PropText, "PropText")                                                           \
    X(PropTextLength, "PropTextLength")                                               \
    X(PropTextAlignment, "PropTextAlignment")                                         \
    X(PropFont, "PropFont")                                                           \
    X(PropOntoScreenSize, "PropOntoScreenSize")                                       \
    X(PropOntoTextSize, "PropOntoTextSize")                                           \
    X(PropViewportX, "PropViewportX")                                                 \
    X(PropViewportY, "PropViewportY")                                                 \
    X(PropViewportWidth, "PropViewportWidth")                                         \
    X(PropViewportHeight, "PropViewportHeight")                                       \
    X(PropViewportMinZ, "PropViewportMinZ")                                           \
    X(PropViewportMaxZ, "PropViewportMaxZ")                                           \
    X(PropControllerComponentWorkingWith, "PropControllerComponentWorkingWith")       \
    X(PropControllerComponentWorkingWithSecond, "PropControllerComponentWorkingWith") \
    X(PropControllerFramerate, "PropControllerFramerate")                             \
    X(PropControllerStart, "PropControllerStart")                                     \
    X(PropControllerEnd, "PropControllerEnd")                                         \
    X(PropControllerStartFromController, "PropControllerStartFromController")         \
    X(PropControllerSet, "PropControllerSet")                                         \
    X(PropControllerComponentModulateWith, "PropControllerComponentModulateWith")     \
    X(PropControllerStitchPositionSize, "PropControllerStitchPositionSize")           \
    X(PropCallbackIsSet, "PropCallbackIsSet")                                         \
    X(PropCallbackReceiver, "PropCallbackReceiver")                                   \
    X(PropCallbackMethodName, "PropCallbackMethodName")

namespace tags {

// Only the first argument is used here; the second, the record's name, matters where
// PropertyTags.cpp builds the tables. The entry for PropTableNrCols becomes the declaration const
// Rtti& PropTableNrCols(). An accessor must therefore be a valid identifier that occurs once in
// the list, since a repeated one would define the same function twice. Record names may repeat:
// PropControllerComponentWorkingWithSecond gets its own function and its own record, although its
// text equals that of the entry before it.
#define TZ2_DECLARE_TAG(accessor, name) const Rtti& accessor();
// PropertyTags.cpp expands the same list for the table members and for the accessor bodies, so one
// new entry adds declaration, record and definition together. Its position sets when the record is
// created, and for the repeated name that order decides which record a lookup by name finds. Be
// careful with renaming: a node's link table is saved with the names of its link types and
// resolved by findRtti on loading, so links saved under a name that no record has any more are
// dropped.
TZ2_PROPERTY_TAGS(TZ2_DECLARE_TAG)
#undef TZ2_DECLARE_TAG

// The tags of the "Object" record; "PropHasControllers" carries no property.
const Rtti& PropName();
// Object registers its "Id" property under this tag, so the text to look up with findProperty is
// "Id", while "PropId" is the name of the tag record. The property is bound to getId without a
// setter, because the id is drawn in the constructor and is the key of the live-object map;
// changing it later would leave the entry filed under the old number. The id is not part of the
// saved record either, so a loaded or cloned object reports the new one it drew.
const Rtti& PropId();
// Here the two names differ by more than the prefix: the property is "NrReferences", the tag
// record "PropNrRef". The value is the intrusive count at the moment of reading. A new object
// gives 0, one addRef makes it 1, and the matching release brings it back to 0 and deletes the
// object. There is no setter, as the count must move only in step with the handles that hold the
// object. It is not saved, so a loaded object counts just the references taken since it was
// created.
const Rtti& PropNrRef();
// Tag of the "DiskSpace" property, bound to getDiskSpace. That method is virtual and a member
// pointer keeps the dispatch, so reading the property on a Node gives the node's own answer. The
// size is worked out afresh on each read and follows the current name and links. A node with one
// link type and three links needs 8 bytes for the format mark and type count, the size of the
// type's name, 4 for the link count and 3 * 4 for the references: 24 bytes plus that name on top
// of the plain object record. The linked objects themselves are not included.
const Rtti& PropDiskSpace();
// Last of the five, and built with the others even though Object::describeClass never asks for it.
// These five are not in the X list, so a further tag of this group has to be added by hand in
// three places: the declaration here, a member of ObjectTags and the accessor's definition in
// PropertyTags.cpp. The member's place in the struct fixes its creation order, not the order of
// these declarations. How the two groups follow one another is not fixed here, since each table is
// built at its own first use.
const Rtti& PropHasControllers();

// Creates the five tags of the "Object" record, in that order.
void createObjectTags();
// Creates every tag (both groups).
void createAll();

} // namespace tags
} // namespace tz2
