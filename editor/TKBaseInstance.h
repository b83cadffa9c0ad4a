#pragma once
// What every editor view shares: its row in the hierarchy, its inspector header, its place in
// the scene and the keys that nudge it. Views are held by shared_ptr everywhere (workspace,
// selection, queued operations), so a view queued for later is still alive when the queue runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

class TKCoinSetData;
class TKCoinCurveData;

namespace eng {
class GameObject;
class Transform;
namespace gui {
class Gui;
}
}  // namespace eng

class TKBaseInstance : public std::enable_shared_from_this<TKBaseInstance> {
public:
    virtual ~TKBaseInstance() = default;

    bool _Expanded = false;
    bool _Selected = false;
    int _PolyCount = 0;
    eng::Vector2 _InspectorScrollVector;

    // ---- hierarchy and inspector
    // The row: indent level x 20, a "-"/"+" expander, the name (bold and shadowed when selected,
    // outlined otherwise); a mouse press on the name is a click.
    virtual void _DrawGUIInHierarchy(eng::gui::Gui& gui, int level);
    virtual void _DrawExpandedGUI(eng::gui::Gui& gui, int level) {}
    // True when it drew an inspector.
    virtual bool _DrawInspectorWindow(eng::gui::Gui& gui) { return false; }
    virtual void _OnScreenSizeChanged() {}
    // The title area above the inspector, with "_" that unselects the view.
    virtual void _DrawInspectorHeader(eng::gui::Gui& gui, const std::string& title);
    virtual std::string _GetHeirarchyName() const { return "Heirarchy Object"; }
    virtual void _UpdateGUIWidgets() {}
    virtual void _OnClickedInHeirarchy();
    virtual void _OnGainedFocusInHeirarchy() { _OnScreenSizeChanged(); }
    virtual void _OnLostFocusInHeirarchy() {}

    // ---- scene
    virtual void _AddToScene(eng::Transform* parent) {}
    virtual void _SetPosition(eng::Vector3 position) {}
    virtual void _RemoveFromScene() {}
    virtual void _RefreshPositions() {}
    virtual eng::Vector3 _GetWorldPosition() const { return {}; }
    virtual void _OnPostRender() {}
    virtual eng::Transform* GetCurrentTransform() { return nullptr; }
    virtual void RemoveChild(TKBaseInstance* child) {}
    virtual int _GetPolyCountIncludingChildren() const { return _PolyCount; }
    virtual void _Refresh() {}
    virtual void _Update(float dt) {}
    virtual void _SetDirty() {}
    // A coin run's or coin arc's copy inside this view; no view makes one.
    virtual void Duplicate(const std::shared_ptr<TKCoinSetData>&) {}
    virtual void Duplicate(const std::shared_ptr<TKCoinCurveData>&) {}

    // The screen the editor's GUI draws on (a portrait phone's without a GUI).
    static eng::Vector2 BaseScreen();
    // Inspector rectangles on a screen of the given size.
    static eng::Rect InspectorHeaderRect(eng::Vector2 screen) { return {screen.x - 510, screen.y - 800, 270, 32}; }
    static eng::Rect InspectorRect(eng::Vector2 screen) { return {screen.x - 510, screen.y - 768, 270, 768}; }

    // The lane brackets: '[' moves to the left lane, or to the middle from the right;
    // ']' the mirror of it.
    static float LaneLeft(float x) { return x <= 0 ? -1.5f : 0.0f; }
    static float LaneRight(float x) { return x >= 0 ? 1.5f : 0.0f; }
    // The nudge of a frame from the held keys: W/S z +-8/s, A/D x -+4/s (D not with Ctrl or
    // Cmd, which duplicates), R/F y +-2/s.
    static eng::Vector3 NudgeDelta(float dt);
    // The same keys, each held key writing the position on its own (so each one notifies).
    static void NudgeEachKey(float dt, const std::function<eng::Vector3()>& get,
                             const std::function<void(eng::Vector3)>& set);
    // '[' and ']' pressed this frame step the position one lane.
    static void LaneKeys(const std::function<eng::Vector3()>& get, const std::function<void(eng::Vector3)>& set);
    // D went down this frame with Ctrl or Cmd held.
    static bool DuplicateKeyPressed();

    // An instance of the catalogue model under the parent, with colliders that pick the view
    // (none when pickable is false, for a ghost); none, with an error logged, when the
    // catalogue has no such model.
    static eng::GameObject* MakeModel(std::string_view path, eng::Transform* parent,
                                      const std::shared_ptr<TKBaseInstance>& view, bool pickable = true);
    // A position as the hierarchy shows it: "(0.0, 0.5, 0.0)".
    static std::string PositionText(eng::Vector3 p);
    // A hierarchy row without an expander: indent, the name, a press on it clicks.
    void DrawLeafRow(eng::gui::Gui& gui, int level);
    // The header, then a boxed area at the rectangle with a scroll view over the view's own
    // scroll; EndInspector closes both and says whether the mouse is over the area.
    void BeginInspector(eng::gui::Gui& gui, const std::string& title, eng::Rect rect);
    bool EndInspector(eng::gui::Gui& gui, eng::Rect rect);
    // Twelve edges of the box from min to max.
    static void DrawBox(eng::Vector3 min, eng::Vector3 max, eng::Color color);
};
