/*
 * Drives a video backend from the component's per-frame update. Preparing opens the url, Update
 * then polls the backend until it reports ready, and a remembered play request is carried out at
 * that moment. The null backend merely counts time to reach the same states.
 */
#include "engine/platform/VideoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool NullVideoBackend::Open(const std::string& url, std::string& error) {
    if (url.empty()) {
        error = "no url";
        return false;
    }
    m_open = true;
    m_ready = false;
    m_playing = false;
    m_waited = 0;
    return true;
}

bool NullVideoBackend::PollReady(float unscaledDelta) {
    if (!m_open)
        return false;
    m_waited += unscaledDelta;
    // With a prepare time of 0 the first poll after opening is already ready; with 0.5 and frames
    // of 0.2 the third is.
    if (m_waited >= m_prepareSeconds)
        m_ready = true;
    return m_ready;
}

VideoPlayer::VideoPlayer() : m_backend(std::make_unique<NullVideoBackend>()) {}
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetBackend(std::unique_ptr<VideoBackend> backend) {
    if (!backend)
        return;
    m_backend = std::move(backend);
    m_preparing = m_prepared = m_playWhenReady = false;
}

void VideoPlayer::Prepare() {
    // A failed open leaves both flags false, so calling again with the same url retries it.
    if ((m_preparing || m_prepared) && url == m_openedUrl)
        return;
    m_backend->Stop();
    m_preparing = m_prepared = false;
    m_openedUrl = url;
    std::string error;
    if (!m_backend->Open(url, error)) {
        log::Error("VideoPlayer on '{}': cannot prepare '{}': {}", gameObject().Name(), url, error);
        errorReceived.Emit(*this, error);
        return;
    }
    m_preparing = true;
}

void VideoPlayer::Play() {
    if (m_prepared && url == m_openedUrl) {
        m_backend->Play();
        return;
    }
    m_playWhenReady = true;
    Prepare();
}

void VideoPlayer::Stop() {
    m_backend->Stop();
    // Preparation itself carries on, so prepareCompleted can still fire after a stop, without
    // playback starting.
    m_playWhenReady = false;
}

void VideoPlayer::Update() {
    if (!m_preparing)
        return;
    const float delta = Engine::HasCurrent() ? Engine::Current().time().unscaledDeltaTime() : 0.0f;
    if (!m_backend->PollReady(delta))
        return;
    // The flags are settled before the signal, so a listener sees isPrepared() as true and may
    // call Play directly.
    m_preparing = false;
    m_prepared = true;
    if (m_playWhenReady) {
        m_playWhenReady = false;
        m_backend->Play();
    }
    prepareCompleted.Emit(*this);
}

}  // namespace engine
