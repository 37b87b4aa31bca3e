// Fill time of the render list: scenes of 1,000 to 100,000 nodes with one
// "PropRenderingOperationSet" and one "PropRenderingOperationDraw" link
// each, as a balanced tree (8 children per node) and as one chain. Prints the
// time of one fill and the time per node; the per-node figure stays flat
// when the fill grows linearly with the scene.
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace tz2;

namespace {

// A scene of `count` nodes below (and including) the root; each node has
// one Set and one Draw operation. `fanOut` 0 makes a chain.
PtrOf<Node> buildScene(int count, int fanOut)
{
    std::vector<Node*> nodes;
    nodes.reserve(static_cast<size_t>(count));
    PtrOf<Node> root(new Node);
    nodes.push_back(root.get());
    for (int i = 1; i < count; ++i) {
        Node* parent = fanOut > 0 ? nodes[static_cast<size_t>((i - 1) / fanOut)] : nodes.back();
        auto* node = new Node;
        parent->addLink(node, links::Child());
        nodes.push_back(node);
    }
    for (Node* node : nodes) {
        node->addLink(new Object, tags::PropRenderingOperationSet());
        node->addLink(new Object, tags::PropRenderingOperationDraw());
    }
    return root;
}

// Milliseconds of one fill: the mean over as many fills as fit in about
// 300 ms (at least three).
double timeFill(RenderingBlock& list, Camera& camera, Node& root)
{
    using Clock = std::chrono::steady_clock;
    int fills = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        list.setDirty();
        list.fill(&camera, &root);
        ++fills;
        elapsed = Clock::now() - start;
    } while (fills < 3 || elapsed < std::chrono::milliseconds(300));
    return std::chrono::duration<double, std::milli>(elapsed).count() / fills;
}

} // namespace

int main()
{
    PtrOf<Camera> camera(new Camera);
    RenderingBlock list;
    const struct {
        const char* name;
        int fanOut;
    } shapes[] = {{"tree (8 children per node)", 8}, {"chain", 0}};
    const int sizes[] = {1000, 10000, 100000};

    std::printf("Render list fill, 2 operations per node\n");
    for (const auto& shape : shapes) {
        std::printf("%s\n", shape.name);
        for (int nodes : sizes) {
            PtrOf<Node> root = buildScene(nodes, shape.fanOut);
            const double ms = timeFill(list, *camera, *root);
            const size_t entries = list.getOperations().size();
            std::printf("  %7d nodes: %9.3f ms per fill, %7.1f ns per node, %zu entries\n", nodes, ms,
                        ms * 1.0e6 / nodes, entries);
            // A chain's links would otherwise be released one level per call
            // frame; releasing from the leaves up keeps the stack flat.
            if (shape.fanOut == 0) {
                std::vector<Node*> chain;
                for (Node* node = root.get(); node;) {
                    chain.push_back(node);
                    Object* next = node->getFirstLink(links::Child());
                    node = next ? static_cast<Node*>(next) : nullptr;
                }
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->removeLinks(links::Child());
            }
        }
    }
    return 0;
}
