// The effect files the build writes into the program folder's data/shaders:
// they load through D3DX, meet the screen-effect and post-process contracts,
// and draw what their shaders say.
#include "tools/fxc/EffectTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using effecttest::argb;
using effecttest::Com;

namespace {

// An empty folder name is passed on as empty, because SetUp tests the result with empty().
// Appending the suffix regardless would give "/data/shaders", which looks like a real path and
// would let that check pass.
std::wstring shaderFolder()
{
    std::wstring bin = effecttest::folderFromEnvironment("ORVIDE_BIN_DIR");
    return bin.empty() ? bin : bin + L"/data/shaders";
}

// Each wide character is cut down to one char, so the text survives just for plain ASCII names.
// The results go into failure messages and traces, not into paths that are opened.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The annotation name of slot `slot`: "Parameter<slot><suffix>".
std::string slotAnnotationName(int slot, const char* suffix) { return "Parameter" + std::to_string(slot) + suffix; }

// The technique's annotation of slot `slot` with that suffix, or null.
D3DXHANDLE slotAnnotation(ID3DXEffect* effect, D3DXHANDLE technique, int slot, const char* suffix)
{
    // D3DX answers null for an annotation the technique does not declare, and callers take that as
    // "no such slot" rather than as an error. The temporary string lives until the end of the full
    // expression, so its c_str() stays valid during the call.
    return effect->GetAnnotationByName(technique, slotAnnotationName(slot, suffix).c_str());
}

class ShippedEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // rely on a folder name and on a created device.
        ASSERT_FALSE(shaderFolder().empty()) << "ORVIDE_BIN_DIR is not set";
        ASSERT_TRUE(m_Device.create(64, 48));
    }

    // Failures are recorded with EXPECT because the fatal ASSERT macros need a function that
    // returns void. The caller therefore gets a result even after a failure and has to test it
    // before use.
    Com<ID3DXEffect> load(const std::wstring& name)
    {
        HRESULT hr = E_FAIL;
        Com<ID3DXEffect> effect = m_Device.loadEffect(shaderFolder() + L"/" + name, &hr);
        EXPECT_EQ(hr, D3D_OK) << narrow(name);
        return effect;
    }
    // The post-process effect `name` with its technique "PostProcess" made
    // current, or null (the failure reported).
    Com<ID3DXEffect> loadPostProcess(const std::wstring& name, D3DXHANDLE& technique)
    {
        Com<ID3DXEffect> effect = load(name);
        // The null check comes first so that a failed load leaves technique null and the condition
        // below stops before it touches the effect. The handle belongs to the effect and is valid
        // just as long as that effect lives, so callers keep both together.
        technique = effect ? effect->GetTechniqueByName("PostProcess") : nullptr;
        if (!technique || FAILED(effect->SetTechnique(technique))) {
            ADD_FAILURE() << narrow(name) << ": no technique PostProcess to make current";
            return Com<ID3DXEffect>();
        }
        return effect;
    }

    // GoogleTest builds a new fixture for every test, so each test starts with its own device, and
    // no render target or state carries over from another one.
    effecttest::Device m_Device;
};

TEST_F(ShippedEffects, EveryEffectFileLoads)
{
    std::set<std::wstring> found;
    WIN32_FIND_DATAW data;
    // The search also fails when no name matches, so a folder without effect files ends the test
    // here instead of passing with nothing loaded.
    HANDLE search = FindFirstFileW((shaderFolder() + L"/*.fx").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // FindFirstFileW has already filled in the first match, so the body must run once before
    // FindNextFileW is asked. A plain while loop on FindNextFileW would skip that first file.
    do {
        found.insert(data.cFileName);
        Com<ID3DXEffect> effect = load(data.cFileName);
        EXPECT_TRUE(effect) << narrow(data.cFileName);
    } while (FindNextFileW(search, &data));
    FindClose(search);

    // These names must be among those found. Further .fx files are allowed, but the loop above has
    // required them to load. The comparison is case-sensitive, so "Scene.fx" on disk would count
    // as missing here.
    for (const wchar_t* required : {L"scene.fx", L"pprect.fx", L"ppscreenrect.fx", L"ppworld.fx", L"ppaddbar.fx"})
        EXPECT_EQ(found.count(required), 1u) << narrow(required);
}

// The renderer's full-screen drawing: a render target drawn to the back
// buffer through scene.fx shows every one of its pixels in place.
TEST_F(ShippedEffects, SceneEffectDrawsRenderTargetTexelForTexel)
{
    // The size equals that of the device made in SetUp, which is what allows one texel per back
    // buffer pixel. Changing one without the other fails the size comparison further down.
    const int width = 64, height = 48;
    // Red grows by 4 per column (0 to 252) and green by 5 per row (0 to 235), so no two pixels
    // share a colour. A picture shifted by a single texel therefore differs at once, which a flat
    // colour would not show.
    std::vector<uint32_t> pattern(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pattern[size_t(y) * width + x] =
                argb(255, uint32_t(x * 4), uint32_t(y * 5), uint32_t((x * 7 + y * 3) & 255));
    Com<IDirect3DTexture9> source = m_Device.makeTexture(width, height, D3DFMT_X8R8G8B8, pattern, true);
    ASSERT_TRUE(source);

    Com<ID3DXEffect> effect = load(L"scene.fx");
    ASSERT_TRUE(effect);
    D3DXHANDLE technique = effect->GetTechniqueByName("RenderNoLight");
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(effect->SetTechnique(technique), D3D_OK);
    ASSERT_EQ(effect->SetTexture("g_txScene", source.get()), D3D_OK);

    Com<IDirect3DSurface9> backBuffer;
    ASSERT_EQ(m_Device.get()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.out()), D3D_OK);
    ASSERT_EQ(m_Device.get()->SetRenderTarget(0, backBuffer.get()), D3D_OK);
    // The clear colour has red 1, while red in the pattern is a multiple of 4. A pixel the quad
    // leaves uncovered can thus never be mistaken for a correct one.
    m_Device.get()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, argb(255, 1, 2, 3), 1.0f, 0);
    ASSERT_TRUE(m_Device.drawScreenQuad(effect.get(), 0.5f));

    std::vector<uint32_t> shown = m_Device.readPixels(backBuffer.get());
    ASSERT_EQ(shown.size(), pattern.size());
    int wrong = 0;
    // Alpha is masked off because the X8 format gives that byte no meaning. The count rises on a
    // mismatch alone, through the short-circuiting &&, so five pixels at most are printed while
    // wrong still holds the full number. The coordinates go into the message before std::hex,
    // which stays in force for whatever follows it.
    for (size_t i = 0; i < shown.size(); ++i)
        if ((shown[i] & 0xffffff) != (pattern[i] & 0xffffff) && ++wrong <= 5)
            ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << "): " << std::hex << shown[i]
                          << " instead of " << pattern[i];
    EXPECT_EQ(wrong, 0);
}

// One expected parameter with its default. The slot number is not stored; it is the position in
// ContractCase::slots, so reordering a row's entries changes what the test demands.
struct Slot {
    const char* parameter;
    D3DXVECTOR4 defaultValue;
};

struct ContractCase {
    const wchar_t* file;
    std::vector<Slot> slots; // slot i is annotation "Parameter<i>"
};

// The slots the desktop writes each frame, with their resting values.
const std::vector<ContractCase> contractCases = {
    {L"pprect.fx", {{"g_vZoomRect", {0, 0, 1, 1}}}},
    {L"ppscreenrect.fx", {{"g_vZoomRect", {0, 0, 1, 1}}}},
    {L"ppworld.fx",
     {{"g_vCoverRect", {0, 0, 1, 1}},
      {"g_vTint", {1, 1, 1, 1}},
      {"g_vZoomInRect", {0, 0, 1, 1}},
      {"g_vDisabledColor", {0.5f, 0.5f, 0.5f, 1}},
      {"g_vZoomOutRect", {0, 0, 1, 1}}}},
    {L"ppaddbar.fx", {{"g_vBarColor", {1, 1, 1, 1}}}},
};

// What a post-process effect offers: the technique "PostProcess", source
// texture 1, and for each slot a "Parameter<i>" annotation naming a float4
// parameter with its default in "Parameter<i>Def"; no further slots.
TEST_F(ShippedEffects, PostProcessEffectsOfferTheirSlotsThroughAnnotations)
{
    // The ASSERT macros leave the whole test, not just this round, so after a fatal failure the
    // remaining effects go unchecked. The trace adds the file name to the messages of the current
    // round.
    for (const ContractCase& row : contractCases) {
        SCOPED_TRACE(narrow(row.file));
        Com<ID3DXEffect> effect = load(row.file);
        ASSERT_TRUE(effect);
        D3DXHANDLE technique = effect->GetTechniqueByName("PostProcess");
        ASSERT_NE(technique, nullptr);
        D3DXHANDLE source = effect->GetParameterByName(nullptr, "g_txSrcColor1");
        D3DXPARAMETER_DESC sourceDesc;
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(effect->GetParameterDesc(source, &sourceDesc), D3D_OK);
        EXPECT_EQ(sourceDesc.Type, D3DXPT_TEXTURE);

        // Ten slots are probed, although the longest row in the table has five. For ppworld.fx,
        // slots 0 to 4 must be present and 5 to 9 absent; a slot 10 would go unnoticed.
        for (int slot = 0; slot < 10; ++slot) {
            const std::string name = slotAnnotationName(slot, "");
            const std::string defName = slotAnnotationName(slot, "Def");
            D3DXHANDLE annotation = slotAnnotation(effect.get(), technique, slot, "");
            D3DXHANDLE defAnnotation = slotAnnotation(effect.get(), technique, slot, "Def");
            // Past the end of the row both annotations must be missing, so a default without a
            // named parameter is also reported. The continue is needed as well, because the index
            // into row.slots below would be out of range.
            if (size_t(slot) >= row.slots.size()) {
                EXPECT_EQ(annotation, nullptr) << name;
                EXPECT_EQ(defAnnotation, nullptr) << defName;
                continue;
            }
            const Slot& expected = row.slots[size_t(slot)];
            LPCSTR parameterName = nullptr;
            ASSERT_NE(annotation, nullptr) << name;
            ASSERT_EQ(effect->GetString(annotation, &parameterName), D3D_OK);
            EXPECT_STREQ(parameterName, expected.parameter);

            // The lookup uses the name read from the effect, not the expected one. After a
            // mismatch above, the checks still tell whether the name in the file leads to a usable
            // parameter.
            D3DXHANDLE parameter = effect->GetParameterByName(nullptr, parameterName);
            D3DXPARAMETER_DESC desc;
            ASSERT_NE(parameter, nullptr) << parameterName;
            ASSERT_EQ(effect->GetParameterDesc(parameter, &desc), D3D_OK);
            // Class, type and column count together pin down float4. A float3 would pass the first
            // two checks and fail the third, and a matrix fails the first.
            EXPECT_EQ(desc.Class, D3DXPC_VECTOR) << parameterName;
            EXPECT_EQ(desc.Type, D3DXPT_FLOAT) << parameterName;
            EXPECT_EQ(desc.Columns, 4u) << parameterName;

            D3DXVECTOR4 value;
            ASSERT_NE(defAnnotation, nullptr) << defName;
            ASSERT_EQ(effect->GetVector(defAnnotation, &value), D3D_OK);
            // The vectors are compared without tolerance. That works because the defaults in the
            // table are 0, 0.5 and 1, which a float holds exactly.
            EXPECT_EQ(value, expected.defaultValue) << defName;
        }
    }
}

struct PictureCase {
    const char* name;
    const wchar_t* file;
    std::vector<std::pair<int, D3DXVECTOR4>> slots; // set after the defaults, as the desktop does
    // Pairs of a target pixel and its colour. Pixels on both sides of a rectangle's edge are
    // listed where the exact place of the edge matters, such as x 15 and 16 around u = 0.25.
    std::vector<std::pair<POINT, uint32_t>> expected;
};

// The arguments run alpha, red, green, blue. The dimmed colour has half of each colour channel
// (200 to 100, 100 to 50, 40 to 20) and the same alpha, so a shader that also halved alpha would
// fail.
const uint32_t kSource = argb(200, 200, 100, 40);
const uint32_t kDimmed = argb(200, 100, 50, 20);
// The second source: the picture with the top bar drawn over it (ppaddbar).
const uint32_t kWithBar = argb(100, 0, 200, 240);

// 64 x 64 target; pixel x covers u = (x + 0.5) / 64, so x 15 lies left of
// 0.25 and x 16 right of it, x 47 left of 0.75 and x 48 right of it.
const std::vector<PictureCase> pictureCases = {
    {"zoom-in rectangle at rest leaves the picture", L"pprect.fx", {}, {{{1, 1}, kSource}, {{62, 62}, kSource}}},
    {"zoom-in rectangle dims what lies outside",
     L"pprect.fx",
     {{0, {0.25f, 0.25f, 0.75f, 0.75f}}},
     {{{32, 32}, kSource},
      {{16, 32}, kSource},
      {{47, 47}, kSource},
      {{15, 32}, kDimmed},
      {{48, 32}, kDimmed},
      {{32, 15}, kDimmed},
      {{32, 48}, kDimmed},
      {{2, 2}, kDimmed}}},
    {"zoom-out rectangle dims what lies outside",
     L"ppscreenrect.fx",
     {{0, {0.25f, 0.25f, 0.75f, 0.75f}}},
     {{{32, 32}, kSource}, {{15, 32}, kDimmed}, {{48, 48}, kDimmed}}},
    {"world at rest leaves the picture", L"ppworld.fx", {}, {{{1, 1}, kSource}, {{62, 62}, kSource}}},
    {"world tint multiplies", L"ppworld.fx", {{1, {0.5f, 1, 0.25f, 1}}}, {{{32, 32}, argb(200, 100, 100, 10)}}},
    {"world outside the scene turns toward the disabled colour",
     L"ppworld.fx",
     {{0, {0, 0, 0.5f, 1}}, {3, {0, 0, 1, 1}}},
     {{{16, 32}, kSource}, {{48, 32}, argb(228, 100, 50, 148)}}},
    {"world outside the zoom-in rectangle turns toward the disabled colour",
     L"ppworld.fx",
     {{2, {0.5f, 0, 1, 1}}},
     {{{16, 32}, argb(228, 164, 114, 84)}, {{48, 32}, kSource}}},
    {"world outside the zoom-out rectangle turns toward the disabled colour",
     L"ppworld.fx",
     {{4, {0, 0.5f, 1, 1}}},
     {{{32, 16}, argb(228, 164, 114, 84)}, {{32, 48}, kSource}}},
    {"bar at full opacity shows the picture with the bar", L"ppaddbar.fx", {}, {{{32, 32}, kWithBar}}},
    {"bar opacity weighs the picture with the bar against the picture",
     L"ppaddbar.fx",
     {{0, {0.5f, 0.25f, 1, 0.5f}}},
     {{{32, 32}, argb(150, 100, 150, 140)}}},
    {"a clear bar leaves the picture", L"ppaddbar.fx", {{0, {1, 1, 1, 0}}}, {{{32, 32}, kSource}}},
};

// Sets slot `slot` of a post-process effect the way the desktop's
// post-process object does: through the parameter its annotation names.
void setSlot(ID3DXEffect* effect, D3DXHANDLE technique, int slot, const D3DXVECTOR4& value)
{
    LPCSTR parameter = nullptr;
    // ASSERT returns from this helper alone. The calling test carries on with the slot unchanged,
    // though it is already marked as failed.
    D3DXHANDLE annotation = slotAnnotation(effect, technique, slot, "");
    ASSERT_NE(annotation, nullptr) << slotAnnotationName(slot, "");
    ASSERT_EQ(effect->GetString(annotation, &parameter), D3D_OK);
    // D3DX accepts a parameter's name where a D3DXHANDLE is expected, so the string read from the
    // annotation needs no separate lookup.
    ASSERT_EQ(effect->SetVector(parameter, &value), D3D_OK);
}

TEST_F(ShippedEffects, PostProcessEffectsChangeThePictureAsTheirShadersSay)
{
    // The pixel positions in pictureCases are worked out for this size. With another size, x 15
    // and 16 would no longer lie on the two sides of u = 0.25.
    const int size = 64;
    // Both sources are filled with a single colour, so an expected value depends on the pixel's
    // place relative to the rectangles and not on which texel was sampled.
    Com<IDirect3DTexture9> source =
        m_Device.makeTexture(size, size, D3DFMT_A8R8G8B8, std::vector<uint32_t>(size_t(size) * size, kSource), false);
    Com<IDirect3DTexture9> withBar =
        m_Device.makeTexture(size, size, D3DFMT_A8R8G8B8, std::vector<uint32_t>(size_t(size) * size, kWithBar), false);
    Com<IDirect3DTexture9> target =
        m_Device.makeTexture(size, size, D3DFMT_A8R8G8B8, std::vector<uint32_t>(size_t(size) * size, 0), true);
    ASSERT_TRUE(source);
    ASSERT_TRUE(withBar);
    ASSERT_TRUE(target);
    Com<IDirect3DSurface9> targetSurface;
    ASSERT_EQ(target->GetSurfaceLevel(0, targetSurface.out()), D3D_OK);

    for (const PictureCase& row : pictureCases) {
        SCOPED_TRACE(row.name);
        D3DXHANDLE technique = nullptr;
        // The effect is loaded afresh for each row, so the slots set by one row cannot reach the
        // next.
        Com<ID3DXEffect> effect = loadPostProcess(row.file, technique);
        ASSERT_TRUE(effect);
        // The defaults go in first and the row's own values after them, so a row needs to name
        // just what it changes. The row that sets slots 0 and 3 of ppworld.fx leaves 1, 2 and 4 at
        // rest; in the reverse order the defaults would wipe out the row's values.
        for (int slot = 0; slot < 10; ++slot) {
            D3DXVECTOR4 value;
            D3DXHANDLE def = slotAnnotation(effect.get(), technique, slot, "Def");
            if (def && SUCCEEDED(effect->GetVector(def, &value))) setSlot(effect.get(), technique, slot, value);
        }
        for (const auto& slot : row.slots) setSlot(effect.get(), technique, slot.first, slot.second);
        ASSERT_EQ(effect->SetTexture("g_txSrcColor1", source.get()), D3D_OK);
        // The second source is set just where the effect declares it, since SetTexture with an
        // unknown name fails and would end the test.
        if (effect->GetParameterByName(nullptr, "g_txSrcColor2")) {
            ASSERT_EQ(effect->SetTexture("g_txSrcColor2", withBar.get()), D3D_OK);
        }

        ASSERT_EQ(m_Device.get()->SetRenderTarget(0, targetSurface.get()), D3D_OK);
        // Clear acts on the current render target, so it has to follow SetRenderTarget. Clearing
        // to 0 removes the previous row's picture, which could otherwise satisfy a row that draws
        // nothing.
        m_Device.get()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_TRUE(m_Device.drawScreenQuad(effect.get(), 1.0f));
        std::vector<uint32_t> pixels = m_Device.readPixels(targetSurface.get());
        ASSERT_EQ(pixels.size(), size_t(size) * size);
        for (const auto& check : row.expected) {
            uint32_t shown = pixels[size_t(check.first.y) * size + size_t(check.first.x)];
            // The expected colours can be recomputed by hand. Half way from the source (200, 100,
            // 40, alpha 200) to the default disabled colour (127.5 three times, alpha 255) lie
            // 163.75, 113.75, 83.75 and 227.5, rounded to argb(228, 164, 114, 84). The bar at
            // opacity 0.5 gives the mean of both sources: red (200 + 0) / 2 = 100, green 150, blue
            // 140, alpha 150.
            EXPECT_TRUE(effecttest::pixelsClose(shown, check.second, 1, true))
                << "pixel (" << check.first.x << ", " << check.first.y << "): " << std::hex << shown << " instead of "
                << check.second;
        }
    }
}

// The passes that say when they change nothing: at the edges of their
// neutral ranges (and between them) the source named by "PassThrough" comes
// back texel for texel, whatever the other source holds; just outside a
// range the pass is no longer counted as neutral, and one such value is
// shown to change the picture.
TEST_F(ShippedEffects, NeutralParametersGiveTheSourceBackTexelForTexel)
{
    const int size = 64;
    std::vector<uint32_t> patterns[2];
    // At every position the blue values of the two patterns lie 100 apart modulo 256, so handing
    // back the wrong source cannot go unnoticed. The first pattern also varies alpha, which shows
    // whether alpha passes through.
    for (int i = 0; i < 2; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                patterns[i].push_back(argb(uint32_t(i ? 255 : (x * 5 + y) & 255), uint32_t(x * 4 + i * 7),
                                           uint32_t(y * 4), uint32_t((x * 7 + y * 3 + i * 100) & 255)));
    Com<IDirect3DTexture9> sources[2] = {m_Device.makeTexture(size, size, D3DFMT_A8R8G8B8, patterns[0], false),
                                         m_Device.makeTexture(size, size, D3DFMT_A8R8G8B8, patterns[1], false)};
    Com<IDirect3DTexture9> target =
        m_Device.makeTexture(size, size, D3DFMT_A8R8G8B8, std::vector<uint32_t>(size_t(size) * size, 0), true);
    ASSERT_TRUE(sources[0] && sources[1] && target);
    Com<IDirect3DSurface9> targetSurface;
    ASSERT_EQ(target->GetSurfaceLevel(0, targetSurface.out()), D3D_OK);

    struct Case {
        const wchar_t* file;
        // Index of the source that must come back, used for sources and patterns alike: 0 is bound
        // to g_txSrcColor1, 1 to g_txSrcColor2. For ppaddbar.fx it is 1, as a fully opaque bar
        // shows the picture that already contains the bar.
        int passThrough;
        std::vector<std::pair<int, D3DXVECTOR4>> outside; // a value that changes the picture
    } cases[] = {
        {L"pprect.fx", 0, {{0, {0.25f, 0, 1, 1}}}},
        {L"ppscreenrect.fx", 0, {{0, {0, 0, 1, 0.75f}}}},
        {L"ppworld.fx", 0, {{1, {0.5f, 1, 1, 1}}}},
        {L"ppaddbar.fx", 1, {{0, {1, 1, 1, 0.5f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.file));
        D3DXHANDLE technique = nullptr;
        Com<ID3DXEffect> effect = loadPostProcess(c.file, technique);
        ASSERT_TRUE(effect);
        INT passThrough = -1;
        D3DXHANDLE through = effect->GetAnnotationByName(technique, "PassThrough");
        ASSERT_NE(through, nullptr);
        ASSERT_EQ(effect->GetInt(through, &passThrough), D3D_OK);
        // The value read from the effect is compared but never used as an index. The pictures are
        // checked against c.passThrough, so a wrong annotation cannot lead outside the two
        // patterns.
        EXPECT_EQ(passThrough, c.passThrough);
        // The neutral ranges, and three values of each: its low end, its high
        // end (bounded to what the effect can take) and their middle.
        std::vector<std::pair<int, std::pair<D3DXVECTOR4, D3DXVECTOR4>>> ranges;
        for (int slot = 0; slot < 10; ++slot) {
            D3DXHANDLE lowHandle = slotAnnotation(effect.get(), technique, slot, "NeutralLow");
            D3DXHANDLE highHandle = slotAnnotation(effect.get(), technique, slot, "NeutralHigh");
            ASSERT_EQ(lowHandle == nullptr, highHandle == nullptr) << "both ends or neither, slot " << slot;
            // A slot without neutral ends is no part of the promise; it keeps the value it has in
            // the freshly loaded effect.
            if (!lowHandle) continue;
            D3DXVECTOR4 l, h;
            ASSERT_EQ(effect->GetVector(lowHandle, &l), D3D_OK);
            ASSERT_EQ(effect->GetVector(highHandle, &h), D3D_OK);
            // Each component is clamped to -4..4, so a range that is open in practice still yields
            // moderate values. A range from 1 to 1000 would be tried at 1, 2.5 and 4.
            const auto bounded = [](float v) { return std::max(-4.0f, std::min(4.0f, v)); };
            ranges.push_back({slot,
                              {D3DXVECTOR4(bounded(l.x), bounded(l.y), bounded(l.z), bounded(l.w)),
                               D3DXVECTOR4(bounded(h.x), bounded(h.y), bounded(h.z), bounded(h.w))}});
        }
        // Without a range the loop below would set nothing and draw the same picture three times,
        // proving nothing about neutral values.
        ASSERT_FALSE(ranges.empty());
        ASSERT_EQ(effect->SetTexture("g_txSrcColor1", sources[0].get()), D3D_OK);
        if (effect->GetParameterByName(nullptr, "g_txSrcColor2")) {
            ASSERT_EQ(effect->SetTexture("g_txSrcColor2", sources[1].get()), D3D_OK);
        }
        // The lambda holds the effect by reference, so each call draws with the slots as they
        // stand at that moment. It clears first, so a failed draw cannot return the picture of the
        // call before.
        const auto drawn = [&] {
            m_Device.get()->SetRenderTarget(0, targetSurface.get());
            m_Device.get()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            EXPECT_TRUE(m_Device.drawScreenQuad(effect.get(), 1.0f));
            return m_Device.readPixels(targetSurface.get());
        };
        // The slots move together: all at their low ends, then all in the middle, then all at
        // their high ends. Mixtures of the three are not tried.
        for (const float share : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(share);
            for (const auto& range : ranges) {
                const D3DXVECTOR4& l = range.second.first;
                const D3DXVECTOR4& h = range.second.second;
                setSlot(effect.get(), technique, range.first, l + (h - l) * share);
            }
            // The comparison covers all 4096 pixels with their alpha and allows no rounding
            // difference.
            EXPECT_EQ(drawn(), patterns[c.passThrough]);
        }
        // After the loop the slots with ranges stand at their high ends, which are neutral. The
        // one value set here is therefore what makes the picture differ.
        for (const auto& slot : c.outside) setSlot(effect.get(), technique, slot.first, slot.second);
        EXPECT_NE(drawn(), patterns[c.passThrough]) << "outside a range the picture changes";
    }
}

} // namespace
