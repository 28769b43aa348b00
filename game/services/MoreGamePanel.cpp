/*
 * Obtains a catalogue of promoted applications and deals its entries out at random to the slots.
 * Start hides the slots, checks the settings, and takes the catalogue from memory, from the
 * preference store when offline, or from the server. Each of these ways ends in HandleData, which
 * fills the slots and activates them. Reshuffle calls HandleData again at intervals, and
 * m_configured keeps it from filling anything when the settings were refused.
 */
#include "game/services/MoreGamePanel.h"

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/core/DataAssets.h"
#include "game/services/PackageUtils.h"

namespace game {

// Fills reason only when it returns false.
bool PromotionSettings::IsUsable(std::string& reason) const {
    if (endpoint.empty() || packageName.empty()) {
        reason = "no catalogue endpoint or package name set";
        return false;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test.
    const bool web = endpoint.rfind("http://", 0) == 0 || endpoint.rfind("https://", 0) == 0;
    // RequestUrl appends a path and a query to the endpoint, so a "?" or "#" already in it would
    // swallow what is added.
    if (!web || endpoint.find_first_of(" \t\r\n?#") != std::string::npos) {
        reason = "the catalogue endpoint must be an http or https address without a query";
        return false;
    }
    if (!promo::IsSafePackageName(packageName)) {
        reason = "the package name must be 1 to 128 of A-Z a-z 0-9 . _ -";
        return false;
    }
    return true;
}

std::string MoreGamePanel::RequestUrl(const PromotionSettings& settings) {
    std::string base = settings.endpoint;
    // An endpoint ending in "//" loses both slashes, so the joined path begins with exactly one.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/api/cross_promotion?PackageName=" + settings.packageName + "&Platform=0";
}

std::string MoreGamePanel::TavikPromoJsonCache() const {
    // PromoteDefault stands in until a catalogue has been stored.
    return engine::Prefs().GetString(TavikPromoJsonCacheKey, PromoteDefault);
}

void MoreGamePanel::SetTavikPromoJsonCache(const std::string& text) {
    engine::Prefs().SetString(TavikPromoJsonCacheKey, text);
    engine::Prefs().Save();
}

bool MoreGamePanel::IntenetAvaiable() const {
    engine::HttpClient* http = engine::HttpClient::Current();
    return http != nullptr && http->reachability().IsReachable();
}

void MoreGamePanel::Awake() {
    // A list set up in the scene is kept; child slots are collected only when it is empty.
    if (!listGames.empty())
        return;
    for (AppInfoItem* slot : gameObject().GetComponentsInChildren<AppInfoItem>(true))
        listGames.emplace_back().Set(slot);
}

void MoreGamePanel::OnEnable() {
    if (timeToLoadPromo > 0.0f)
        StartRoutine(Reshuffle());
}

void MoreGamePanel::Start() {
    // Slots stay hidden until HandleData gives them an entry, so those that get none do not
    // appear.
    for (auto& slot : listGames) {
        if (slot)
            slot->gameObject().SetActive(false);
    }
    if (const auto settingsAsset = LoadDataAsset<PromotionSettings>(settings, "MoreGamePanel"))
        m_settings = *settingsAsset;
    std::string reason;
    m_configured = m_settings.IsUsable(reason);
    if (!m_configured) {
        engine::log::Info("more games: no slots ({})", reason);
        return;
    }
    if (data) {
        HandleData();
        return;
    }
    if (!IntenetAvaiable()) {
        OnLoadAdData(TavikPromoJsonCache());
        return;
    }
    engine::HttpOptions options;
    options.connectTimeoutMs = 5'000;
    options.totalTimeoutMs = 15'000;
    options.maxBytes = promo::kMaxCatalogueBytes;
    // Current is not null here, because IntenetAvaiable returned true only after checking it.
    m_request = engine::HttpClient::Current()->Get(RequestUrl(m_settings), options);
    // The answer can arrive after the panel is gone, so the handler holds a reference it can test
    // instead of a bare pointer.
    engine::Ref<MoreGamePanel> self(this);
    m_request->OnCompleted([self](engine::HttpRequest& r) {
        if (MoreGamePanel* panel = self.Get())
            panel->OnCatalogueAnswer(r);
    });
}

void MoreGamePanel::OnCatalogueAnswer(engine::HttpRequest& request) {
    m_request.reset();
    if (request.success()) {
        const std::string text = request.text();
        // Only a catalogue that reads replaces the cached one: a broken answer must not wipe
        // the copy that offline play relies on.
        if (auto catalogue = promo::ReadAppPromotion(text)) {
            SetTavikPromoJsonCache(text);
            data = std::move(catalogue);
            HandleData();
            return;
        }
    }
    // Reached when the request failed or its text could not be read. A catalogue already in memory
    // is kept in preference to the stored one.
    if (!data)
        OnLoadAdData(TavikPromoJsonCache());
}

void MoreGamePanel::OnDestroy() {
    if (m_request)
        m_request->Abort();
    m_request.reset();
}

void MoreGamePanel::OnLoadAdData(const std::string& json) {
    if (json.empty())
        return;
    auto catalogue = promo::ReadAppPromotion(json);
    if (!catalogue)
        return;
    data = std::move(catalogue);
    HandleData();
}

// Works on a copy of the catalogue, so each call deals from the full list again. Installed
// applications are taken out first, and each entry drawn is removed, so no list entry fills two
// slots. With five slots and two entries left, two slots are filled and the other three stay as
// they were.
void MoreGamePanel::HandleData() {
    if (!m_configured || !data || data->App.empty())
        return;
    std::vector<PromotionConfig> list = data->App;
    // Goes from the back, because erasing shifts only the entries behind i, which were already
    // checked. For three entries i takes 2, 1, 0.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (PackageUtils::CheckInstalled(list[i].PackageName))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (auto& slot : listGames) {
        if (list.empty())
            break;
        if (!slot)
            continue;
        const int index = engine::GameRandom().Range(0, static_cast<int>(list.size()));
        PromotionConfig entry = std::move(list[static_cast<std::size_t>(index)]);
        // The entry was moved from just above, so it must leave the list before the next draw.
        list.erase(list.begin() + index);
        slot->promotedPackage = m_settings.packageName;
        // Assigned before it wakes, so its first load is of this entry.
        slot->LoadInfo(entry, type);
        slot->gameObject().SetActive(true);
    }
}

engine::Routine MoreGamePanel::Reshuffle() {
    for (;;) {
        // The wait comes first because Start does the first filling; timeToLoadPromo is above zero
        // here, as OnEnable checks it.
        co_await engine::WaitRealtime(timeToLoadPromo);
        if (gameObject().activeInHierarchy())
            HandleData();
    }
}

}  // namespace game
