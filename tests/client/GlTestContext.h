#pragma once
// Drawing with OpenGL inside a test (in the context of a client::HiddenGlContext): a target of a
// given size whose pixels the test reads back. Without a display the test runs itself again
// under Xvfb (RanUnderXvfb), as the client itself would need one.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/client/HiddenGlContext.h"
#include "app/client/Painter.h"

namespace client_test {

// True when there was no display and this process has run `filter` under Xvfb (its outcome
// reported here); false when a display is there and the test goes on in this process.
inline bool RanUnderXvfb(const std::string& filter, const std::filesystem::path& logDir) {
    if (std::getenv("DISPLAY") != nullptr)
        return false;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "no display and no xvfb-run";
        return true;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string log = (logDir / "xvfb.log").string();
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                self + "' --gtest_filter='" + filter + "' >'" + log + "' 2>&1";
    const int rc = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(log).rdbuf();
    EXPECT_EQ(rc, 0) << out.str();
    return true;
}

// RanUnderXvfb for the test that is running now.
inline bool RanCurrentTestUnderXvfb(const std::filesystem::path& logDir) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return RanUnderXvfb(std::string(test->test_suite_name()) + "." + test->name(), logDir);
}

// A cleared (fully transparent) picture of `width` x `height` to draw into; Pixels() reads it
// back as 0xAARRGGBB words, rows from the top.
class PaintTarget {
public:
    PaintTarget(int width, int height) : m_width(width), m_height(height) {
        glGenTextures(1, &m_colour);
        glBindTexture(GL_TEXTURE_2D, m_colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    }
    ~PaintTarget() {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_colour);
    }
    void Clear() {
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glViewport(0, 0, m_width, m_height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<std::uint32_t> Pixels(int width, int height) const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m_width) *
                                       static_cast<std::size_t>(m_height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::uint32_t> out;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width * 4;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                out.push_back((std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) |
                              (std::uint32_t(p[1]) << 8) | p[2]);
            }
        }
        return out;
    }

private:
    int m_width, m_height;
    GLuint m_colour = 0, m_fbo = 0;
};

// The interface's Painter in a hidden OpenGL context, drawing into a cleared target of the
// canvas's size: what the picture tests of the interface draw with.
class PaintBench {
public:
    // False with the reason when there is no OpenGL 3.3 core context or the Painter cannot start.
    bool Open(int width, int height, std::string& error) {
        if (!m_context.Open(error) || !m_painter.Init(error))
            return false;
        m_width = width;
        m_height = height;
        m_target.emplace(width, height);
        return true;
    }
    client::Painter& painter() { return m_painter; }
    // Draws one thing into the cleared target; the top left `width` x `height` of it read back
    // (0xAARRGGBB, rows from the top).
    template <typename DrawFn>
    std::vector<std::uint32_t> Paint(int width, int height, DrawFn&& draw) {
        m_target->Clear();
        m_painter.Begin(m_width, m_height);
        draw();
        m_painter.End();
        return m_target->Pixels(width, height);
    }

private:
    client::HiddenGlContext m_context;  // made first, gone last: the rest lives in it
    client::Painter m_painter;
    std::optional<PaintTarget> m_target;
    int m_width = 0, m_height = 0;
};

}  // namespace client_test
