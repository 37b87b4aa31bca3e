// The scissor of a sprite's draw: every pixel whose samples may reach ink
// lies inside it, checked against a model of the sampler (each pixel of the
// quad sampled at either pixel-centre convention, bilinear at every level
// trilinear filtering can take there); it leaves out most of a label's
// transparent cell; it stays within the target; a sprite that can change
// nothing is left out; what the rule does not know, or a cut that spares a
// few pixels only, is drawn whole.
// (renderer_dx9_test draws cut sprites on the device and compares pixels.)
#include "renderer/SpriteScissor.h"

#include "fund/image/Image.h"
#include "renderer/TextureInk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using tz2::ColorRGBAUChar;
using tz2::RectInt;
using tz2::SpriteCut;

constexpr int kCell = 256, kRows = 16, kLevels = 5;

// A page of two label cells side by side (512 x 16 and its levels), each
// level written from a picture whose alpha `inked(level, x, y)` tells.
tz2::TextureInk pageInk(const std::function<bool(int, int, int)>& inked)
{
    tz2::TextureInk ink;
    ink.reset(2 * kCell, kRows, kLevels);
    for (int k = 0; k < kLevels; ++k) {
        tz2::Image picture(ink.getLevelWidth(k), ink.getLevelHeight(k));
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (inked(k, x, y)) picture.setPixel(x, y, ColorRGBAUChar(255, 255, 255, 1));
        ink.write(k, 0, 0, picture);
    }
    return ink;
}

// Text in the middle of the first cell: columns 100 to 156 of level 0, and
// what halving gives of it below.
bool middleText(int level, int x, int y)
{
    const int scale = 1 << level;
    return (x + 1) * scale > 100 && x * scale < 156 && (y + 1) * scale > 3 && y * scale < 13;
}

struct Placement {
    float scaleX, scaleY, angle, x, y;
};

tz2::Matrix4 matrixOf(const Placement& p)
{
    tz2::Matrix4 m;
    m(0, 0) = p.scaleX * std::cos(p.angle);
    m(0, 1) = p.scaleX * std::sin(p.angle);
    m(1, 0) = -p.scaleY * std::sin(p.angle);
    m(1, 1) = p.scaleY * std::cos(p.angle);
    m(3, 0) = p.x;
    m(3, 1) = p.y;
    return m;
}

// Whether a texel of a level has ink, clamped to the level's edges.
bool inkAt(const tz2::TextureInk& ink, int level, int x, int y)
{
    x = std::clamp(x, 0, ink.getLevelWidth(level) - 1);
    y = std::clamp(y, 0, ink.getLevelHeight(level) - 1);
    RectInt box;
    return ink.inkWithin(level, RectInt(x, y, x + 1, y + 1), box);
}

// The pixels of the target whose sample in the sprite's quad may weigh a
// texel with ink (the model of the sampler), as a box; empty when none.
RectInt pixelsReachingInk(const tz2::TextureInk& ink, const RectInt& source, const Placement& p, const RectInt& target,
                          float lodBias)
{
    const tz2::Matrix4 m = matrixOf(p);
    const double det = double(m(0, 0)) * m(1, 1) - double(m(1, 0)) * m(0, 1);
    const double xPerX = m(1, 1) / det, yPerX = -m(0, 1) / det, xPerY = -m(1, 0) / det, yPerY = m(0, 0) / det;
    const double rho = std::max(std::hypot(xPerX, yPerX), std::hypot(xPerY, yPerY));
    const double lod = std::log2(rho) + lodBias;
    const int coarsest = std::clamp(static_cast<int>(std::floor(lod)) + 1, 0, ink.getLevelCount() - 1);
    RectInt box(1 << 30, 1 << 30, -(1 << 30), -(1 << 30));
    const double w = source.right - source.left, h = source.bottom - source.top;
    for (int py = target.top; py < target.bottom; ++py)
        for (int px = target.left; px < target.right; ++px)
            for (const double centre : {0.0, 0.5}) {
                const double sx = px + centre - m(3, 0), sy = py + centre - m(3, 1);
                const double lx = xPerX * sx + xPerY * sy, ly = yPerX * sx + yPerY * sy;
                if (lx < 0 || ly < 0 || lx >= w || ly >= h) continue;
                bool reaches = false;
                for (int k = 0; k <= coarsest && !reaches; ++k) {
                    const double fx = double(ink.getLevelWidth(k)) / ink.getLevelWidth(0);
                    const double fy = double(ink.getLevelHeight(k)) / ink.getLevelHeight(0);
                    const int tx = static_cast<int>(std::floor((source.left + lx) * fx - 0.5));
                    const int ty = static_cast<int>(std::floor((source.top + ly) * fy - 0.5));
                    for (int dy = 0; dy < 2 && !reaches; ++dy)
                        for (int dx = 0; dx < 2 && !reaches; ++dx) reaches = inkAt(ink, k, tx + dx, ty + dy);
                }
                if (!reaches) continue;
                box.left = std::min(box.left, px);
                box.top = std::min(box.top, py);
                box.right = std::max(box.right, px + 1);
                box.bottom = std::max(box.bottom, py + 1);
            }
    return box;
}

bool isEmpty(const RectInt& r) { return r.left >= r.right || r.top >= r.bottom; }

bool contains(const RectInt& outer, const RectInt& inner)
{
    return isEmpty(inner) || (outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
                              outer.bottom >= inner.bottom);
}

std::string rectText(const RectInt& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(SpriteScissor, EveryPixelThatMayReachInkIsInsideTheCut)
{
    const tz2::TextureInk text = pageInk(middleText);
    // The second cell empty but for a column of ink at its left edge, next
    // to the first cell's right edge: the levels' texels mix the two.
    const tz2::TextureInk neighbour = pageInk([](int level, int x, int) { return (x << level) == kCell; });
    const tz2::TextureInk empty = pageInk([](int, int, int) { return false; });
    const tz2::TextureInk edge = pageInk([](int level, int x, int) { return (x << level) < 8; });
    const RectInt first(0, 0, kCell, kRows), target(0, 0, 400, 200);
    const struct {
        const char* name;
        const tz2::TextureInk& ink;
        Placement placement;
        float lodBias;
        SpriteCut expected;
        float widestShare; // of the quad's width, for a cut
    } cases[] = {
        {"a label at a quarter, at a fractional place",
         text,
         {0.23f, 0.23f, 0, 30.37f, 40.61f},
         0,
         SpriteCut::Cut,
         0.6f},
        {"a label at an eighth", text, {0.125f, 0.125f, 0, 7.5f, 3.25f}, 0, SpriteCut::Cut, 0.7f},
        {"a label at its size", text, {1, 1, 0, 10.5f, 20.5f}, 0, SpriteCut::Cut, 0.3f},
        {"a label enlarged", text, {1.5f, 2.5f, 0, -20.3f, 60.9f}, 0, SpriteCut::Cut, 0.3f},
        {"a label squeezed in one direction", text, {0.2f, 0.9f, 0, 100.1f, 100.7f}, 0, SpriteCut::Cut, 0.7f},
        {"a turned label", text, {0.5f, 0.5f, 0.4f, 60.2f, 30.8f}, 0, SpriteCut::Cut, 0.8f},
        {"a bias towards the coarser levels", text, {0.23f, 0.23f, 0, 30.37f, 40.61f}, 1.5f, SpriteCut::Cut, 0.8f},
        // The last texel's linear samples weigh the neighbour's first one.
        {"the cell beside ink, at its size", neighbour, {1, 1, 0, 10.5f, 20.5f}, 0, SpriteCut::Cut, 0.02f},
        {"the cell beside ink, at an eighth", neighbour, {0.125f, 0.125f, 0, 10.5f, 20.5f}, 0, SpriteCut::Cut, 0.5f},
        {"an empty cell", empty, {0.23f, 0.23f, 0, 30.37f, 40.61f}, 0, SpriteCut::None, 0},
        {"ink at the texture's edge", edge, {0.5f, 0.5f, 0, 10.5f, 20.5f}, 0, SpriteCut::Cut, 0.2f},
        {"the ink off the target", text, {1, 1, 0, -200.0f, 20.5f}, 0, SpriteCut::None, 0},
        {"the ink partly off the target", text, {1, 1, 0, 260.0f, 20.5f}, 0, SpriteCut::Cut, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectInt scissor(-1, -1, -1, -1);
        const SpriteCut cut = cutSprite(c.ink, first, matrixOf(c.placement), target, {c.lodBias, false}, scissor);
        EXPECT_EQ(int(cut), int(c.expected));
        const RectInt reaching = pixelsReachingInk(c.ink, first, c.placement, target, c.lodBias);
        if (cut == SpriteCut::None) {
            EXPECT_TRUE(isEmpty(reaching)) << rectText(reaching);
            continue;
        }
        if (cut != SpriteCut::Cut) continue;
        EXPECT_TRUE(contains(scissor, reaching)) << rectText(scissor) << " misses " << rectText(reaching);
        EXPECT_TRUE(contains(target, scissor)) << rectText(scissor);
        const float quadWidth = kCell * c.placement.scaleX;
        EXPECT_LE(scissor.right - scissor.left, c.widestShare * quadWidth + 4) << rectText(scissor);
    }
}

TEST(SpriteScissor, TheCutGrowsWithTheCoarserLevelsAndTheAnisotropicTaps)
{
    // The same label ever smaller: the levels taken get coarser, their
    // texels and the reach around the ink larger; on the target the cut
    // still shrinks with the sprite, and anisotropic taps add their step.
    const tz2::TextureInk ink = pageInk(middleText);
    const RectInt first(0, 0, kCell, kRows), target(0, 0, 400, 200);
    double lastWidth = 1e9, lastReach = 0;
    for (const float scale : {2.0f, 1.0f, 0.5f, 0.25f, 0.125f}) {
        SCOPED_TRACE(scale);
        const Placement at{scale, scale, 0, 40.25f, 50.5f};
        RectInt plain, anisotropic;
        ASSERT_EQ(int(cutSprite(ink, first, matrixOf(at), target, {0, false}, plain)), int(SpriteCut::Cut));
        ASSERT_EQ(int(cutSprite(ink, first, matrixOf(at), target, {0, true}, anisotropic)), int(SpriteCut::Cut));
        const double width = plain.right - plain.left;
        EXPECT_LT(width, lastWidth);
        // The reach beyond the ink's own columns, in texels of level 0.
        const double reach = (width / scale - (156 - 100)) / 2;
        EXPECT_GT(reach, lastReach);
        lastWidth = width;
        lastReach = reach;
        EXPECT_TRUE(contains(anisotropic, plain));
        EXPECT_GE(anisotropic.right - anisotropic.left, width + 1);
    }
}

TEST(SpriteScissor, WhatTheRuleDoesNotKnowIsDrawnWhole)
{
    const tz2::TextureInk text = pageInk(middleText);
    tz2::TextureInk unknown;
    tz2::TextureInk full;
    full.reset(2 * kCell, kRows, kLevels);
    const RectInt first(0, 0, kCell, kRows), target(0, 0, 400, 200);
    tz2::Matrix4 perspective = matrixOf({0.5f, 0.5f, 0, 10, 10});
    perspective(0, 3) = 0.001f;
    tz2::Matrix4 notFinite = matrixOf({0.5f, 0.5f, 0, 10, 10});
    notFinite(3, 0) = std::nanf("");
    const tz2::Matrix4 flat = matrixOf({0.5f, 0.0f, 0, 10, 10});
    const struct {
        const char* name;
        const tz2::TextureInk& ink;
        tz2::Matrix4 matrix;
        RectInt source;
        float lodBias;
    } cases[] = {
        {"ink not known", unknown, matrixOf({0.5f, 0.5f, 0, 10, 10}), first, 0},
        {"ink all over", full, matrixOf({0.5f, 0.5f, 0, 10, 10}), first, 0},
        {"a perspective", text, perspective, first, 0},
        {"a value not finite", text, notFinite, first, 0},
        {"a matrix without area", text, flat, first, 0},
        {"an empty source", text, matrixOf({0.5f, 0.5f, 0, 10, 10}), RectInt(5, 0, 5, 16), 0},
        {"a bias not finite", text, matrixOf({0.5f, 0.5f, 0, 10, 10}), first, std::nanf("")},
        // 10 x 1 pixels: the cut would spare fewer than are worth a draw.
        {"a cut sparing a few pixels", text, matrixOf({0.04f, 0.04f, 0, 10.5f, 10.5f}), first, 0},
    };
    for (const auto& c : cases) {
        RectInt scissor(-1, -1, -1, -1);
        EXPECT_EQ(int(cutSprite(c.ink, c.source, c.matrix, target, {c.lodBias, false}, scissor)), int(SpriteCut::Whole))
            << c.name;
        EXPECT_EQ(rectText(scissor), "-1,-1,-1,-1") << c.name << ": the rectangle is left alone";
    }
}

} // namespace
