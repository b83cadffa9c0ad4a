/*
 * Queues dialogs and plays them one after another through the states Idle, Showing and Closing.
 * Show only adds to the queue; OnUpdate, called from the router's per-frame event, takes the first
 * dialog when idle. An answer from a button or the back key goes through BeginHide to
 * HideSequence, which slides the box out, runs the callback and then either opens the next dialog
 * or returns to Idle. The house-advert strip follows the dialog in and out.
 */
#include "menus/MessageBox.h"

#include "foundation/AudioManager.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageDispatch.h"
#include "run/GameManager.h"
#include "services/AdRenderer.h"

namespace Vantrel::GameEngine {

namespace {
// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters pass through untouched.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

void MessageBox::Awake() {
    _instance = this;
    if (messageBox) _messageBoxAnimation = messageBox->GetComponent<UIPopup>();
    eng::Messages::Register(*this, "ShowOkDialogFromExternalRequest",
                            [this](const std::string& m) { ShowOkDialogFromExternalRequest(m); });
}

void MessageBox::Start() {
    if (!_messageBoxAnimation && messageBox) _messageBoxAnimation = messageBox->GetComponent<UIPopup>();
    // With a field missing, no listener is added and _joined stays false, so OnDestroy does not
    // remove a token that was never issued.
    if (!CheckFields()) return;
    buttonYes->onClick.AddListener([this] { ButtonYes_OnClick(); });
    buttonNo->onClick.AddListener([this] { ButtonNo_OnClick(); });
    buttonOk->onClick.AddListener([this] { ButtonOk_OnClick(); });
    _onUpdateToken = MenuManager::onUpdate.AddListener([this] { OnUpdate(); });
    _joined = true;
}

void MessageBox::OnDestroy() {
    // Cleared only if it still points here, so another box that has since registered itself in
    // Awake keeps its place.
    if (_instance == this) _instance = nullptr;
    if (_joined) MenuManager::onUpdate.RemoveListener(_onUpdateToken);
    _joined = false;
    eng::Messages::Unregister(*this);
}

bool MessageBox::CheckFields() {
    const char* missing = nullptr;
    if (!messageBox)
        missing = "PanelParent";
    else if (!mainTextLabel)
        missing = "MainTextLabel";
    else if (!buttonYes)
        missing = "ButtonYes";
    else if (!buttonNo)
        missing = "ButtonNo";
    else if (!buttonOk)
        missing = "ButtonOk";
    if (!missing) return true;
    eng::Log::WarningF("{0}: {1} is null", ToString(), missing);
    return false;
}

// Serves as the slide's length in the waits below; without a popup they last zero seconds.
float MessageBox::Speed() const { return _messageBoxAnimation ? _messageBoxAnimation->speed : 0.0f; }

void MessageBox::Show(const std::string& title, const std::string& message, MsgBoxType type,
                      MsgBoxHandler callback) {
    MessageBox* box = _instance.Get();
    if (!box) {
        eng::Log::Warning("VTMsgBox: Show() - _Instance is null!!!");
        return;
    }
    // Tested before queueing, so a caller with a callback still gets an answer. In this case the
    // callback runs inside Show, before it returns.
    if (!box->CheckFields()) {
        if (callback) {
            eng::Log::Warning("VTMsgBox: Show() - Could not show message box so invoking function");
            // a question that cannot be asked is answered yes
            callback(type == MsgBoxType::OK ? MsgBoxResponse::OK : MsgBoxResponse::YES);
        }
        return;
    }
    box->_messageBoxQueue.push_back({Upper(title), message, type, std::move(callback)});
}

// True through the slide-out as well, but false for a dialog that is still only queued.
bool MessageBox::IsShowingDialog() {
    MessageBox* box = _instance.Get();
    return box && box->_hasCurrent;
}

void MessageBox::Hide() {
    // The OK passed here is never delivered, since HideSequence reads the response only when
    // answered is true.
    MessageBox* box = _instance.Get();
    // only a dialog waiting for its answer can be closed; idle or closing, nothing happens
    if (box && box->_state == State::Showing) box->BeginHide(MsgBoxResponse::OK, false);
}

void MessageBox::ShowOkDialogFromExternalRequest(const std::string& message) {
    size_t hash = message.find('#');
    if (hash == std::string::npos) return;
    size_t next = message.find('#', hash + 1);
    // The text ends at a second '#', and the rest is dropped: "News#Hello#x" gives the title
    // "News" and the text "Hello".
    std::string text = message.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
    Show(message.substr(0, hash), text, MsgBoxType::OK);
}

void MessageBox::OnUpdate() {
    if (_state == State::Idle) {
        if (!_messageBoxQueue.empty()) {
            Message m = std::move(_messageBoxQueue.front());
            _messageBoxQueue.pop_front();
            ShowDialog(std::move(m));
        } else if (messageBox && messageBox->ActiveSelf()) {
            messageBox->SetActive(false);
        }
        // Returning here means Escape is not read in the frame that takes a dialog from the idle
        // queue, so that key press cannot also dismiss it.
        return;
    }
    // Escape counts as a real answer, NO to a question and OK otherwise, so the callback runs.
    if (_state == State::Showing && eng::Input::GetKeyDown(eng::KeyCode::Escape))
        BeginHide(_currentMessage.msgType == MsgBoxType::YES_NO ? MsgBoxResponse::NO : MsgBoxResponse::OK, true);
}

void MessageBox::ShowDialog(Message m) {
    if (!CheckFields()) {
        eng::Log::ErrorF("{0}: A field has not been assigned.", ToString());
        _hasCurrent = false;
        _state = State::Idle;
        return;
    }
    _currentMessage = std::move(m);
    // the log tells what the player was asked, which a headless run cannot see otherwise
    eng::Log::Info("VTMsgBox: " + _currentMessage.title + " - " + _currentMessage.message);
    _hasCurrent = true;
    _state = State::Showing;
    messageBox->SetActive(true);
    mainTextLabel->text = _currentMessage.message;
    bool ok = _currentMessage.msgType == MsgBoxType::OK;
    buttonOk->gameObject()->SetActive(ok);
    buttonYes->gameObject()->SetActive(!ok);
    buttonNo->gameObject()->SetActive(!ok);
    // The handle is kept so that BeginHide can stop the sequence; otherwise a dialog answered
    // during its slide-in could still bring up the strip afterwards.
    _showRoutine = StartCoroutine(ShowSequence());
}

namespace {
// The strip shows a house advert only once this process has the feed from its server.
bool HouseAdFeedDownloaded() { return GameManager::houseAdFeed && GameManager::houseAdFeed->downloaded(); }
}  // namespace

eng::Routine MessageBox::ShowSequence() {
    if (auto* slide = _messageBoxAnimation.Get()) slide->Popup();
    // The strip waits until the dialog's own slide has had its time.
    co_await eng::WaitForSeconds(Speed());
    UIPopup* strip = adAnimation.Get();
    if (!strip || !HouseAdFeedDownloaded()) co_return;
    if (strip->transform().ChildCount() > 0)
        if (auto* renderer = strip->transform().GetChild(0)->gameObject()->GetComponent<AdRenderer>())
            renderer->Enable();
    strip->gameObject()->SetActive(true);
    // shown, not toggled: a feed that arrives while a dialog is up must not put the strip out of
    // step with the dialogs that follow
    strip->Show();
}

void MessageBox::BeginHide(MsgBoxResponse response, bool answered) {
    // Leaving Showing at once is what makes a second press harmless: it finds Closing and returns,
    // so one dialog cannot start two slide-outs.
    if (_state != State::Showing) return;
    _state = State::Closing;
    if (_showRoutine) StopCoroutine(_showRoutine);
    StartCoroutine(HideSequence(response, answered));
}

eng::Routine MessageBox::HideSequence(MsgBoxResponse response, bool answered) {
    if (auto* strip = adAnimation.Get()) strip->Hide();
    if (auto* slide = _messageBoxAnimation.Get()) slide->Popup();
    co_await eng::WaitForSeconds(Speed());
    // The callback runs after the slide but still in the Closing state, so IsShowingDialog is true
    // inside it. A Show made there joins the queue and is seen by the check below.
    if (answered) {
        AudioManager::PlaySound("Menu Forward");
        // Called through a local copy, so the running handler does not depend on _currentMessage.
        MsgBoxHandler cb = _currentMessage.callBack;
        if (cb) cb(response);
    }
    if (_messageBoxQueue.empty()) {
        _hasCurrent = false;
        // Resetting the message also releases the callback and whatever it captured.
        _currentMessage = {};
        _state = State::Idle;
        if (messageBox) messageBox->SetActive(false);
    } else {
        // Goes from Closing straight to Showing without passing Idle, so the panel is not switched
        // off between dialogs and IsShowingDialog stays true.
        Message m = std::move(_messageBoxQueue.front());
        _messageBoxQueue.pop_front();
        ShowDialog(std::move(m));
    }
}

}  // namespace Vantrel::GameEngine
