#pragma once
// A video shown on an interface image (the rewarded-video and promotion screens). The component
// is a facade over a VideoBackend that does the decoding; the null backend (the default) plays
// nothing but goes through the same states, so screens behave the same headless.
//   url -> Prepare() -> (some frames later) isPrepared, prepareCompleted -> Play() -> texture id
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // Starts opening `url`; returns false (with a reason) when it cannot even start.
    virtual bool Open(const std::string& url, std::string& error) = 0;
    // Advanced once per frame; true once the first frame can be shown.
    virtual bool PollReady(float unscaledDelta) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Id of the texture holding the current frame (0 = none yet).
    virtual int FrameTexture() const = 0;
};

// Becomes ready after a fixed delay and reports texture 1 while playing.
class NullVideoBackend final : public VideoBackend {
public:
    // Seconds of real time that preparing takes.
    explicit NullVideoBackend(float prepareSeconds = 0.0f) : m_prepareSeconds(prepareSeconds) {}
    bool Open(const std::string& url, std::string& error) override;
    bool PollReady(float unscaledDelta) override;
    void Play() override { m_playing = m_ready; }
    void Stop() override { m_playing = false; }
    bool IsPlaying() const override { return m_playing; }
    int FrameTexture() const override { return m_playing ? 1 : 0; }

private:
    float m_prepareSeconds;
    float m_waited = 0;
    bool m_open = false;
    bool m_ready = false;
    bool m_playing = false;
};

struct VideoPlayerConfig {
    std::string url;
    bool isLooping = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(VideoPlayerConfig, url, isLooping)
};

class VideoPlayer final : public Component, public VideoPlayerConfig {
public:
    using Config = VideoPlayerConfig;

    VideoPlayer();
    ~VideoPlayer() override;

    // Replaces the back end (the client's decoder); the player starts over unprepared.
    void SetBackend(std::unique_ptr<VideoBackend> backend);

    // Starts preparing `url` (again, when it changed since the last Prepare). An empty or
    // unusable url is logged and errorReceived is raised.
    void Prepare();
    bool isPrepared() const { return m_prepared; }
    // Plays once prepared (prepares first, then plays as soon as it is ready, when it is not).
    void Play();
    void Stop();
    bool isPlaying() const { return m_backend->IsPlaying(); }
    int texture() const { return m_backend->FrameTexture(); }

    Signal<VideoPlayer&> prepareCompleted;
    Signal<VideoPlayer&, const std::string&> errorReceived;

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    std::unique_ptr<VideoBackend> m_backend;
    std::string m_openedUrl;
    bool m_preparing = false;
    bool m_prepared = false;
    bool m_playWhenReady = false;
};

}  // namespace engine
