/*
 * Builds a fixed three-step scene once in init and leaves the drawing to the base class; the one
 * decision taken per frame is whether a pending screenshot keeps the loop running.
 */
#include "app/PlainWindowApplication.h"

#include "fund/object/PropertyTags.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"

namespace tz2 {

const ColorRGBAFloat PlainWindowApplication::kClearColor{0.0f, 0.25f, 0.5f, 1.0f};

PlainWindowApplication::PlainWindowApplication(const CommandLine& commandLine, const StartupRecord& startup,
                                               const Product& product, const std::wstring& title, bool perUser)
    : WindowApplication(commandLine, startup, product, title, 157, 101, -1, perUser)
{}

bool PlainWindowApplication::init()
{
    if (!WindowApplication::init()) return false;
    Node* root = getRenderedRoot();
    const PtrOf<Clear> clear = makePtr<Clear>();
    clear->setColor(kClearColor);
    // The temporary pointer ends with this statement, so the link has to keep the object alive.
    // The clear is linked between Begin and End.
    root->addLink(makePtr<Begin>().get(), tags::PropRenderingOperationDraw());
    root->addLink(clear.get(), tags::PropRenderingOperationDraw());
    root->addLink(makePtr<End>().get(), tags::PropRenderingOperationDraw());
    invalidateRenderLists();
    return true;
}

void PlainWindowApplication::updateFrame() { setKeepRunning(isScreenshotPending()); }

} // namespace tz2
