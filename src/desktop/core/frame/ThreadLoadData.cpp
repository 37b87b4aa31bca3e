// The picture loader's queues and thread, and the renderer's texture maker.
#include "desktop/core/frame/ThreadLoadData.h"

#include "fund/io/file/logger/Logger.h"
#include "renderer/Renderer.h"

#include <windows.h>
#include <objbase.h>

#include <mutex>

namespace {

using Hold = std::lock_guard<tz2::CriticalSection>;

// The yield after each picture.
constexpr DWORD kPauseAfterLoadMs = 10;

} // namespace

// Turns queued picture requests into textures with one worker thread. A request moves from the
// queue to `loadNext`, which decodes the picture or makes its texture outright, then into the
// results, where `takeResults` finishes decoded pictures on the caller's thread. The index of
// known requests spans that whole path, so duplicates are refused at every stage. The job lock
// covers a whole load, the queue lock just the short moments when the lists change.
std::unique_ptr<tz2::DecodedPicture> RendererTextureMaker::decodePicture(const tz2::Filename& file, bool fullSize)
{
    return tz2::decodePictureFile(file.getFullPath(), fullSize ? 0 : kPreviewSize);
}

tz2::Texture* RendererTextureMaker::makeTexture(const tz2::Filename& file, bool, const tz2::DecodedPicture& decoded)
{
    return decoded.picture ? m_Renderer.createTexture(file, decoded) : nullptr;
}

tz2::Texture* RendererTextureMaker::makeTexture(const tz2::Filename& file, bool fullSize)
{
    return fullSize ? m_Renderer.createTexture(file, false) : m_Renderer.createTexture(file, kPreviewSize, false);
}

bool PictureRequests::add(const tz2::Filename& path, bool fullSize)
{
    // The insert is both test and entry. The size is part of the key, so the preview and the whole
    // picture of one file are two requests.
    if (!m_Known.insert(Key{path.getFullPath(), fullSize}).second) return false;
    m_Queued.push_back(TextureEntry{path, nullptr, fullSize});
    return true;
}

bool PictureRequests::startNext(TextureEntry& request)
{
    if (m_bMaking || m_Queued.empty()) return false;
    request = std::move(m_Queued.front());
    m_Queued.pop_front();
    // The key is kept apart because the request has left the queue by now, and `clear` needs it to
    // keep this picture known.
    m_Making = Key{request.m_Path.getFullPath(), request.m_bFullSize};
    m_bMaking = true;
    return true;
}

void PictureRequests::delivered() { m_bMaking = false; }

void PictureRequests::taken(const tz2::Filename& path, bool fullSize)
{
    m_Known.erase(Key{path.getFullPath(), fullSize});
}

void PictureRequests::clear()
{
    m_Queued.clear();
    m_Known.clear();
    if (m_bMaking) m_Known.insert(m_Making);
}

bool PictureRequests::isKnown(const tz2::Filename& path, bool fullSize) const
{
    return m_Known.count(Key{path.getFullPath(), fullSize}) != 0;
}

ThreadLoadData::ThreadLoadData()
    : m_RequestEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_StopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}

ThreadLoadData::~ThreadLoadData()
{
    // Joined here because the worker uses the members, which are destroyed right after this body.
    requestStop();
    join(Thread::WaitForever);
}

void ThreadLoadData::requestTexture(const tz2::Filename& path, bool fullSize)
{
    bool queueWasEmpty = false;
    {
        Hold queue(m_QueueLock);
        // Read before the add, which would make the queue non-empty. Requests A, B and C queued
        // before the worker takes one set the event once, for A.
        queueWasEmpty = m_Requests.getQueued().empty();
        if (!m_Requests.add(path, fullSize)) return;
    }
    // The worker goes to sleep only after it found the queue empty, so the
    // first request after that is the one that wakes it (a signal is a call
    // to the Wine server: not one for each of hundreds of pictures).
    if (queueWasEmpty && m_RequestEvent) SetEvent(m_RequestEvent.get());
}

bool ThreadLoadData::isBusy() const
{
    Hold queue(m_QueueLock);
    return m_Requests.getKnownCount() > 0;
}

bool ThreadLoadData::hasResults() const
{
    Hold queue(m_QueueLock);
    return !m_Results.empty();
}

void ThreadLoadData::takeResults(std::vector<TextureEntry>& out)
{
    std::vector<Result> taken;
    {
        Hold queue(m_QueueLock);
        // The swap keeps the lock short: the worker can deliver further results while the textures
        // are made below.
        taken.swap(m_Results);
        for (const Result& result : taken) m_Requests.taken(result.entry.m_Path, result.entry.m_bFullSize);
    }
    for (Result& result : taken) {
        if (result.decoded && m_pMaker) {
            tz2::PtrOf<tz2::Texture> made(
                m_pMaker->makeTexture(result.entry.m_Path, result.entry.m_bFullSize, *result.decoded));
            // A texture that did not load is released when `made` goes out of scope. Its entry is
            // still handed out, without texture, so the request gets its answer.
            if (made && made->isLoaded()) result.entry.m_pTexture = made;
        }
        out.push_back(std::move(result.entry));
    }
}

void ThreadLoadData::clear()
{
    // Waits for the load under way, whose result is then among those emptied below. Taking the
    // queue lock first could deadlock with `loadNext`, which holds the job lock when it asks for
    // the queue lock.
    Hold job(m_JobLock);
    Hold queue(m_QueueLock);
    m_Requests.clear();
    for (const Result& result : m_Results) result.entry.releaseDeviceTexture();
    m_Results.clear();
}

void ThreadLoadData::requestStop()
{
    stop();
    if (m_StopEvent) SetEvent(m_StopEvent.get());
}

bool ThreadLoadData::join(unsigned milliseconds) { return waitUntilFinished(milliseconds); }

bool ThreadLoadData::loadNext()
{
    Hold job(m_JobLock);
    TextureEntry request;
    {
        Hold queue(m_QueueLock);
        // A stop asked for meanwhile leaves the rest queued.
        if (!shouldKeepRunning() || !m_Requests.startNext(request)) return false;
    }
    request.m_Path.setRelative(false);
    std::unique_ptr<tz2::DecodedPicture> decoded = m_pMaker->decodePicture(request.m_Path, request.m_bFullSize);
    tz2::Texture* made = nullptr;
    if (!decoded) {
        made = m_pMaker->makeTexture(request.m_Path, request.m_bFullSize);
        // The temporary reference brings the count from 0 to 1 and, on leaving the block, back to
        // 0, which frees the texture.
        if (made && !made->isLoaded()) {
            // Nobody else has seen it: it goes here, on this thread.
            tz2::PtrOf<tz2::Texture> unusable(made);
            made = nullptr;
        }
    }
    Hold queue(m_QueueLock);
    m_Requests.delivered();
    // Read before the push, so that one wake covers all results that pile up until the next take.
    const bool noneWaiting = m_Results.empty();
    m_Results.push_back(Result{TextureEntry{request.m_Path, made, request.m_bFullSize}, std::move(decoded)});
    if (noneWaiting) m_Wake.post();
    return true;
}

void ThreadLoadData::run()
{
    if (!m_pMaker || !m_RequestEvent || !m_StopEvent) {
        tz2::getLogger().writeLine("Picture loader: no texture maker or no events; not started.");
        return;
    }
    // A stop asked for before this start has cleared the running flag
    // already, so the stale signal may go.
    ResetEvent(m_StopEvent.get());
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HANDLE idle[2] = {m_StopEvent.get(), m_RequestEvent.get()};
    while (shouldKeepRunning()) {
        const bool loaded = loadNext();
        if (!shouldKeepRunning()) break;
        // After a load only a stop cuts the pause short, and the queue is then tried again without
        // waiting for a signal. A request signalled during the pause leaves its event set, which
        // costs one empty cycle later.
        const DWORD woken = loaded ? WaitForSingleObject(m_StopEvent.get(), kPauseAfterLoadMs)
                                   : WaitForMultipleObjects(2, idle, FALSE, INFINITE);
        if (woken == WAIT_FAILED) {
            tz2::getLogger().writeLine("Picture loader: the wait failed; stopped.");
            break;
        }
    }
    // Balanced only when the start succeeded; a failed one must not be undone.
    if (SUCCEEDED(com)) CoUninitialize();
}
