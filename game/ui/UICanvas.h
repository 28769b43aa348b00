#pragma once
// The base of every screen and pop-up: show and hide with the stacking rule, one-shot callbacks
// for the next opening and closing, and the close, back and revive button behaviours.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stack>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"

namespace game {

struct UICanvasConfig {
    // Hiding destroys the object (only when isDisableWhenClosed is clear).
    bool isDestroyWhenClosed = false;
    // Hiding deactivates the object.
    bool isDisableWhenClosed = true;
    // A screen that is shown moves in front of its siblings.
    bool isAutoSetSortingLayer = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UICanvasConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer)
};

class UICanvas : public engine::Component {
public:
    // Raised every time the screen is hidden.
    engine::Signal<> ActionClose;

    bool IsShow() const { return isShow; }

    // `isHideMain` is for screens that hide the lobby with themselves; the base ignores it.
    virtual void Show(bool _isShown, bool isHideMain = false);
    // Each callback runs once: at the next opening (closing) only. Empty callbacks are ignored.
    void SetActionOpen(std::function<void()> action);
    void SetActionClose(std::function<void()> action);

    virtual void OnClosePressed();
    virtual void OnBackPressed();
    virtual void OnClosePopupPressed();
    virtual void OnRevivePressed();

    // The configuration shared by every screen (screens with a configuration of their own hold
    // these flags in it).
    virtual const UICanvasConfig& CanvasConfig() const { return m_canvasConfig; }

protected:
    bool isShow = false;

private:
    void BringToFront();

    UICanvasConfig m_canvasConfig;
    std::unique_ptr<std::stack<std::function<void()>>> _actionOpen;
    std::unique_ptr<std::stack<std::function<void()>>> _actionClose;
};

// A screen with a configuration of its own derives from this with its config struct, which
// derives from UICanvasConfig and lists the three flags among its members.
template <class Config>
class UICanvasWith : public UICanvas, public Config {
public:
    const UICanvasConfig& CanvasConfig() const override { return *this; }
};

// A plain screen: the base behaviour with the shared flags as its configuration.
class UICanvasPlain : public UICanvasWith<UICanvasConfig> {
public:
    using Config = UICanvasConfig;
};

struct UICanvasPopupConfig : UICanvasConfig {
    // Full-screen background button that closes the popup.
    engine::SceneRef<engine::Button> btnBG;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UICanvasPopupConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnBG)
};

class UICanvasPopup : public UICanvasWith<UICanvasPopupConfig> {
public:
    using Config = UICanvasPopupConfig;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBgPressed() { OnClosePopupPressed(); }
};

}  // namespace game
