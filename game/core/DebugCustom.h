#pragma once
// Debug logging entry points of the framework. They accept anything and report nothing, so that
// release builds stay quiet; code that must report writes to the engine log directly.

namespace game {

class DebugCustom {
public:
    DebugCustom() = delete;
    template <class... Args>
    static void Log(const Args&...) {}
    template <class... Args>
    static void LogError(const Args&...) {}
    template <class... Args>
    static void LogColor(const Args&...) {}
};

class Logger {
public:
    Logger() = delete;
    template <class... Args>
    static void Log(const Args&...) {}
    template <class... Args>
    static void LogWarning(const Args&...) {}
    template <class... Args>
    static void LogError(const Args&...) {}
};

}  // namespace game
