#pragma once
// The operations of a conventional ad manager. The host application shows every advertisement,
// so these show nothing; the in-game rewarded video grants its reward at once.
#include <functional>
#include <string>

namespace game {

class NimbraAdManager {
public:
    NimbraAdManager() = delete;

    static void Init() {}
    static void LoadBannerAds() {}
    static void ShowInterstitial(const std::string& /*placement*/) {}
    // Runs `onRewarded` at once and reports success.
    static bool ShowAdsReward(const std::function<void()>& onRewarded, const std::string& /*placement*/,
                              bool /*isAutoLog*/ = true) {
        if (onRewarded)
            onRewarded();
        return true;
    }
};

}  // namespace game
