#pragma once
// Touches turned into swipes, taps and double taps for the runner. Two detectors: the default
// SwipeController, which compares where a touch began and where it is in world space, and the
// manager's own tracking of the first finger's movement (useSwipeMethod1).
//
// A touch that begins on an interface button belongs to the button: it neither steers nor
// taps, so pressing the HUD's pause button with a little slide does not also change lane.
// The window (mouse drags, arrow keys) and the headless script (swipe, tap) feed the same
// touches, so every source goes through this one path.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace Vantrel::GameEngine {

class InputManager;

struct Swipe {
    enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };
    eng::Vector3 swipeStart, swipeEnd;  // screen pixels, z = 0
    float swipeStartTime = 0, swipeEndTime = 0;
    static constexpr float minSwipeDistance = 0.08f;
};
using SwipeDirection = Swipe::SwipeDirection;

// A list of subscribers. Raising it walks the list by index, so a subscriber may unsubscribe
// while it runs; it allocates only when subscribing.
template <class... Args>
class InputEvent {
public:
    using Handler = std::function<void(InputManager*, Args...)>;
    int Add(Handler h) {
        handlers_.push_back({++next_, std::move(h)});
        return next_;
    }
    void Remove(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.id = 0;
    }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.id) return false;
        return true;
    }
    void Raise(InputManager* sender, Args... a) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].id) handlers_[i].fn(sender, a...);
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int next_ = 0;
};

class SwipeController {
public:
    static constexpr float doubleTapTime = 0.3f;
    SwipeDirection HandleControls(InputManager& input);

    bool hasSwipe = false;  // a swipe is under way (currentSwipe holds it)
    Swipe currentSwipe;
    float tapTime = -1000;
};

class InputManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.InputManager")

    static inline eng::Ref<InputManager> Instance;

    static constexpr float DefaultXSwipeDelta = 30, DefaultYSwipeDelta = 20;
    float MinXSwipeDelta = 20, MinYSwipeDelta = 20;  // pixels (scene)
    bool useSwipeMethod1 = false;                     // scene

    InputEvent<const eng::Touch&> TouchBegin, TouchMoved, TouchEnded, TouchTap, TouchDoubleTap;
    InputEvent<SwipeDirection> TouchSwipe;

    SwipeDirection GetSwipeData();
    int SwipeDataAvailable() const { return static_cast<int>(m_SwipeQueue.size()); }
    void ClearSwipeData() { m_SwipeQueue.clear(); }
    bool HasDoubleTapped();
    void ResetTracking();
    SwipeDirection DetectSwipe(eng::Vector2 movement) const;

    virtual void OnTouchBegin(const eng::Touch& t) { TouchBegin.Raise(this, t); }
    virtual void OnTouchMoved(const eng::Touch& t) { TouchMoved.Raise(this, t); }
    virtual void OnTouchEnded(const eng::Touch& t) { TouchEnded.Raise(this, t); }
    virtual void OnTouchSwipe(SwipeDirection d) { TouchSwipe.Raise(this, d); }
    virtual void OnTouchTap(const eng::Touch& t) { TouchTap.Raise(this, t); }
    virtual void OnTouchDoubleTap(const eng::Touch& t) { TouchDoubleTap.Raise(this, t); }

    // Whether a screen point (pixels from the bottom left) lies on a button that a press would
    // reach: the touch then belongs to the interface.
    static bool IsOverActiveButton(eng::Vector2 screenPoint);
    // Whether the touch of this finger began on such a button (and is not steering).
    bool TouchOwnedByInterface() const { return m_TouchOnButton; }

    SwipeController swipeController;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TrackMethod1();
    std::vector<SwipeDirection> m_SwipeQueue;
    eng::Vector2 m_PositionTrack{};
    bool m_Tracking = true;
    bool m_HasDoubleTapped = false;
    float m_DoubleTapCountdown = 0;
    int m_FirstTouchIndex = 0;
    bool m_TouchOnButton = false;
    friend class SwipeController;
};

}  // namespace Vantrel::GameEngine
