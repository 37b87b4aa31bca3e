// The engine's texture cache: one texture per picture file and one per
// shell icon, however many sprites show it, and the textures' life across a
// device reset.
//
// Picture textures made by `getTexture` are unique per file, with the exact,
// case-sensitive path comparison of Filename. Shell-icon textures are unique
// per icon: files whose shell icons the renderer keys alike (all files of a
// type that show the type's icon) share the texture made for the first of
// them, which keeps that file; a file the renderer cannot key gets an icon
// of its own. `addTexture` keeps a texture made elsewhere (one read from a
// scene file) unique by identity only; lookups find it by the file it had
// when it joined, unless an earlier texture took that file first. Lookups
// go through indexes, not the lists. Nothing is ever removed: the lists hold
// a reference to every texture until the manager goes, also textures whose
// loading failed (later lookups answer them and every reset tries to load
// them again).
//
// Given a renderer (its TextureDevice side), the manager adds two method
// callbacks to it: on device loss it releases every texture's device object,
// after the reset it loads them all again, the file list first, then the
// picture list, each in the order the textures were added. The renderer's
// lists hold the callbacks; a callback of a destroyed manager does nothing.
//
// No lock: main thread only (the desktop's loader thread creates its
// textures through the renderer, not through the manager).
#pragma once

#include "fund/object/Object.h"
#include "fund/object/Ptr.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tz2 {

class Filename;
class Texture;
class TextureDevice;

class TextureManager : public Object {
    TZ2_DECLARE_CLASS(TextureManager)

public:
    // `renderer` creates the textures and is not owned; it may be null, and
    // then no callbacks are registered and no texture can be created.
    explicit TextureManager(TextureDevice* renderer);
    ~TextureManager() override;

    // While one lives, the shell icons' keys may be asked once per file
    // type instead of once per file (the renderer's `beginShellIconKeys`):
    // for a listing that makes many icons at once. Nested batches share the
    // outermost one's; a null manager makes none.
    class ShellIconBatch {
    public:
        explicit ShellIconBatch(TextureManager* manager);
        ~ShellIconBatch();
        ShellIconBatch(const ShellIconBatch&) = delete;
        ShellIconBatch& operator=(const ShellIconBatch&) = delete;

    private:
        TextureManager* m_pManager;
    };

    // The cached texture of that file's picture, or with `shellIcon` of the
    // file's shell icon (shared with every file whose icon the renderer keys
    // alike); on a miss a new empty texture from the renderer, given the
    // flag and then the file (which loads it) and appended. Null only
    // without a renderer or when it makes no texture. The caller gets no
    // reference of its own.
    Texture* getTexture(const Filename& file, bool shellIcon);
    // Appends the texture unless that very texture is in the file list.
    void addTexture(Texture* texture);

    // The renderer's releaseTexture, then reloadTexture, for every texture.
    void releaseAllTextures();
    void reloadAllTextures();

    const std::vector<PtrOf<Texture>>& getFileTextures() const { return m_FileTextures; }

private:
    TextureDevice* m_pRenderer;
    int m_iShellIconBatches = 0;
    std::vector<PtrOf<Texture>> m_FileTextures;
    // Every texture of the file list, and the first of them by full path,
    // one index per shell-icon flag (index 1: shell icons, also every file
    // seen sharing one).
    std::unordered_set<const Texture*> m_InFileList;
    std::unordered_map<std::wstring, Texture*> m_ByPath[2];
    // Shell-icon textures by the renderer's key of the icon they show.
    std::unordered_map<std::wstring, Texture*> m_ShellIconsByKey;
    // Textures made from in-memory pictures; released and reloaded after the
    // file list. Nothing adds to it yet.
    std::vector<PtrOf<Texture>> m_PictureTextures;
};

} // namespace tz2
