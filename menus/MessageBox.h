#pragma once
// The game's one modal dialog: a message with Yes and No, or with OK, answered through a
// callback. Dialogs are queued and shown one at a time in the order asked for; the box is driven
// by the router's per-frame list.
//
// A dialog is idle, showing (waiting for its answer) or closing (sliding out). Only a showing
// dialog takes an answer: a second button or the back key during the slide-out is ignored, so
// each callback runs once.
#include <deque>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/UiEvent.h"

class UIPopup;
namespace eng {
class Button;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

enum class MsgBoxType { YES_NO = 0, OK = 1 };
enum class MsgBoxResponse { YES = 0, NO = 1, OK = 2 };
using MsgBoxHandler = std::function<void(MsgBoxResponse)>;

class MessageBox : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MessageBox")

    struct Message {
        std::string title;  // upper-cased; never shown
        std::string message;
        MsgBoxType msgType = MsgBoxType::OK;
        MsgBoxHandler callBack;
    };

    // Set in the scene.
    eng::Ref<eng::GameObject> messageBox;  // the dialog's root, with its slide
    eng::Ref<UIPopup> adAnimation;         // the house-advert strip
    eng::Ref<eng::Label> mainTextLabel;
    eng::Ref<eng::Button> buttonYes, buttonNo, buttonOk;

    static void Show(const std::string& title, const std::string& message, MsgBoxType type,
                     MsgBoxHandler callback);
    static void Show(const std::string& title, const std::string& message, MsgBoxType type) {
        Show(title, message, type, nullptr);
    }
    static bool IsShowingDialog();
    // Closes the showing dialog without an answer (its callback does not run); the next follows.
    static void Hide();
    // "title#message" from the platform side: an OK dialog; without "#" nothing.
    void ShowOkDialogFromExternalRequest(const std::string& message);

    void ButtonYes_OnClick() { FinishMsgDialog(MsgBoxResponse::YES); }
    void ButtonNo_OnClick() { FinishMsgDialog(MsgBoxResponse::NO); }
    void ButtonOk_OnClick() { FinishMsgDialog(MsgBoxResponse::OK); }
    void FinishMsgDialog(MsgBoxResponse response) { BeginHide(response, true); }
    void OnUpdate();

    enum class State { Idle, Showing, Closing };
    State CurrentState() const { return _state; }
    size_t QueuedCount() const { return _messageBoxQueue.size(); }
    // The dialog up now (showing or sliding away), or none.
    const Message* CurrentMessage() const { return _hasCurrent ? &_currentMessage : nullptr; }
    static MessageBox* Instance() { return _instance.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool CheckFields();
    void ShowDialog(Message m);
    void BeginHide(MsgBoxResponse response, bool answered);
    eng::Routine ShowSequence();
    eng::Routine HideSequence(MsgBoxResponse response, bool answered);
    float Speed() const;

    static inline eng::Ref<MessageBox> _instance;
    std::deque<Message> _messageBoxQueue;
    Message _currentMessage;
    bool _hasCurrent = false;
    State _state = State::Idle;
    eng::Ref<UIPopup> _messageBoxAnimation;
    eng::Coroutine _showRoutine;
    eng::UiEvent<>::Token _onUpdateToken = 0;
    bool _joined = false;
};

}  // namespace Vantrel::GameEngine
