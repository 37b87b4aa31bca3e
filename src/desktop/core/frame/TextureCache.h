// Icon pictures by file and size: `TextureEntry`, one picture (or the
// request for one), and `TextureCache`, the main thread's list of the
// pictures loaded so far, so that a second icon of the same file gets the
// same texture at once.
//
// An entry holds a reference to its texture (`tz2::PtrOf`): copying adds
// one, destroying releases it. Reference counts are plain counters, so an
// entry's texture is held on one thread at a time; the picture loader hands
// its textures over under its queue lock (ThreadLoadData.h).
//
// The cache keeps entries in the order they were added; one file may be
// there twice, once per size. It never evicts by itself. Main thread only,
// no lock.
#pragma once

#include "fund/io/file/Filename.h"
#include "fund/object/Ptr.h"
#include "scene/texture/Texture.h"

#include <cstddef>
#include <vector>

struct TextureEntry {
    tz2::Filename m_Path;                // the picture file, absolute
    tz2::PtrOf<tz2::Texture> m_pTexture; // null in a request, or when it could not be made
    bool m_bFullSize = false;            // the whole picture; else the preview

    // Frees the device texture of the entry's texture (its description stays,
    // so it can be loaded again after a device reset); nothing without one.
    void releaseDeviceTexture() const;
};

class TextureCache {
public:
    // The texture of the first entry with that path (`Filename::operator==`)
    // and size; null when there is none.
    tz2::Texture* find(const tz2::Filename& path, bool fullSize) const;
    // Appends a copy.
    void add(const TextureEntry& entry);
    // Erases the first entry with that path and size (its reference goes).
    void remove(const tz2::Filename& path, bool fullSize);
    // Frees the device texture of every entry, then erases them all (before a
    // device reset).
    void releaseAll();

    size_t size() const { return m_Entries.size(); }
    const std::vector<TextureEntry>& getEntries() const { return m_Entries; }

private:
    std::vector<TextureEntry>::const_iterator findEntry(const tz2::Filename& path, bool fullSize) const;

    std::vector<TextureEntry> m_Entries;
};
