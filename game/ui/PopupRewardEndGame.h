#pragma once
// The reward pop-up: a cosmetic item (or the gold paid instead of one already owned). A full
// progress bar offers it for a video, and closing without one moves on to the next reward unless
// the remote setting keeps it; a lucky-wheel prize is simply claimed.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/DataRewardEndGame.h"
#include "game/ui/UICanvas.h"

namespace game {

// How the reward pop-up was opened.
enum class TypeDialogReward { LUCKY_WHEEL = 0, END_GAME = 1 };

struct PopupRewardEndGameConfig : UICanvasConfig {
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Button> btnVideo;
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Button> btnClaim;
    // "+N" gold, shown for an item already owned.
    engine::SceneRef<engine::Text> txtCoinReplace;
    // Decoration shown once the pop-up has appeared.
    engine::SceneRef<engine::GameObject> objParentRewards;
    // The panel that grows in when the pop-up opens; none: the decoration shows at once.
    engine::SceneRef<engine::RectTransform> panel;
    // Path of the reward list under assets/ (item pictures and the coin picture).
    std::string dataRewards;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PopupRewardEndGameConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, imgIcon, btnVideo,
                                                btnClose, btnClaim, txtCoinReplace, objParentRewards, panel,
                                                dataRewards)
};

class PopupRewardEndGame final : public UICanvasWith<PopupRewardEndGameConfig> {
public:
    using Config = PopupRewardEndGameConfig;
    static constexpr const char* kVideoPlacement = "video_reward_end_game";
    // Whether closing the pop-up without the video gives the progress reward up (default true).
    static constexpr const char* kLoseItSetting = "next_reward_end_game_user_lose_it";
    // Seconds the panel takes to grow in, from this fraction of its size.
    static constexpr float kAppearSeconds = 0.25f;
    static constexpr float kAppearFromScale = 0.6f;

    // The reward shown.
    RewardEndGame reward;

    TypeDialogReward Type() const { return m_type; }

    void Awake() override;
    void OnDestroy() override;

    void Show(bool _isShown, bool isHideMain = false) override;
    void Init(const RewardEndGame& reward, TypeDialogReward type);

    void OnClickBtnVideo();
    // The video's reward; does nothing once the pop-up has closed.
    void OnRewardedVideo();
    // Close and claim.
    void OnClickBtnClose();
    // The next reward, from an empty bar.
    static void SetupNextReward();
    // The pop-up has appeared: decoration and the reward sound.
    void ActiveReward();

private:
    void PlayAppear();

    std::shared_ptr<const DataRewardEndGame> m_data;
    TypeDialogReward m_type = TypeDialogReward::END_GAME;
    engine::Tween m_appear;
};

}  // namespace game
