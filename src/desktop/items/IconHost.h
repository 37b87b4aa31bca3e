// What a desktop icon needs of the application, handed to every icon when it
// is made, so that icons never reach for the application object.
//
// `IconServices` is what only the application can do (the device objects of
// its renderer, its frame clock, its animation flag, its picture cache, the
// labels it draws later, what it knows of the theme's pictures, its file
// operations and their undo records);
// `IconHost` bundles it with the application's scene host (the renderer's
// size and textures, the texture manager) and the member groups icons read:
// the settings, colours and label font, the label painter and atlas of the
// icon drawing group (which the icons also write), the language texts, the
// camera views
// (which icons also write: scene bounds, the camera move of a jump
// location), the space modes, the render blocks and "bar" of the scene, and
// the frame's value (`IconFrameState`: the pointer, its buttons and the
// selection tools, what the pick found, the derived values). Icons read
// nothing of the input handlers: what an update finds under the pointer it
// answers (`Icon::update`). Everything is borrowed; the host outlives every
// icon made with it. Main thread only.
#pragma once

class FileOperations;
class Icon;
struct ColorScheme;
struct FileOperationLists;
struct DesktopSettings;
struct IconDrawing;
struct IconFrameState;
struct LabelFont;
struct SceneElements;
struct SpaceState;
struct ViewState;

namespace tz2 {
class Filename;
class Lang;
class Renderer;
class SceneHost;
class Texture;
} // namespace tz2

class IconServices {
public:
    // Drops the texture's device object (before a device reset); nothing
    // without a renderer.
    virtual void releaseIconTexture(tz2::Texture& texture) = 0;
    // The frame timer's mean rate; 0 when unknown.
    virtual double getIconFramesPerSecond() const = 0;
    // Something moves this frame: keep the loop rendering.
    virtual void markIconAnimating() = 0;
    // The preview (or full-size picture) of the icon's file or shortcut
    // target: true when the cache held it and it is on the icon already
    // (through `Icon::applyLoadedPicture`); false when it was queued or
    // previews are off.
    virtual bool requestIconPicture(Icon* icon, bool fromTarget, bool fullSize) = 0;
    // Drops the full-size picture of that path unless another icon shows it.
    virtual void releaseFullSizePicture(Icon* icon, bool fromTarget) = 0;
    // True while new icons leave their labels for later
    // (`Icon::isLabelPending`): the application draws them after the first
    // frame, a few in each frame; false: a new icon draws its label at once.
    virtual bool isDeferringIconLabels() const = 0;
    // Whether the theme's picture file exists (the path relative to the
    // program folder); asked of the file system once per file in a run, as
    // the theme's files do not come and go while it runs.
    virtual bool hasThemePicture(const tz2::Filename& picture) = 0;
    // The seam through which files are renamed, and the undo and redo
    // records of the changes since the last layout snapshot.
    virtual FileOperations& getFileOperations() = 0;
    virtual FileOperationLists& getFileOperationRecords() = 0;
    // The renderer the icons draw their sprites with; null without one.
    virtual tz2::Renderer* getIconRenderer() = 0;

protected:
    ~IconServices() = default;
};

struct IconHost {
    IconServices& services;
    tz2::SceneHost& sceneHost;
    const DesktopSettings& settings;
    const ColorScheme& colors;
    const LabelFont& labelFont;
    IconDrawing& drawing; // the label painter and atlas
    tz2::Lang& lang;
    ViewState& views;
    const SpaceState& spaces;
    const SceneElements& scene;
    const IconFrameState& frame;
};
