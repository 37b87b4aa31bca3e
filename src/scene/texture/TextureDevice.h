// What the texture manager asks of the renderer: textures of the renderer's
// kind, the release and reload of their device objects, what tells one shell
// icon from another, and the notices of device loss and reset. The renderer
// implements it; the texture manager borrows it.
//
// Main thread only.
#pragma once

#include "fund/object/Callback.h"

#include <string>

namespace tz2 {

class Filename;
class Texture;

class TextureDevice {
public:
    using DeviceCallback = Callback<void>;

    // A new empty texture of the renderer's kind, reference count 0 (the
    // caller holds it through a Ptr): no file, not loaded.
    virtual Texture* createTexture() = 0;
    // Loads the texture again (after a device reset).
    virtual void reloadTexture(Texture& texture) = 0;
    // Drops the texture's device object (before a device reset).
    virtual void releaseTexture(Texture& texture) = 0;
    // What identifies the picture a shell-icon texture of the file shows:
    // files with equal keys show the same icon and may share one texture.
    // False when the renderer cannot tell; the icon is then the file's own.
    virtual bool getShellIconKey(const Filename& file, std::wstring& key)
    {
        (void)file;
        (void)key;
        return false;
    }
    // Between the two, while a listing asks the keys of many files, the
    // renderer may answer a file from what it learnt of an earlier one of
    // the same type (the file types' associations taken to stay as they are
    // meanwhile). `TextureManager::ShellIconBatch` calls them, once for the
    // outermost of nested batches.
    virtual void beginShellIconKeys() {}
    virtual void endShellIconKeys() {}
    // Append to the lists called on device loss and after a reset, taking a
    // reference; null is ignored.
    virtual void addDeviceLostCallback(DeviceCallback* callback) = 0;
    virtual void addDeviceResetCallback(DeviceCallback* callback) = 0;

protected:
    ~TextureDevice() = default;
};

} // namespace tz2
