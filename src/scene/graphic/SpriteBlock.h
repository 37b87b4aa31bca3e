// A node that draws many Sprites as one entry of the render list, in the
// order of its list, which the application sets by sorting.
//
// The list is plain: it holds no references and is neither a link nor saved,
// so whoever adds a Sprite removes it before the Sprite is destroyed. The
// same Sprite may stand in the list more than once; a null entry is kept and
// skipped when drawing. In a stream the block is exactly a Node: a loaded
// block is enabled and empty. Main thread only.
#pragma once

#include "fund/object/Node.h"

#include <vector>

namespace tz2 {

class Sprite;

class SpriteBlock : public Node {
    TZ2_DECLARE_CLASS(SpriteBlock)
public:
    SpriteBlock() = default;

    void collect(Serialization& serializer) override;

    // Appends to the end of the list.
    void addSprite(Sprite* sprite);
    // Removes the first entry equal to `sprite`, keeping the others' order;
    // nothing when it is not in the list.
    void removeSprite(Sprite* sprite);
    // Orders the list by the width of each Sprite's relative rectangle
    // (right minus left); a null entry counts as narrower than any Sprite.
    // Sprites of equal widths keep their order.
    void sortSprites(bool descending);

    const std::vector<Sprite*>& getSprites() const { return m_Sprites; }

    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    bool m_bEnabled = true;
    std::vector<Sprite*> m_Sprites;
};

} // namespace tz2
