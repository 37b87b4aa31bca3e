// Fixture of the tests that drive a RendererDx9 on a real device: a log in a
// temp folder of the test, a small top-level window and an initialised
// 256 x 256 renderer. The program folder of a test holds no screen effect,
// so init reports that once and full-screen drawing uses the fixed-function
// quad.
#pragma once

#include "Dx9TestSupport.h"

#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace dx9test {

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = tz2test::makeTempFolder(L"rendererdx9");
        ASSERT_TRUE(tz2::getLogger().init(tz2::Filename((m_Folder + L"/logger.log").c_str())));
        m_Renderer = std::make_unique<tz2::RendererDx9>(m_Window.handle(), kWindowSize, kWindowSize, false);
        ASSERT_TRUE(m_Renderer->init());
        expectScreenEffectReport();
        ASSERT_TRUE(m_Renderer->getDevice());
    }

    void TearDown() override { m_Renderer.reset(); }

    // Init and every reset report the missing screen effect once.
    void expectScreenEffectReport()
    {
        if (!m_Renderer->hasScreenEffect()) {
            EXPECT_TRUE(tz2test::tookAssertionContaining("Could not create screen effect!"));
        }
    }

    Pixels frame() { return readRenderTarget(m_Renderer->getDevice()); }

    std::wstring m_Folder;
    TestWindow m_Window;
    std::unique_ptr<tz2::RendererDx9> m_Renderer;
};

} // namespace dx9test
