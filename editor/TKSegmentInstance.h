#pragma once
// A segment as the level editor keeps it: an ordered run of tile views with its spawn rules.
// It is both the segment's record and, once the rest of the editor joins it, its view; here it
// holds the fields and writes the segment object of the segments file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run/SegmentSpawnLoc.h"

class TKTileInstance;

class TKSegmentInstance {
public:
    static constexpr std::string_view kQualifiedName = "TKSegmentInstance";
    using SegmentSpawnLoc = Vantrel::GameEngine::SegmentSpawnLoc;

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
    SegmentSpawnLoc SegmentLocation() const { return m_SegmentLocation; }
    void SetSegmentLocation(SegmentSpawnLoc value);
    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool value) { m_IsDirty = value; }

    // Appends the tile view and marks the segment dirty (laying it out in the scene comes with
    // the editor's views).
    void AddTileToSegment(std::shared_ptr<TKTileInstance> tile);

    // The segment object: name, marks, poly count, location, tile names, spawn distances and
    // "TimeUntilNextAllowed" "0".
    std::string ConstructJSONString() const;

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
};
