// The selection plates: gathering the marked icons into plates, and the frames and plate sprites that show them.
#include "desktop/interaction/SelectionPlates.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/math/Color.h"
#include "fund/object/PropertyTags.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

const tz2::ColorRGBAUChar kFrameColor(180, 180, 180, 255);
constexpr unsigned char kPlateAlpha = 60;

tz2::RectFloat unite(const tz2::RectFloat& a, const tz2::RectFloat& b)
{
    return tz2::RectFloat(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom));
}

tz2::RectFloat highlightFrame(const Icon& icon)
{
    tz2::RectFloat frame;
    icon.getSelectionRect(frame);
    return frame;
}

// The frames of the icons united; the first icon's alone for one, none for
// none.
std::optional<tz2::RectFloat> unitedFrames(const std::vector<Icon*>& icons)
{
    std::optional<tz2::RectFloat> united;
    for (const Icon* icon : icons) {
        if (!icon) continue;
        const tz2::RectFloat frame = highlightFrame(*icon);
        united = united ? unite(*united, frame) : frame;
    }
    return united;
}

// Truncated to a whole pixel; far off-screen values stop at a bound an int
// holds.
int truncatePixel(float value)
{
    constexpr float kBound = 1.0e9f;
    // Converting a float beyond int's range is undefined, hence the clamp first. Truncation goes
    // towards zero, so -3.7 becomes -3.
    return int(std::clamp(value, -kBound, kBound));
}

// Whether each group is wholly marked, asked once per group (the answer
// walks the whole group).
class WholeGroups {
public:
    // Tells a first meeting with a group from a later one. It has to be asked before isWhole,
    // which records the group.
    bool isKnown(const Group* group) const { return m_Known.count(group) != 0; }
    bool isWhole(const Group* group)
    {
        // An icon without a group is never part of a whole one, and null is not recorded.
        if (!group) return false;
        const auto found = m_Known.find(group);
        if (found != m_Known.end()) return found->second;
        const bool whole = group->isFullyMarked();
        m_Known.emplace(group, whole);
        return whole;
    }

private:
    std::unordered_map<const Group*, bool> m_Known;
};

} // namespace

std::vector<SelectionRect> computeSelectionRects(const std::vector<Icon*>& marked, const SelectionPlateRules& rules)
{
    // The order of the arguments matters: with a limit of 0.45, sizes 1 and 1.5 are similar
    // (0.33), but 1.5 and 1 are not (0.5). The candidate's size goes first throughout. A zero s2
    // gives infinity or NaN, which compares as not similar.
    const auto similar = [&rules](float s1, float s2) { return std::fabs(1.0f - s1 / s2) < rules.similarDepth; };
    std::vector<SelectionRect> candidates;
    // Made when first needed: the frames of every marked icon united.
    std::optional<tz2::RectFloat> allMarked;
    WholeGroups wholeGroups;
    // The frames of each wholly marked group's icons united, made once.
    std::unordered_map<const Group*, std::optional<tz2::RectFloat>> groupFrames;

    for (Icon* icon : marked) {
        if (!icon || icon->isInScreenSpace() != rules.screenSpaceMode) continue;
        const tz2::RectFloat frame = highlightFrame(*icon);
        // The frame is centred on the icon's anchor point: the middle of a
        // note, of a back-space picture, or of an icon's picture and label.
        const tz2::Vector2Float anchor((frame.left + frame.right) * 0.5f, (frame.top + frame.bottom) * 0.5f);
        const float size = icon->getSize();

        bool joined = false;
        for (SelectionRect& candidate : candidates) {
            // Only the anchor point has to lie inside, not the whole frame. Frames that merely
            // overlap are left to the merge pass below. The first candidate that fits and grows
            // takes the icon, so the order of the marked list matters.
            if (!candidate.rect.contains(anchor) || !similar(candidate.size, size)) continue;
            const tz2::RectFloat grown = unite(candidate.rect, frame);
            // A candidate that need not grow does not take the icon.
            if (grown == candidate.rect) continue;
            candidate.rect = grown;
            joined = true;
            break;
        }
        if (joined) continue;

        const Group* group = icon->getGroupConst();
        const bool wholeGroup = wholeGroups.isWhole(group);
        SelectionRect started;
        // The size stays that of the starting icon. Neither joining icons nor merges change it, so
        // depth is compared with this one value.
        started.size = size;
        started.rect = frame;
        if (rules.arrangementArmed && (rules.leftHeldOrDragged || wholeGroup)) {
            if (!allMarked) allMarked = unitedFrames(marked);
            // Always holds a value here, because the current icon is itself a non-null entry of
            // the marked list. The union takes in marked icons of both spaces, without the space
            // filter of this loop.
            started.rect = *allMarked;
        } else if (wholeGroup) {
            auto known = groupFrames.find(group);
            if (known == groupFrames.end()) {
                std::vector<Icon*> icons;
                group->collectIcons(icons);
                known = groupFrames.emplace(group, unitedFrames(icons)).first;
            }
            // A group that yields no frames leaves the icon's own frame in place. The empty result
            // is cached too, so the group is not collected again.
            if (known->second) started.rect = *known->second;
        }
        candidates.push_back(started);
    }

    // Overlapping candidates of similar depth become one; each merge starts
    // the scan again, since the grown rectangle may now reach others.
    for (size_t q = 0; q < candidates.size(); ++q) {
        if (candidates[q].merged) continue;
        // The scan covers earlier candidates as well, since similarity depends on the order and a
        // later rectangle may have grown to reach them.
        for (size_t r = 0; r < candidates.size(); ++r) {
            SelectionRect& other = candidates[r];
            if (r == q || other.merged || candidates[q].rect.isDisjoint(other.rect) ||
                !similar(candidates[q].size, other.size))
                continue;
            // Marked rather than erased, which keeps the indices valid during the scan. Each
            // restart follows one more merged candidate, so the restarts come to an end.
            other.merged = true;
            candidates[q].rect = unite(candidates[q].rect, other.rect);
            r = size_t(-1); // ++r makes it 0
        }
    }

    std::vector<SelectionRect> rects;
    for (const SelectionRect& candidate : candidates) {
        if (candidate.merged) continue;
        const tz2::RectFloat& r = candidate.rect;
        // The shorter side after zooming, as a fraction of the renderer's size. With a limit of
        // 0.5, a plate of 0.3 by 0.9 stays and one of 0.6 by 0.7 is dropped.
        const float extent = std::min((r.right - r.left) * rules.view.zoomX, (r.bottom - r.top) * rules.view.zoomY);
        if (extent < rules.fadingOut) rects.push_back(candidate);
    }
    return rects;
}

tz2::RectFloat spaceRectToPixels(const tz2::RectFloat& rect, const CameraView& view, int width, int height)
{
    const float w = float(width), h = float(height);
    // Offset first, then zoom, then pixels: 0.75 with offset 0.25, zoom 1.5 and width 1000 gives
    // 750. Nothing is clamped to the renderer, so edges may lie far outside it.
    return tz2::RectFloat((rect.left - view.offsetX) * view.zoomX * w, (rect.top - view.offsetY) * view.zoomY * h,
                          (rect.right - view.offsetX) * view.zoomX * w, (rect.bottom - view.offsetY) * view.zoomY * h);
}

namespace {

// Everything `computeSelectionRects` reads, as bits: the rules, then per
// marked icon its pointer, space, size, frame and group, then the frames of
// the icons of each wholly marked group.
class GatherKey {
public:
    void add(float value)
    {
        uint32_t bits = 0;
        // Comparing bits instead of floats lets an unchanged NaN equal itself, so it doesn't force
        // a new gathering on each call. 0 and -0 differ, which costs at most one needless
        // gathering.
        std::memcpy(&bits, &value, sizeof bits);
        m_Bits.push_back(bits);
    }
    void add(bool value) { m_Bits.push_back(value ? 1u : 0u); }
    void add(const void* pointer)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(pointer);
        m_Bits.push_back(uint32_t(address));
        // Widened to 64 bits before the shift, because shifting a 32-bit address by 32 would be
        // undefined.
        m_Bits.push_back(uint32_t(uint64_t(address) >> 32));
    }
    void add(const tz2::RectFloat& rect)
    {
        add(rect.left);
        add(rect.top);
        add(rect.right);
        add(rect.bottom);
    }
    std::vector<uint32_t>& bits() { return m_Bits; }

private:
    std::vector<uint32_t> m_Bits;
};

// Has to cover every input of computeSelectionRects: an input read there but not added here would
// leave stale plates when it changes.
std::vector<uint32_t> gatherKey(const std::vector<Icon*>& marked, const SelectionPlateRules& rules)
{
    GatherKey key;
    key.bits().reserve(marked.size() * 10 + 16);
    key.add(rules.screenSpaceMode);
    key.add(rules.similarDepth);
    key.add(rules.arrangementArmed);
    key.add(rules.leftHeldOrDragged);
    key.add(rules.view.offsetX);
    key.add(rules.view.offsetY);
    key.add(rules.view.zoomX);
    key.add(rules.view.zoomY);
    key.add(rules.fadingOut);
    WholeGroups known;
    std::vector<const Group*> wholeGroups;
    for (const Icon* icon : marked) {
        key.add(static_cast<const void*>(icon));
        if (!icon) continue;
        key.add(icon->isInScreenSpace());
        key.add(icon->getSize());
        key.add(highlightFrame(*icon));
        const Group* group = icon->getGroupConst();
        key.add(static_cast<const void*>(group));
        // Asked before isWhole, which would make the group known. This lists each whole group
        // once, however many of its icons are marked.
        const bool first = group && !known.isKnown(group);
        const bool whole = known.isWhole(group);
        key.add(whole);
        if (whole && first) wholeGroups.push_back(group);
    }
    std::vector<Icon*> icons;
    for (const Group* group : wholeGroups) {
        // The list is reused between groups, so it is emptied before each collection.
        icons.clear();
        group->collectIcons(icons);
        for (const Icon* icon : icons)
            if (icon) key.add(highlightFrame(*icon));
    }
    // bits() answers a reference to the member, so without the move the whole vector would be
    // copied.
    return std::move(key.bits());
}

} // namespace

SelectionPlates::SelectionPlates() = default;
SelectionPlates::~SelectionPlates() = default;

bool SelectionPlates::gather(const std::vector<Icon*>& marked, const SelectionPlateRules& rules)
{
    std::vector<uint32_t> key = gatherKey(marked, rules);
    // An empty stored key stands for nothing gathered yet or forgotten. A real key is never empty,
    // since the rules are added even when no icon is marked.
    if (!m_GatheredFrom.empty() && key == m_GatheredFrom) return false;
    m_SelectionRects = computeSelectionRects(marked, rules);
    // Stored only after the gathering, so if that throws, the next call tries again.
    m_GatheredFrom = std::move(key);
    return true;
}

bool SelectionPlates::makeObjects(size_t count, tz2::Node& lines, tz2::Texture* plateTexture)
{
    bool made = false;
    // Each pass adds to both lists, which keeps frame i and plate i a pair. Existing objects count
    // towards the total, so a smaller count makes nothing.
    while (m_SelectionFrames.size() < count || m_SelectionPlateSprites.size() < count) {
        const tz2::PtrOf<tz2::Rect> frame = tz2::makePtr<tz2::Rect>();
        frame->setColor(kFrameColor);
        // New objects stay hidden until showRects has given them a place.
        frame->setVisible(false);
        lines.addLink(frame.get(), tz2::tags::PropRenderingOperationDraw());
        m_SelectionFrames.push_back(frame);

        const tz2::PtrOf<tz2::Sprite> plate = tz2::makePtr<tz2::Sprite>();
        if (plateTexture) plate->setTexture(plateTexture, true);
        plate->setColor(tz2::ColorRGBAUChar(kFrameColor.r, kFrameColor.g, kFrameColor.b, kPlateAlpha));
        plate->setVisible(false);
        lines.addLink(plate.get(), tz2::tags::PropRenderingOperationDraw());
        m_SelectionPlateSprites.push_back(plate);
        made = true;
    }
    return made;
}

// Needed before showRects when there are fewer rectangles than before, as that only turns objects
// on: going from 5 to 3 would leave the last two pairs visible.
void SelectionPlates::hideAll()
{
    for (const tz2::PtrOf<tz2::Rect>& frame : m_SelectionFrames) frame->setVisible(false);
    for (const tz2::PtrOf<tz2::Sprite>& plate : m_SelectionPlateSprites) plate->setVisible(false);
}

void SelectionPlates::showRects(const CameraView& view, int width, int height)
{
    // makeObjects has to have run with the number of rectangles for all of them to appear. The
    // minimum keeps the index inside all three lists.
    const size_t count = std::min({m_SelectionRects.size(), m_SelectionFrames.size(), m_SelectionPlateSprites.size()});
    for (size_t i = 0; i < count; ++i) {
        const tz2::RectFloat pixels = spaceRectToPixels(m_SelectionRects[i].rect, view, width, height);
        // The frame keeps fractional pixels while the plate takes whole ones, so their edges can
        // differ by less than a pixel.
        m_SelectionFrames[i]->setRect(pixels);
        m_SelectionFrames[i]->setVisible(true);
        m_SelectionPlateSprites[i]->setScreenPosSize(tz2::RectInt(truncatePixel(pixels.left), truncatePixel(pixels.top),
                                                                  truncatePixel(pixels.right),
                                                                  truncatePixel(pixels.bottom)));
        m_SelectionPlateSprites[i]->setVisible(true);
    }
}
