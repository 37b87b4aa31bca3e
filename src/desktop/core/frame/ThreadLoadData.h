// The picture loader: one worker thread that turns requests (a picture file
// and a size) into textures off the main thread, and the texture maker it
// uses.
//
// The main thread queues requests (`requestTexture`; a picture already
// queued, being made or waiting as a result is not queued again), samples
// `isBusy` and takes the finished pictures (`takeResults`). The worker takes
// one request per cycle and asks its `TextureMaker` to decode the picture
// (and scale a preview) into memory; the main thread's `takeResults` makes
// the device texture of each decoded picture, where that is fastest: under
// Wine every device call of a second thread waits for the device's thread
// to catch up with the frames the main thread queues, so a loader that made
// its textures itself ran nine times slower while the main thread drew. A
// maker that does not decode makes the texture on the worker instead (the
// renderer's createTexture: the Direct3D device is multithreaded, and a
// texture is used by one thread at a time). The result is appended under
// the queue lock; a picture that cannot be made arrives as a result without
// texture. The worker keeps no reference to a texture it has handed over,
// so each texture's plain reference count is only ever touched by one
// thread at a time. It touches neither the texture manager nor any icon: it
// knows paths and sizes only.
//
// Waking: a result that arrives while none was waiting wakes the main
// thread's message pump once (`WorkerWake`), so a loop asleep while pictures
// load turns when one arrives. `isBusy` is true from a request until its
// picture was taken (requests queued, one being made or results waiting);
// `hasResults` while results wait. An idle worker sleeps until a request or
// a stop (the request that finds the queue empty wakes it); after each picture it yields 10 ms (ended early by a stop) so that
// the main thread keeps its frame rate.
//
// Requests: the queue keeps them in the order they were made, and an index
// by file and size holds every request from its queueing until its result
// is taken, so a repeated request is found at once however many pictures
// wait (`PictureRequests`).
//
// Locks: the queue lock guards the requests, the one being made and the
// results; the job lock is held by the worker for one whole cycle (take,
// make, deliver), so `clear` never runs in the middle of a load. Lock
// order: job lock before queue lock. The worker starts COM for itself
// (picture decoders are COM objects).
//
// `setTextureMaker` and `setWake` before `start`; every other operation but
// `run` on the owner's (main) thread. `requestStop` ends the idle wait at
// once and a load at its end; once the thread has been joined the maker is
// never called again.
#pragma once

#include "app/thread/Thread.h"
#include "desktop/base/Worker.h"
#include "desktop/core/frame/TextureCache.h"
#include "fund/image/PictureFile.h"
#include "fund/object/CriticalSection.h"
#include "platform/UniqueHandle.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tz2 {
class Renderer;
}

// Makes the loader's textures: each picture decoded on the loader's thread
// and made a texture on the main thread, or, for a picture it does not
// decode, made whole on the loader's thread.
class TextureMaker {
public:
    virtual ~TextureMaker() = default;
    // Loader's thread: the picture of the file in memory, the whole picture
    // or, with `fullSize` false, the preview scaled to `kPreviewSize`
    // pixels; null when this maker does not decode it (the loader calls
    // `makeTexture` of the file then). The default decodes nothing.
    virtual std::unique_ptr<tz2::DecodedPicture> decodePicture(const tz2::Filename& file, bool fullSize)
    {
        return nullptr;
    }
    // Main thread: a new texture of what `decodePicture` gave (reference
    // count 0). Null, or a texture that is not loaded, when it cannot be
    // made. The default makes none.
    virtual tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize, const tz2::DecodedPicture& decoded)
    {
        return nullptr;
    }
    // Loader's thread: a new texture of the file (reference count 0: the
    // caller takes it), the whole picture or the preview. Null, or a texture
    // that is not loaded, when the picture cannot be made.
    virtual tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize) = 0;

    static constexpr int kPreviewSize = 128;
};

// The textures of the window's renderer: BMP, JPG and PNG pictures decoded
// by `tz2::decodePictureFile` and made by the renderer's createTexture of
// the decoded picture, any other file (DDS) by its createTexture with the
// file, no shell icon. The renderer must outlive the loader's thread.
class RendererTextureMaker : public TextureMaker {
public:
    explicit RendererTextureMaker(tz2::Renderer& renderer) : m_Renderer(renderer) {}
    std::unique_ptr<tz2::DecodedPicture> decodePicture(const tz2::Filename& file, bool fullSize) override;
    tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize, const tz2::DecodedPicture& decoded) override;
    tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize) override;

private:
    tz2::Renderer& m_Renderer;
};

// The loader's requests: those queued, in the order they are loaded, the one
// being made, and an index of every request that is queued, being made or
// delivered as a result not yet taken (the results themselves are the
// loader's). A picture is its file's full path (`Filename::operator==`) and
// its size. Not locked: the loader guards it with its queue lock.
class PictureRequests {
public:
    // Queues the picture; false, with nothing queued, when it is queued,
    // being made or waits as a result already.
    bool add(const tz2::Filename& path, bool fullSize);
    // Takes the first queued request as the one being made; false when none
    // is queued (or one is being made still).
    bool startNext(TextureEntry& request);
    // The one being made became a result: it stays known until `taken`.
    void delivered();
    // A result was taken: that picture may be asked for again.
    void taken(const tz2::Filename& path, bool fullSize);
    // Drops every queued request and forgets every result; one being made
    // stays known.
    void clear();

    bool isKnown(const tz2::Filename& path, bool fullSize) const;
    // Requests queued, being made, or delivered and not taken.
    size_t getKnownCount() const { return m_Known.size(); }
    const std::deque<TextureEntry>& getQueued() const { return m_Queued; }
    bool isMaking() const { return m_bMaking; }

private:
    struct Key {
        std::wstring path;
        bool fullSize = false;
        bool operator==(const Key& other) const { return fullSize == other.fullSize && path == other.path; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const { return std::hash<std::wstring>()(key.path) ^ size_t(key.fullSize); }
    };

    std::deque<TextureEntry> m_Queued;
    bool m_bMaking = false;
    Key m_Making;
    std::unordered_set<Key, KeyHash> m_Known;
};

class ThreadLoadData : public tz2::Thread, public Worker {
public:
    ThreadLoadData();
    // Stops and joins a thread that still runs.
    ~ThreadLoadData() override;

    // The loader owns its maker; without one the thread ends at once.
    void setTextureMaker(std::unique_ptr<TextureMaker> maker) { m_pMaker = std::move(maker); }
    void setWake(const WorkerWake& wake) { m_Wake = wake; }

    // Queues the picture unless it is queued, being made or waiting as a
    // result already; busy from now on.
    void requestTexture(const tz2::Filename& path, bool fullSize);
    // A request waits, is being made, or its result waits to be taken.
    bool isBusy() const;
    // Results wait to be taken.
    bool hasResults() const;
    // Appends every waiting result to `out` in arrival order and empties the
    // results; the references go with them. A decoded picture is made a
    // texture here, on the caller's thread, outside the locks.
    void takeResults(std::vector<TextureEntry>& out);
    // Waits for a load under way to end, then empties the requests, frees the
    // device textures of the waiting results and empties them (device loss).
    void clear();

    const char* getWorkerName() const override { return "picture loader"; }
    void requestStop() override;
    bool join(unsigned milliseconds) override;

protected:
    void run() override;

private:
    // One cycle: takes the first request and delivers its picture; false
    // when there was none.
    bool loadNext();

    // A finished picture: its texture, or its decoded picture still to be
    // made one.
    struct Result {
        TextureEntry entry;
        std::unique_ptr<tz2::DecodedPicture> decoded;
    };

    mutable tz2::CriticalSection m_QueueLock;
    tz2::CriticalSection m_JobLock;
    PictureRequests m_Requests;
    std::vector<Result> m_Results;
    std::unique_ptr<TextureMaker> m_pMaker;
    WorkerWake m_Wake;
    tz2::KernelHandle m_RequestEvent; // auto reset; set by each request
    tz2::KernelHandle m_StopEvent;    // manual reset; set by requestStop
};
