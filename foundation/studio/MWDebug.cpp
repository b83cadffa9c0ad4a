/*
 * Keeps a short list of lines shown on a label, and formats failures for the game's log. The two
 * are separate: AddLog changes the on-screen list, while Log, LogWarning, LogError and the dump
 * functions write to eng::Log. Instance() makes the object on demand, and Awake registers it,
 * replacing any earlier one.
 */
#include "foundation/studio/MWDebug.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/ui/Label.h"

MWDebug* MWDebug::Instance() {
    if (auto* d = m_Instance.Get()) return d;
    eng::GameObject* go = eng::CreateGameObject("MWDebug");
    go->transform().SetPosition({0, 1, 0});
    // The label goes on first so that Awake can find it.
    go->AddComponent<eng::Label>();
    return go->AddComponent<MWDebug>();
}

void MWDebug::Awake() {
    m_Instance = this;
    m_TextComponent = GetComponent<eng::Label>();
}

void MWDebug::OnDestroy() {
    // A log that woke later may have taken the registration, and it must keep it.
    if (m_Instance.Get() == this) m_Instance.Reset();
}

void MWDebug::AddLog(std::string_view line) {
    m_LogList.emplace_back(line);
    while (m_LogList.size() > MAX_LOGS) m_LogList.pop_front();
    UpdateLogText();
}

void MWDebug::UpdateLogText() {
    // The label may have been added after Awake; without one the lines stay in the list and are
    // shown by a later update.
    if (!m_TextComponent) m_TextComponent = GetComponent<eng::Label>();
    if (!m_TextComponent) return;
    std::string text;
    for (const auto& l : m_LogList) {
        text += l;
        text += '\n';
    }
    m_TextComponent->text = std::move(text);
}

void MWDebug::Log(std::string_view message) { eng::Log::Info(message); }
void MWDebug::LogWarning(std::string_view message) { eng::Log::Warning(message); }
void MWDebug::LogError(std::string_view message) { eng::Log::Error(message); }

void MWDebug::LogNetworkAction(std::string_view message, bool error) {
    if (error) eng::Log::Warning("[Network]" + std::string(message));
}

std::string MWDebug::TypeName(const std::exception& failure) {
    const char* raw = typeid(failure).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> nice(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && nice ? std::string(nice.get()) : std::string(raw);
    // a failure thrown with std::throw_with_nested is the thrown type wearing a wrapper
    constexpr std::string_view kWrapper = "std::_Nested_exception<";
    // "std::_Nested_exception<std::runtime_error>" becomes "std::runtime_error".
    if (name.starts_with(kWrapper) && name.ends_with(">"))
        name = name.substr(kWrapper.size(), name.size() - kWrapper.size() - 1);
    return name;
}

void MWDebug::WriteExceptionInfo(const std::exception& failure) {
    std::string line = "Message: " + std::string(failure.what()) + "\n";
    line += "Exception Type: " + TypeName(failure) + "\n";
    line += "Source: \n";
    line += "StrackTrace: \n";
    line += "TargetSite: ";
    eng::Log::Error(line);
}

void MWDebug::DumpException(const std::exception& failure) {
    eng::Log::Error(TypeName(failure) + ": " + failure.what());
    eng::Log::Warning("--------- Outer Exception Data ---------");
    WriteExceptionInfo(failure);
    try {
        // Throws the wrapped failure into the handlers below, or does nothing when there is none;
        // deeper levels are not followed.
        std::rethrow_if_nested(failure);
    } catch (const std::exception& inner) {
        eng::Log::Warning("--------- Inner Exception Data ---------");
        WriteExceptionInfo(inner);
    } catch (...) {
        // a wrapped value that is not a failure has nothing to show
    }
}
