/*
 * Lays out interface objects in canvas coordinates, whose origin is the centre of the screen, and
 * turns touches into presses and pointer events. Update handles each touch in two ways:
 * DeliverPointer sends it to the handler picked when the finger went down, then a touch that ended
 * close to its start is hit-tested for a button and passed to Press. Both searches walk the object
 * tree and keep the last match. Handlers and canvases sit in two static lists, filled by the
 * PointerHandler constructors and Canvas::Awake.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Press.h"
#include "platform/ui/RectTransform.h"

namespace eng {

// Gathers the objects from go up to its nearest canvas, at most 64, then applies them from the top
// down, so each one is placed in axes its parents have already turned and scaled.
CanvasPlacement PlacementOf(const GameObject* go) {
    const GameObject* chain[64];
    int n = 0;
    for (const Transform* t = &go->transform(); t && n < 64; t = t->Parent()) {
        chain[n++] = t->gameObject();
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    CanvasPlacement p;
    for (int i = n - 1; i >= 0; --i) {
        const GameObject* g = chain[i];
        const Vector3 ls = g->transform().LocalScale();
        if (!g->GetComponent<Canvas>()) {
            // Position comes before this object's own rotation and scale, which must turn and
            // stretch its contents without moving its centre.
            if (auto* r = g->GetComponent<RectTransform>()) p.origin = p.At(r->anchoredPosition);
            const float z = g->transform().LocalEulerAngles().z;
            if (z != 0) {
                const float rad = z * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
                const Vector2 ax = p.axisX, ay = p.axisY;
                // Both new axes are built from the copies, as axisY needs the old axisX: at 90
                // degrees (1,0) and (0,1) become (0,1) and (-1,0).
                p.axisX = {ax.x * c + ay.x * s, ax.y * c + ay.y * s};
                p.axisY = {ay.x * c - ax.x * s, ay.y * c - ax.y * s};
            }
        }
        p.axisX = {p.axisX.x * ls.x, p.axisX.y * ls.x};
        p.axisY = {p.axisY.x * ls.y, p.axisY.y * ls.y};
    }
    if (auto* c = go->GetComponent<Canvas>())
        p.size = c->referenceSize;
    else if (auto* r = go->GetComponent<RectTransform>())
        p.size = r->sizeDelta;
    return p;
}

Canvas* CanvasOf(const GameObject* go) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect CanvasRect(const GameObject* go, Vector2* scaleOut) {
    // walk up to the canvas, then lay out downwards
    const GameObject* chain[64];
    int n = 0;
    for (const Transform* t = &go->transform(); t && n < 64; t = t->Parent()) {
        chain[n++] = t->gameObject();
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    Vector2 pos{0, 0}, scale{1, 1};
    for (int i = n - 1; i >= 0; --i) {
        const GameObject* g = chain[i];
        bool isCanvas = g->GetComponent<Canvas>() != nullptr;
        // The canvas's own position is ignored, since it is the origin, yet its scale still
        // applies below. Under an unscaled canvas, a child at 10 in a parent at 100 with scale 2
        // lands at 100 + 10 * 2 = 120.
        if (!isCanvas)
            if (auto* r = g->GetComponent<RectTransform>())
                pos = {pos.x + r->anchoredPosition.x * scale.x, pos.y + r->anchoredPosition.y * scale.y};
        Vector3 ls = g->transform().LocalScale();
        scale = {scale.x * ls.x, scale.y * ls.y};
    }
    Vector2 size{0, 0};
    if (auto* c = go->GetComponent<Canvas>())
        size = c->referenceSize;
    else if (auto* r = go->GetComponent<RectTransform>())
        size = r->sizeDelta;
    // A negative scale mirrors an object, so the size takes the absolute value while scaleOut
    // keeps the sign.
    float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    if (scaleOut) *scaleOut = scale;
    return {pos.x - w / 2, pos.y - h / 2, w, h};
}

float Canvas::ScaleFor(float w, float h) const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
    // The smaller ratio keeps the whole reference frame on screen: 1080 x 1920 on a 540 x 1200
    // screen gives min(0.5, 0.625) = 0.5.
    return std::min(w / referenceSize.x, h / referenceSize.y);
}

Vector2 Canvas::ScreenToCanvas(Vector2 p, float w, float h) const {
    float s = ScaleFor(w, h);
    return {(p.x - w / 2) / s, (p.y - h / 2) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 p, float w, float h) const {
    float s = ScaleFor(w, h);
    return {p.x * s + w / 2, p.y * s + h / 2};
}

namespace {
// What a touch's walk over an interface needs of one object, found in one pass over its
// components. Every touch walks whole interfaces, so components are known by their class name
// rather than a cast each (no class derives from these).
struct WalkNode {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    const Button* button = nullptr;
    const Image* image = nullptr;
};
WalkNode Inspect(const GameObject* go) {
    WalkNode n;
    for (const auto& c : go->Components()) {
        std::string_view name = c->QualifiedName();
        if (name == RectTransform::kQualifiedName) n.rect = static_cast<const RectTransform*>(c.get());
        else if (name == Button::kQualifiedName) n.button = static_cast<const Button*>(c.get());
        else if (name == Canvas::kQualifiedName) n.canvas = static_cast<const Canvas*>(c.get());
        else if (!n.image) n.image = c->AsImage();
    }
    return n;
}

// The layout CanvasRect computes, carried down the walk instead of climbing back up from each
// object: the position of the object's centre in its canvas and the scale it is drawn at.
struct Layout {
    Vector2 pos{0, 0}, scale{1, 1};
};
// Must stay in step with CanvasRect: a nested canvas discards the parent's layout, just as
// CanvasRect stops climbing there, and position is taken before the object's own scale.
Layout Place(const GameObject* go, const WalkNode& n, Layout parent) {
    Layout l = n.canvas ? Layout{} : parent;
    if (!n.canvas && n.rect)
        l.pos = {l.pos.x + n.rect->anchoredPosition.x * l.scale.x, l.pos.y + n.rect->anchoredPosition.y * l.scale.y};
    Vector3 ls = go->transform().LocalScale();
    l.scale = {l.scale.x * ls.x, l.scale.y * ls.y};
    return l;
}
bool Contains(const WalkNode& n, Layout l, Vector2 p) {
    Vector2 size = n.canvas ? n.canvas->referenceSize : (n.rect ? n.rect->sizeDelta : Vector2{0, 0});
    float w = std::fabs(size.x * l.scale.x), h = std::fabs(size.y * l.scale.y);
    return Rect{l.pos.x - w / 2, l.pos.y - h / 2, w, h}.Contains(p);
}

// Walked from an active object down, so an object's own flag says whether it is active.
void HitWalk(const GameObject* go, Vector2 p, Layout parent, GameObject*& top) {
    if (!go->ActiveSelf()) return;
    WalkNode n = Inspect(go);
    Layout l = Place(go, n, parent);
    // A later match overwrites top, so a child beats its parent and a later sibling an earlier
    // one. Children are visited even when this object misses, since they may lie outside it.
    if (n.button && n.button->Enabled() && Contains(n, l, p)) top = const_cast<GameObject*>(go);
    for (Transform* ch : go->transform().Children()) HitWalk(ch->gameObject(), p, l, top);
}

void PointerWalk(const GameObject* go, Vector2 p, Layout parent, const GameObject*& top) {
    if (!go->ActiveSelf()) return;
    WalkNode n = Inspect(go);
    Layout l = Place(go, n, parent);
    if (n.image && n.image->Enabled() && n.image->raycastTarget && Contains(n, l, p)) top = go;
    for (Transform* ch : go->transform().Children()) PointerWalk(ch->gameObject(), p, l, top);
}
}  // namespace

bool Canvas::InFrame(Vector2 p) const {
    return std::fabs(p.x) <= referenceSize.x / 2 && std::fabs(p.y) <= referenceSize.y / 2;
}

namespace {
std::vector<PointerHandler*>& Handlers() {
    static std::vector<PointerHandler*> handlers;
    return handlers;
}
}  // namespace

PointerHandler::PointerHandler() { Handlers().push_back(this); }
// A copy is a separate object with its own address, so it has to register itself; the destructor
// then removes just that entry.
PointerHandler::PointerHandler(const PointerHandler&) { Handlers().push_back(this); }
PointerHandler::~PointerHandler() {
    auto& all = Handlers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The cast goes from PointerHandler across to Component, so a handler that is not a component does
// not count.
bool PointerHandler::AnyListening() {
    for (PointerHandler* h : Handlers())
        if (auto* c = dynamic_cast<const Component*>(h); c && c->IsActiveAndEnabled()) return true;
    return false;
}

Component* Canvas::PointerTargetAt(Vector2 p) const {
    if (!InFrame(p)) return nullptr;
    const GameObject* top = nullptr;
    // the handler found is an enabled component on an active object, so with none such there
    // is nothing to find, and the walk is skipped
    if (!gameObject()->ActiveInHierarchy() || !PointerHandler::AnyListening()) return nullptr;
    const Layout root = Place(gameObject(), Inspect(gameObject()), Layout{});
    for (Transform* ch : transform().Children()) PointerWalk(ch->gameObject(), p, root, top);
    // Only the topmost image's object and its ancestors are searched, so an image with no handler
    // on that path blocks whatever lies behind it.
    for (const Transform* t = top ? &top->transform() : nullptr; t; t = t->Parent())
        for (auto& c : t->gameObject()->Components())
            if (c->Enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

bool ScreenPointToLocalPointInRectangle(const GameObject* element, Vector2 screen, const Camera*, Vector2& local) {
    Canvas* canvas = CanvasOf(element);
    if (!canvas) return false;
    auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Vector2 c = canvas->ScreenToCanvas(screen, w, h);
    Vector2 scale;
    Rect r = CanvasRect(element, &scale);
    // A zero scale is treated as 1 to avoid dividing by zero. A point at 140 on an element centred
    // at 120 with scale 2 gives local 10.
    float sx = scale.x == 0 ? 1 : scale.x, sy = scale.y == 0 ? 1 : scale.y;
    local = {(c.x - (r.x + r.width / 2)) / sx, (c.y - (r.y + r.height / 2)) / sy};
    return true;
}

void Canvas::DeliverPointer(const Touch& t, size_t f) {
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = {t.position.x - last_[f].x, t.position.y - last_[f].y};
    last_[f] = t.position;
    if (t.phase == TouchPhase::Began) {
        auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        // The target is chosen once, here, and keeps the gesture until the finger lifts, even if
        // it slides off the element.
        pointerTarget_[f] = PointerTargetAt(ScreenToCanvas(t.position, w, h));
        dragging_[f] = false;
        // PointerTargetAt returns only components that pass this same cast, so its result needs no
        // check.
        if (auto* c = pointerTarget_[f].Get()) dynamic_cast<PointerHandler*>(c)->OnPointerDown(e);
        return;
    }
    Component* c = pointerTarget_[f].Get();
    auto* handler = c ? dynamic_cast<PointerHandler*>(c) : nullptr;
    if (t.phase == TouchPhase::Moved && handler) {
        if (!dragging_[f]) {
            dragging_[f] = true;
            handler->OnBeginDrag(e);
        }
        handler->OnDrag(e);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        // Cleared before the callback, so code run from OnPointerUp finds the slot already free;
        // handler still holds the pointer.
        pointerTarget_[f] = nullptr;
        dragging_[f] = false;
        if (handler) handler->OnPointerUp(e);
    }
}

GameObject* Canvas::HitTest(Vector2 p) const {
    if (!InFrame(p)) return nullptr;
    GameObject* top = nullptr;
    // HitWalk looks only at each object's own flag, so inactive ancestors of the canvas are ruled
    // out here.
    if (!gameObject()->ActiveInHierarchy()) return nullptr;
    HitWalk(gameObject(), p, Layout{}, top);
    return top;
}

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
}  // namespace

// Drops entries whose canvas is gone on each call. The reference is to the shared list, so another
// Live call or a canvas waking can invalidate iterators into it.
const std::vector<Ref<Canvas>>& Canvas::Live() {
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Canvas>& c) { return !c; }), all.end());
    return all;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    Registry().emplace_back(this);
}

void Canvas::Update() {
    int n = Input::TouchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        size_t f = static_cast<size_t>(std::clamp(t.fingerId, 0, 9));
        DeliverPointer(t, f);
        if (t.phase == TouchPhase::Began) {
            began_[f] = t.position;
            down_[f] = true;
        }
        if (t.phase != TouchPhase::Ended) continue;
        // a touch that began and ended within one frame has no earlier start to compare with
        bool wasDown = down_[f];
        down_[f] = false;
        Vector2 d{t.position.x - began_[f].x, t.position.y - began_[f].y};
        // The distance is in screen units, before the canvas scale; a move of exactly kTapSlop is
        // still a tap.
        if (wasDown && std::sqrt(d.x * d.x + d.y * d.y) > kTapSlop) continue;
        auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        // The button is looked up where the finger lifted, not where it went down.
        if (GameObject* hit = HitTest(ScreenToCanvas(t.position, w, h))) Press(hit);
    }
}

}  // namespace eng
