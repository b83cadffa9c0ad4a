#pragma once
// The on-screen debug log: the last MAX_LOGS lines handed to AddLog, oldest first, on a text
// label; and the studio's failure dumps. The console (DebugConsole.h) shows it in the window.
#include <deque>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace eng {
class Label;
}

class MWDebug : public eng::Component {
    ENG_CLASS("MWDebug")

    static constexpr size_t MAX_LOGS = 50;

    // The registered log; made (an object "MWDebug" with a label, at (0, 1, 0)) when there is
    // none.
    static MWDebug* Instance();
    static MWDebug* Existing() { return m_Instance.Get(); }

    void AddLog(std::string_view line);
    void UpdateLogText();
    const std::deque<std::string>& Lines() const { return m_LogList; }
    eng::Label* TextComponent() const { return m_TextComponent; }

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogNetworkAction(std::string_view) {}
    static void LogNetworkAction(std::string_view message, bool error);
    // The failure as the log shows it, then its details, and those of the failure it wraps
    // (std::throw_with_nested) when there is one.
    static void DumpException(const std::exception& failure);
    // One error line: message, full type name, source, call trace and raising operation. This
    // build knows no source, trace or operation of a failure, so those stay empty.
    static void WriteExceptionInfo(const std::exception& failure);
    // The failure's type as the program spells it ("std::runtime_error").
    static std::string TypeName(const std::exception& failure);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline eng::Ref<MWDebug> m_Instance;
    std::deque<std::string> m_LogList;
    eng::Label* m_TextComponent = nullptr;
};

namespace MWSharedScripts {

// The older twin, with the failure dumps and the network line only.
class MWDebug {
public:
    static constexpr std::string_view kQualifiedName = "MWSharedScripts.MWDebug";
    static void LogNetworkAction(std::string_view message) { ::MWDebug::LogNetworkAction(message); }
    static void LogNetworkAction(std::string_view message, bool error) { ::MWDebug::LogNetworkAction(message, error); }
    static void DumpException(const std::exception& failure) { ::MWDebug::DumpException(failure); }
    static void WriteExceptionInfo(const std::exception& failure) { ::MWDebug::WriteExceptionInfo(failure); }
};

}  // namespace MWSharedScripts
