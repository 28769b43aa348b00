/*
 * Fills a promotion slot from a catalogue entry and keeps it hidden until its creative can be
 * shown. LoadInfo resets the slot and calls LoadData, which does nothing while the slot is
 * inactive; OnEnable then tries again. From there an image goes through LoadImage to
 * OnLoadImageComplete, and a video through PlayVideo to OnVideoReady, both ending in
 * State::Playing. nowState keeps a second load from starting, and m_generation lets late answers
 * be recognised and dropped.
 */
#include "game/services/AppInfoItem.h"

#include "engine/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/services/PromotionCache.h"
#include "game/services/PromotionCreatives.h"

namespace game {

namespace {

const char* StateName(AppInfoItem::State state) {
    switch (state) {
        case AppInfoItem::State::None:
            return "None";
        case AppInfoItem::State::Loading:
            return "Loading";
        case AppInfoItem::State::Playing:
            return "Playing";
    }
    // Reached only by a value outside the enumerators.
    return "None";
}

// Limits shared by image and video downloads: 5 seconds to connect, 20 seconds in all, and a cap
// on the size accepted.
engine::HttpOptions CreativeOptions() {
    engine::HttpOptions options;
    options.connectTimeoutMs = 5'000;
    options.totalTimeoutMs = 20'000;
    options.maxBytes = promo::kMaxCreativeBytes;
    return options;
}

void Show(engine::Component* component, bool shown) {
    if (component != nullptr)
        component->gameObject().SetActive(shown);
}

}  // namespace

std::string AppInfoItem::TavikPromoVersionKey() const {
    return config ? kVersionKeyPrefix + config->PackageName : std::string();
}

// Returns 0 without a config or when nothing was stored for this package. The callers also check
// that the file exists, so a stored number alone does not count as a cached creative.
int AppInfoItem::Version() const {
    const std::string key = TavikPromoVersionKey();
    return key.empty() ? 0 : engine::Prefs().GetInt(key, 0);
}

void AppInfoItem::SetVersion(int version) {
    const std::string key = TavikPromoVersionKey();
    if (key.empty())
        return;
    engine::Prefs().SetInt(key, version);
    engine::Prefs().Save();
}

// Falls back to the slot's own Image, so callers must still handle null when neither exists.
engine::Image* AppInfoItem::IconImage() const {
    return Icon ? Icon.Get() : GetComponent<engine::Image>();
}

// Fills only references that are not set, so parts chosen in the scene win over the lookup by
// child name. It runs from both Awake and LoadInfo, whichever comes first.
void AppInfoItem::FindParts() {
    auto child = [this](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform().Find(path);
        return t != nullptr ? &t->gameObject() : nullptr;
    };
    if (!gAds.ref().IsSet())
        gAds.Set(child("Content"));
    if (!Icon.ref().IsSet()) {
        engine::GameObject* icon = child("Content/Icon");
        Icon.Set(icon != nullptr ? icon->GetComponent<engine::Image>() : GetComponent<engine::Image>());
    }
    if (!AppInfoItemConfig::Name.ref().IsSet()) {
        if (engine::GameObject* name = child("Content/Name"))
            AppInfoItemConfig::Name.Set(name->GetComponent<engine::Text>());
    }
    if (!Des.ref().IsSet()) {
        if (engine::GameObject* des = child("Content/Des"))
            Des.Set(des->GetComponent<engine::Text>());
    }
}

// FindParts must not be relied on for the player and the button: they are resolved here, so a slot
// that has not woken yet may have neither.
void AppInfoItem::Awake() {
    FindParts();
    if (!videoPlayer) {
        auto* own = GetComponent<engine::VideoPlayer>();
        videoPlayer.Set(own != nullptr ? own : gameObject().AddComponent<engine::VideoPlayer>());
    }
    if (videoPlayer)
        videoPlayer->prepareCompleted.Add(this, &AppInfoItem::OnVideoReady);
    engine::Button* button = btnOpen ? btnOpen.Get() : GetComponent<engine::Button>();
    if (button != nullptr) {
        // Stored back so that OnDestroy can remove the handler from the same button, even when it
        // was found on the slot itself.
        btnOpen.Set(button);
        button->onClick.Add(this, &AppInfoItem::OnClickOpen);
    }
}

void AppInfoItem::OnEnable() {
    // Has an effect only in State::None with a config, so enabling a slot again does not reload a
    // creative that is loading or already shown.
    LoadData();
}

void AppInfoItem::OnDestroy() {
    // The download is dropped first, then the sprite is given back, and last the handlers that
    // point at this object are removed.
    CancelRequest();
    ReleaseCreative();
    if (videoPlayer)
        videoPlayer->prepareCompleted.RemoveAll(this);
    if (btnOpen)
        btnOpen->onClick.RemoveAll(this);
}

void AppInfoItem::SetShown(bool shown) {
    if (gAds)
        gAds->SetActive(shown);
    Show(AppInfoItemConfig::Name.Get(), shown);
    Show(Des.Get(), shown);
    // When the icon is the slot's own Image, its object is the slot itself. Hiding that would
    // deactivate the whole slot, and LoadData refuses to run on an inactive one.
    if (engine::Image* icon = IconImage(); icon != nullptr && &icon->gameObject() != &gameObject())
        icon->gameObject().SetActive(shown);
}

// Gives back the sprite this slot registered; a second call finds m_sprite empty and does nothing.
void AppInfoItem::ReleaseCreative() {
    if (m_sprite.empty())
        return;
    PromotionCreatives::Release(m_sprite);
    // The icon is cleared only if it still names this sprite, so a picture set by someone else
    // stays.
    if (engine::Image* icon = IconImage(); icon != nullptr && icon->sprite == m_sprite)
        icon->sprite.clear();
    m_sprite.clear();
}

void AppInfoItem::CancelRequest() {
    if (m_request)
        m_request->Abort();
    m_request.reset();
}

// Replaces whatever the slot shows with a new entry. Everything tied to the old entry is dropped
// before LoadData runs, because that call needs nowState at None. On an inactive slot the entry is
// only stored, and loading starts in OnEnable.
void AppInfoItem::LoadInfo(const PromotionConfig& info, TypeMoreGamePanel type) {
    FindParts();  // the panel may assign a slot that has not woken yet
    // Raised before the abort, so a completion handler of the old request sees a different number
    // and returns even if it still runs.
    ++m_generation;
    CancelRequest();
    ReleaseCreative();
    config = info;
    nowState = State::None;
    if (AppInfoItemConfig::Name)
        AppInfoItemConfig::Name->SetText(info.Name);
    if (Des)
        Des->SetText(info.Description);
    SetShown(false);
    typeMoreGamePanel = type;
    if (videoPlayer)
        videoPlayer->Stop();
    LoadData();
}

void AppInfoItem::LoadData() {
    // An inactive slot keeps State::None here, which is what allows OnEnable to start the load
    // later.
    if (!config || nowState != State::None || !gameObject().activeInHierarchy())
        return;
    switch (config->Type) {
        case CreativeType::Video:
            PlayVideo();
            break;
        case CreativeType::Image:
            LoadImage();
            break;
        case CreativeType::Gif:
            break;  // not shown: the slot stays hidden
    }
}

// Reads the cached file when it exists and its stored version equals the catalogue's; otherwise
// downloads the creative. With version 3 stored and version 4 in the catalogue, the file is
// ignored and later overwritten.
void AppInfoItem::LoadImage() {
    if (!config || nowState != State::None)
        return;
    nowState = State::Loading;
    const auto file = promo::ImageCachePath(promo::DataFolder(), *config);
    // The overload with an error code reports a failed check as "not there" instead of throwing,
    // so the slot goes on to download.
    std::error_code ec;
    if (file && std::filesystem::exists(*file, ec) && Version() == config->Version) {
        std::string error;
        auto bytes = promo::ReadCacheFile(*file, error);
        // The content is checked as well as the version, so a damaged or foreign file is not
        // handed on as a picture.
        if (bytes && !promo::IsStillImage(*bytes))
            error = file->string() + " is not a PNG or JPEG image";
        if (!bytes || !error.empty()) {
            engine::log::Error("cache load error.\n{}", error);
            return;  // stays Loading until the slot is assigned again
        }
        engine::log::Info("use file from cache");
        OnLoadImageComplete(std::move(*bytes));
        return;
    }
    engine::log::Info("nowState {}", StateName(nowState));
    if (nowState == State::Playing)
        return;
    if (config->Creative.empty()) {
        engine::log::Error("URL is nothing.");
        return;
    }
    engine::HttpClient* http = engine::HttpClient::Current();
    if (http == nullptr) {
        engine::log::Error("File load error.\n{}", "no HTTP client");
        nowState = State::None;
        return;
    }
    m_request = http->Get(config->Creative, CreativeOptions());
    // These values are copied now because config may belong to another entry by the time the
    // answer arrives.
    const std::uint64_t generation = m_generation;
    const int version = config->Version;
    engine::Ref<AppInfoItem> self(this);
    m_request->OnCompleted([self, generation, version, file](engine::HttpRequest& r) {
        AppInfoItem* item = self.Get();
        // The slot may be gone or reassigned by now. Without the generation test, an old picture
        // would appear under the new entry's name.
        if (item == nullptr || item->m_generation != generation)
            return;
        item->m_request.reset();
        if (r.success() && !promo::IsStillImage(r.bytes())) {
            engine::log::Error("File load error.\n{}", "the creative is not a PNG or JPEG image");
            // Back to None, so the next LoadData, for instance on enabling the slot again, can
            // retry.
            item->nowState = State::None;
            return;
        }
        if (!r.success()) {
            engine::log::Error("File load error.\n{}", r.error());
            item->nowState = State::None;
            return;
        }
        engine::log::Info("use file from url");
        // Shown before it is saved, so a failed write costs only the cached copy and not the
        // picture on screen.
        item->OnLoadImageComplete(r.bytes());
        item->SaveCreative(file, r.bytes(), version);
    });
}

void AppInfoItem::SaveCreative(const std::optional<std::filesystem::path>& file,
                               const std::vector<std::uint8_t>& bytes, int version) {
    if (!file)
        return;  // no persistent folder, or an unsafe name: shown but not cached
    std::string error;
    if (!promo::WriteCacheFile(*file, bytes, error)) {
        engine::log::Error("File write error {}", error);
        return;
    }
    // Stored only after the write succeeded; otherwise a failed write would record a version whose
    // bytes never reached the file.
    SetVersion(version);
}

// Starts the player on the cached file when its version matches, or else on the remote address.
// Either way OnVideoReady reveals the slot once the player is prepared. Only the remote case also
// starts WaitForVideo, which downloads a copy for later runs.
void AppInfoItem::PlayVideo() {
    engine::log::Info("PlayVideo");
    if (!videoPlayer || !config || nowState != State::None) {
        engine::log::Error("Already loading. | {} | {}", videoPlayer ? "player" : "no player",
                           config ? config->PackageName : std::string("no config"));
        return;
    }
    nowState = State::Loading;
    const auto file = promo::VideoCachePath(promo::DataFolder(), *config);
    engine::log::Info("LoadVideo {}", file ? file->string() : std::string());
    std::error_code ec;
    if (file && std::filesystem::exists(*file, ec)) {
        const int cached = Version();
        engine::log::Info("cache exist Version {}", cached);
        if (cached == config->Version) {
            engine::log::Info("Use cache file {}", file->string());
            videoPlayer->url = "file:///" + file->string();
            videoPlayer->Prepare();
            return;
        }
    }
    if (config->Creative.empty()) {
        engine::log::Error("URL is nothing.");
        return;
    }
    engine::log::Info("load new file {}", config->Creative);
    videoPlayer->url = config->Creative;
    videoPlayer->Prepare();
    // The current generation goes along so the routine can tell, after its wait, whether the slot
    // still holds this entry.
    StartRoutine(WaitForVideo(m_generation));
}

// Fetches the file for the cache only after the player has finished preparing. This is a separate
// download; playback does not depend on it.
engine::Routine AppInfoItem::WaitForVideo(std::uint64_t generation) {
    // A missing player also ends the wait, since otherwise the routine would poll forever.
    co_await engine::WaitUntil([this] { return !videoPlayer || videoPlayer->isPrepared(); });
    engine::HttpClient* http = engine::HttpClient::Current();
    // The wait can span a LoadInfo call, so the entry is checked again before config is read.
    if (!config || generation != m_generation || http == nullptr)
        co_return;
    const auto file = promo::VideoCachePath(promo::DataFolder(), *config);
    const int version = config->Version;
    m_request = http->Get(config->Creative, CreativeOptions());
    engine::Ref<AppInfoItem> self(this);
    m_request->OnCompleted([self, generation, version, file](engine::HttpRequest& r) {
        AppInfoItem* item = self.Get();
        if (item == nullptr || item->m_generation != generation)
            return;
        item->m_request.reset();
        // Unlike for an image, nowState is left alone: the player works from its own address, so
        // only the cached copy is missed.
        if (!r.success()) {
            engine::log::Error("File load error.\n{}", r.error());
            return;
        }
        if (file)
            engine::log::Info("Save new file {}", file->string());
        item->SaveCreative(file, r.bytes(), version);
    });
}

// Runs from the player's prepareCompleted event, for cached and remote videos alike.
void AppInfoItem::OnVideoReady(engine::VideoPlayer& player) {
    engine::log::Info("OnVideoReady");
    nowState = State::Playing;
    player.Play();
    // The client has no video decoder: the slot shows a placeholder box with the name.
    if (engine::Image* icon = IconImage()) {
        icon->sprite.clear();
        icon->color = {0.34f, 0.34f, 0.42f, 1.0f};
    }
    SetShown(true);
}

void AppInfoItem::OnLoadImageComplete(std::vector<std::uint8_t> texture) {
    // Frees the previous sprite before m_sprite is overwritten, because its name would be lost and
    // it could not be released any more.
    ReleaseCreative();
    m_sprite = PromotionCreatives::Put(std::move(texture));
    if (engine::Image* icon = IconImage()) {
        icon->sprite = m_sprite;
        // Full white replaces the grey that OnVideoReady leaves on the icon, in case this slot
        // showed a video before.
        icon->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    SetShown(true);
    nowState = State::Playing;
}

// Returns false without a config, without a platform, or when the opener refuses the link; the
// last two are also logged.
bool AppInfoItem::OnOpenButtonClick() {
    if (!config)
        return false;
    const std::string url = promo::StoreLink(*config, promotedPackage, typeMoreGamePanel);
    engine::Platform* platform = engine::Platform::Current();
    if (platform == nullptr || !platform->urlOpener().Open(url)) {
        engine::log::Error(
            "{} không có package name làm ơn điền vào",
            platform == nullptr ? "no platform to open the store link" : "the store link was refused");
        return false;
    }
    return true;
}

}  // namespace game
