/*
 * Builds two modal screens out of interface objects: an advert with a countdown and a
 * buy-or-cancel dialog. Both start from NewOverlay and hang their parts under its shade, so
 * destroying the root removes the whole screen. Control returns to the caller through callbacks,
 * fired by button presses or by the countdown's per-frame update. Each callback is moved out of
 * its holder before it runs, which limits it to one call, and the closing callbacks run after the
 * overlay has been told to go.
 */
#include "platform/services/standin_overlay.h"

#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace eng::standin {

namespace {

constexpr Color kShade{0.02f, 0.02f, 0.05f, 0.97f};
constexpr Color kDialogShade{0, 0, 0, 0.6f};
constexpr Color kWindow{0.95f, 0.95f, 0.97f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kGreen{0.22f, 0.70f, 0.30f, 1};
constexpr Color kGrey{0.45f, 0.45f, 0.50f, 1};

GameObject* Element(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = CreateGameObject(name, parent);
    auto* r = RectTransform::Of(go);
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
}
Image* Panel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color c) {
    auto* img = Element(name, parent, pos, size)->AddComponent<Image>();
    img->color = c;
    return img;
}
Label* Text(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color c) {
    auto* l = Element(name, parent, pos, size)->AddComponent<Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = c;
    l->richText = false;  // the texts come from outside the game
    return l;
}
// A button is an Image with a Button on the same object and a child label of equal size. The
// caption is 45% of the height, so a button 150 high gets a font size of 67.5.
Button* Press(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const std::string& caption,
              Color face) {
    Image* img = Panel(name, parent, pos, size, face);
    auto* b = img->gameObject()->AddComponent<Button>();
    Text("Label", &img->transform(), {0, 0}, size, caption, size.y * 0.45f, Color::White());
    return b;
}

// A canvas of its own, over every other, with a shade that swallows presses meant for the game.
// A new root comes last in the scene, so the shade covers everything the game laid out.
Transform* NewOverlay(Color shade) {
    GameObject* root = CreateGameObject(kOverlayName);
    root->AddComponent<Canvas>()->sortingOrder = 1000;
    Image* s = Panel("Shade", &root->transform(), {0, 0}, {1080, 1920}, shade);
    s->gameObject()->AddComponent<InputBlocker>();
    // Returns the shade and not the canvas root, so parts are added in front of the shade;
    // removing the overlay means going up to Root() first.
    return &s->transform();
}

// Counts the advert down and hands the close back to the stand-in.
class AdvertCountdown : public Component {
    ENG_CLASS("eng.standin.AdvertCountdown")

public:
    // Seconds left, in unscaled time.
    float remaining = 0;
    Ref<Label> countdown;
    Ref<GameObject> close;
    std::function<void()> onCountdownEnd;
    std::function<void(bool)> onClose;

    // Ends the advert once; later presses return at the guard. The callback and the result are
    // copied to locals because this component belongs to the tree being destroyed, and no member
    // is used afterwards.
    void Close() {
        if (closed_) return;
        closed_ = true;
        auto done = std::move(onClose);
        bool finished = finished_;
        Destroy(gameObject()->transform().Root()->gameObject());
        if (done) done(finished);
    }

protected:
    void Update() override {
        if (finished_ || closed_) return;
        // Unscaled time keeps the countdown running while the game's own time is slowed or paused.
        remaining -= Time::UnscaledDeltaTime();
        if (remaining > 0) {
            // Rounded up, so 2.3 s left shows 3 and 0.4 s shows 1; a zero is not shown while time
            // remains.
            if (countdown) countdown->text = Format("{0}", static_cast<int>(std::ceil(remaining)));
            return;
        }
        // Set before the callback runs, so a Close made from inside it reports true and later
        // updates return at the top.
        finished_ = true;
        if (countdown) countdown->text = "";
        if (close) close->SetActive(true);
        // Moved to a local first, since the callback may close the advert and destroy the
        // component that held it.
        auto end = std::move(onCountdownEnd);
        if (end) end();
    }

private:
    bool finished_ = false;
    bool closed_ = false;
};

}  // namespace

// The engine check comes first, so the headless question is asked only when an engine exists.
bool Windowed() { return Engine::Exists() && !Application::IsHeadless(); }

// Closing a 5-second advert after 3 seconds, when closableEarly allows it, calls onClose(false)
// and onCountdownEnd does not run.
void ShowAdvert(const std::string& title, float seconds, bool closableEarly, std::function<void()> onCountdownEnd,
                std::function<void(bool finished)> onClose) {
    Transform* shade = NewOverlay(kShade);
    Text("Title", shade, {0, 300}, {1000, 160}, title, 80, Color::White());
    Text("Note", shade, {0, 150}, {1000, 100}, "A stand-in advert", 44, kGrey);
    auto* timer = shade->gameObject()->AddComponent<AdvertCountdown>();
    timer->remaining = seconds;
    // Uses the same rounding as Update, so the label is right before the first update arrives.
    timer->countdown = Text("Countdown", shade, {0, -100}, {400, 240}, Format("{0}", static_cast<int>(std::ceil(seconds))),
                            180, Color::White());
    Button* close = Press("Close", shade, {430, 850}, {150, 150}, "X", kGrey);
    Ref<AdvertCountdown> ref = timer;
    close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    close->gameObject()->SetActive(closableEarly);
    timer->close = close->gameObject();
    timer->onCountdownEnd = std::move(onCountdownEnd);
    timer->onClose = std::move(onClose);
}

// The answer must be callable: an empty one looks the same as one already given, and the buttons
// then do nothing.
void ShowConfirm(const std::string& title, const std::string& text, std::function<void(bool bought)> answer) {
    Transform* shade = NewOverlay(kDialogShade);
    Transform* root = shade->Root();
    Panel("Window", shade, {0, 0}, {900, 700}, kWindow);
    Text("Title", shade, {0, 220}, {820, 120}, title, 64, kInk);
    Text("Text", shade, {0, 60}, {820, 160}, text, 48, kInk);
    // Each listener holds its own copy of finish. The shared pointer gives both copies the same
    // answer slot, so a press on one button also disarms the other.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    Ref<GameObject> rootRef = root->gameObject();
    auto finish = [shared, rootRef](bool bought) {
        if (!*shared) return;  // answered once
        // Taken out before the overlay is destroyed, because the buttons own the listeners that
        // hold the slot.
        auto a = std::move(*shared);
        *shared = nullptr;
        if (rootRef) Destroy(rootRef.Get());
        a(bought);
    };
    Press("Buy", shade, {-200, -200}, {340, 150}, "BUY", kGreen)->onClick.AddListener([finish] { finish(true); });
    Press("Cancel", shade, {200, -200}, {340, 150}, "CANCEL", kGrey)->onClick.AddListener([finish] { finish(false); });
}

}  // namespace eng::standin
