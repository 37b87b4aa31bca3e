// The object tree's cost on a graph the size of a running desktop: the
// scene's frame (about sixty layer nodes and render operations, as the
// installed scene has) with 1,000 and 5,000 icons, each icon a node holding
// its picture, label and badge under its Draw links. Reports for each size
// the number of tree items, the time to build the whole tree into a visible
// tree-view control, and the time of one re-list: of one icon (what a
// button press costs) and of the node holding every icon (the worst case,
// an add into that node). Means of 3 rounds. Needs a display; run it through
// scripts/wine-run.sh.
#include "editor/ObjectTreeModel.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "support/RecordingSceneHost.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

double now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

tz2::PtrOf<tz2::Node> named(const std::wstring& name)
{
    tz2::PtrOf<tz2::Node> node = tz2::makePtr<tz2::Node>();
    node->setName(name);
    return node;
}

struct DesktopGraph {
    tz2::PtrOf<tz2::Node> rendered;
    tz2::PtrOf<tz2::Node> notRendered;
    tz2::Node* icons = nullptr;
    tz2::Node* someIcon = nullptr;
};

DesktopGraph makeDesktop(int iconCount)
{
    const tz2::Rtti& child = tz2::links::Child();
    const tz2::Rtti& set = tz2::tags::PropRenderingOperationSet();
    const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
    DesktopGraph graph;
    graph.rendered = named(L"RenderedNode");
    graph.notRendered = named(L"NotRenderedNode");
    tz2::PtrOf<tz2::Node> scene = named(L"Scene");
    graph.rendered->addLink(scene.get(), child);
    for (int layer = 0; layer < 20; ++layer) {
        tz2::PtrOf<tz2::Node> node = named(L"layer" + std::to_wstring(layer));
        for (int op = 0; op < 2; ++op) {
            tz2::Ptr operation(new tz2::Object);
            operation->setName(L"operation" + std::to_wstring(op));
            node->addLink(operation.get(), set);
        }
        scene->addLink(node.get(), child);
        if (layer == 3) graph.icons = node.get();
    }
    for (int i = 0; i < iconCount; ++i) {
        tz2::PtrOf<tz2::Node> icon = named(L"icon" + std::to_wstring(i) + L".txt");
        for (const wchar_t* part : {L"picture", L"label", L"badge"}) {
            tz2::Ptr sprite(new tz2::Object);
            sprite->setName(part);
            icon->addLink(sprite.get(), draw);
        }
        graph.icons->addLink(icon.get(), child);
        if (i == iconCount / 2) graph.someIcon = icon.get();
    }
    return graph;
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    tz2test::RecordingSceneHost sceneHost;
    HWND tree =
        CreateWindowExW(0, WC_TREEVIEWW, L"",
                        WS_POPUP | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0,
                        0, 400, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tree) {
        std::printf("no tree-view control\n");
        return 1;
    }
    const int rounds = 3;
    for (int icons : {1000, 5000}) {
        DesktopGraph graph = makeDesktop(icons);
        double build = 0.0, relistOne = 0.0, relistAll = 0.0;
        int items = 0;
        for (int round = 0; round < rounds; ++round) {
            ObjectTreeModel model(tree);
            double t0 = now();
            model.rebuild(graph.notRendered.get(), graph.rendered.get());
            build += now() - t0;
            items = static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
            t0 = now();
            model.relist(graph.someIcon->getId());
            relistOne += now() - t0;
            t0 = now();
            model.relist(graph.icons->getId());
            relistAll += now() - t0;
            model.clear();
        }
        std::printf("%d icons: %d tree items; build %.1f ms; re-list of one icon %.3f ms, of the node of all "
                    "icons %.1f ms\n",
                    icons, items, build / rounds * 1000.0, relistOne / rounds * 1000.0, relistAll / rounds * 1000.0);
    }
    DestroyWindow(tree);
    return 0;
}
