// Something a RenderBlock draws and sorts: an object that draws itself and
// gives a number to sort by, and a second number that orders objects of
// equal keys, so that they keep one order from frame to frame.
//
// The interface has no virtual destructor: objects are never deleted
// through it (its destructor is protected). The desktop's icons implement it.
#pragma once

namespace tz2 {

class Renderable {
public:
    // Draws the object for the current frame; does nothing here.
    virtual void render() {}
    // The key RenderBlock::sortRenderables orders by; 0 here.
    virtual float getSortKey() { return 0.0f; }
    // Among equal keys the smaller comes first in an ascending sort (and
    // last in a descending one); 0 here.
    virtual unsigned getSortTieBreak() { return 0; }

protected:
    Renderable() = default;
    Renderable(const Renderable&) = default;
    Renderable& operator=(const Renderable&) = default;
    ~Renderable() = default;
};

} // namespace tz2
