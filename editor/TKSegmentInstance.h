#pragma once
// A segment as the level editor keeps it: an ordered run of tile views with its spawn rules.
// It is both the segment's record (it writes the segment object of the segments file) and its
// view: a parent object in the scene under which its tiles lie end to end, a hierarchy row
// with the tiles below it, and an inspector.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/TKBaseInstance.h"
#include "platform/core/object.h"
#include "run/SegmentSpawnLoc.h"

namespace eng {
class GameObject;
}
class TKTileInstance;

class TKSegmentInstance : public TKBaseInstance {
public:
    static constexpr std::string_view kQualifiedName = "TKSegmentInstance";
    using SegmentSpawnLoc = Vantrel::GameEngine::SegmentSpawnLoc;

    ~TKSegmentInstance() override;

    const std::string& Name() const { return m_Name; }
    // Renaming does not make the segment dirty.
    void SetName(std::string value) { m_Name = std::move(value); }
    float MinSpawn() const { return m_MinSpawn; }
    void SetMinSpawn(float value);
    float MaxSpawn() const { return m_MaxSpawn; }
    void SetMaxSpawn(float value);
    int MaxPolyCount() const { return m_MaxPolyCount; }
    void SetMaxPolyCount(int value);
    bool ShouldTest() const { return m_ShouldTest; }
    void SetShouldTest(bool value);
    bool EditorDev() const { return m_IsEditorDevVersion; }
    void SetEditorDev(bool value);
    SegmentSpawnLoc SegmentLocation() const { return m_SegmentLocation; }
    // A new location in the scene gives every tile the model of that area.
    void SetSegmentLocation(SegmentSpawnLoc value);
    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool value) { m_IsDirty = value; }

    // Appends the tile view (its parent set first, so its model is that of this segment's
    // area) and marks the segment dirty; with addToScene and the segment in the scene, the
    // tile's model is laid out at the end.
    void AddTileToSegment(std::shared_ptr<TKTileInstance> tile, bool addToScene = true);
    // Takes the view out (and its model out of the scene), marking the segment dirty.
    void RemoveTileFromList(const std::shared_ptr<TKTileInstance>& tile);
    // Removes every view of the record; true when there was one.
    bool RemoveTilesOfRecord(const class TKTileData* record);
    // Swap with the neighbour; a real swap marks the segment dirty, the ends change nothing.
    void MoveTileUpList(const std::shared_ptr<TKTileInstance>& tile);
    void MoveTileDownList(const std::shared_ptr<TKTileInstance>& tile);
    int GetPolysAtTileIndex(int index) const;
    // The largest sum of polys over any n tiles in a row (tiles past the end count 0).
    int GetMaxPolys(int n) const;

    // The segment object: name, marks, poly count, location, tile names, spawn distances and
    // "TimeUntilNextAllowed" "0".
    std::string ConstructJSONString() const;

    // ---- TKBaseInstance
    std::string _GetHeirarchyName() const override { return m_Name + (m_IsEditorDevVersion ? " [DEV]" : ""); }
    void _DrawExpandedGUI(eng::gui::Gui& gui, int level) override;
    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _AddToScene(eng::Transform* parent) override;
    void _SetPosition(eng::Vector3 position) override;
    void _RemoveFromScene() override;
    void _RefreshPositions() override;
    eng::Vector3 _GetWorldPosition() const override;
    eng::Transform* GetCurrentTransform() override;
    // The sum over the tile views (the inspector's "Polys: " shows the heaviest six in a row).
    int _GetPolyCountIncludingChildren() const override;
    void _SetDirty() override { m_IsDirty = true; }
    eng::GameObject* RenderParent() const { return m_RenderParent.Get(); }

    std::string m_Name;
    std::string m_PreviousName;
    float m_MinSpawn = 0;
    float m_MaxSpawn = 0;
    std::vector<std::shared_ptr<TKTileInstance>> m_Tiles;
    int m_MaxPolyCount = 0;
    bool m_ShouldTest = false;
    bool m_NameChanged = false;
    bool m_IsDirty = true;
    bool m_IsEditorDevVersion = false;
    SegmentSpawnLoc m_SegmentLocation = SegmentSpawnLoc::Anywhere;

private:
    eng::Ref<eng::GameObject> m_RenderParent;
    GUIPopup m_LocationPopup;
    static constexpr float kSpawnFieldWidth = 60;
};
