// Something a RenderBlock draws and sorts: an object that draws itself and
// gives a number to sort by.
//
// The interface has exactly these two operations and no virtual destructor:
// objects are never deleted through it (its destructor is protected). The
// desktop's icons implement it.
#pragma once

namespace tz2 {

class Renderable {
public:
    // Draws the object for the current frame; does nothing here.
    virtual void render() {}
    // The key RenderBlock::sortRenderables orders by; 0 here.
    virtual float getSortKey() { return 0.0f; }

protected:
    Renderable() = default;
    Renderable(const Renderable&) = default;
    Renderable& operator=(const Renderable&) = default;
    ~Renderable() = default;
};

} // namespace tz2
