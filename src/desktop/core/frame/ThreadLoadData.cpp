// The picture loader's queues and thread, and the renderer's texture maker.
#include "desktop/core/frame/ThreadLoadData.h"

#include "fund/io/file/logger/Logger.h"
#include "renderer/Renderer.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <mutex>

namespace {

using Hold = std::lock_guard<tz2::CriticalSection>;

// The yield after each picture.
constexpr DWORD kPauseAfterLoadMs = 10;

bool isEntry(const TextureEntry& entry, const tz2::Filename& path, bool fullSize)
{
    return entry.m_bFullSize == fullSize && entry.m_Path == path;
}

template <class List>
bool holds(const List& entries, const tz2::Filename& path, bool fullSize)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const TextureEntry& entry) { return isEntry(entry, path, fullSize); });
}

} // namespace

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

ThreadLoadData::ThreadLoadData()
    : m_RequestEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_StopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}

ThreadLoadData::~ThreadLoadData()
{
    requestStop();
    join(Thread::WaitForever);
}

void ThreadLoadData::requestTexture(const tz2::Filename& path, bool fullSize)
{
    {
        Hold queue(m_QueueLock);
        const bool waiting = std::any_of(m_Results.begin(), m_Results.end(),
                                         [&](const Result& result) { return isEntry(result.entry, path, fullSize); });
        if (waiting || holds(m_Requests, path, fullSize) || holds(m_Loading, path, fullSize)) return;
        m_Requests.push_back(TextureEntry{path, nullptr, fullSize});
    }
    if (m_RequestEvent) SetEvent(m_RequestEvent.get());
}

bool ThreadLoadData::isBusy() const
{
    Hold queue(m_QueueLock);
    return !m_Requests.empty() || !m_Loading.empty() || !m_Results.empty();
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
        taken.swap(m_Results);
    }
    for (Result& result : taken) {
        if (result.decoded && m_pMaker) {
            tz2::PtrOf<tz2::Texture> made(
                m_pMaker->makeTexture(result.entry.m_Path, result.entry.m_bFullSize, *result.decoded));
            if (made && made->isLoaded()) result.entry.m_pTexture = made;
        }
        out.push_back(std::move(result.entry));
    }
}

void ThreadLoadData::clear()
{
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
        if (m_Requests.empty()) return false;
        // A stop asked for meanwhile leaves the rest queued.
        if (!shouldKeepRunning()) return false;
        request = m_Requests.front();
        m_Requests.pop_front();
        m_Loading.assign(1, request);
    }
    request.m_Path.setRelative(false);
    std::unique_ptr<tz2::DecodedPicture> decoded = m_pMaker->decodePicture(request.m_Path, request.m_bFullSize);
    tz2::Texture* made = nullptr;
    if (!decoded) {
        made = m_pMaker->makeTexture(request.m_Path, request.m_bFullSize);
        if (made && !made->isLoaded()) {
            // Nobody else has seen it: it goes here, on this thread.
            tz2::PtrOf<tz2::Texture> unusable(made);
            made = nullptr;
        }
    }
    Hold queue(m_QueueLock);
    m_Loading.clear();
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
        const DWORD woken = loaded ? WaitForSingleObject(m_StopEvent.get(), kPauseAfterLoadMs)
                                   : WaitForMultipleObjects(2, idle, FALSE, INFINITE);
        if (woken == WAIT_FAILED) {
            tz2::getLogger().writeLine("Picture loader: the wait failed; stopped.");
            break;
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
}
