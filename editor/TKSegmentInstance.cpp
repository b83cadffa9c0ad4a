#include "editor/TKSegmentInstance.h"

#include "editor/TKTileInstance.h"
#include "leveldata/TKTileData.h"
#include "leveldata/TKUtility.h"

using Json = TKUtility::JSONParsing;

void TKSegmentInstance::SetMinSpawn(float value) {
    if (value == m_MinSpawn) return;
    m_MinSpawn = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetMaxSpawn(float value) {
    if (value == m_MaxSpawn) return;
    m_MaxSpawn = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetMaxPolyCount(int value) {
    if (value == m_MaxPolyCount) return;
    m_MaxPolyCount = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetShouldTest(bool value) {
    if (value == m_ShouldTest) return;
    m_ShouldTest = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetSegmentLocation(SegmentSpawnLoc value) {
    if (value == m_SegmentLocation) return;
    m_SegmentLocation = value;
    m_IsDirty = true;
}

void TKSegmentInstance::AddTileToSegment(std::shared_ptr<TKTileInstance> tile) {
    m_Tiles.push_back(std::move(tile));
    m_IsDirty = true;
}

std::string TKSegmentInstance::ConstructJSONString() const {
    std::string s = "{";
    Json::AppendKeyValueJSONPair("Name", m_Name, s);
    s += ',';
    Json::AppendKeyValueJSONPair("ShouldTest", m_ShouldTest, s);
    s += ',';
    Json::AppendKeyValueJSONPair("EditorDev", m_IsEditorDevVersion, s);
    s += ',';
    Json::AppendKeyValueJSONPair("MaxPolyCount", m_MaxPolyCount, s);
    s += ',';
    Json::AppendKeyValueJSONPair("location", std::string(Vantrel::GameEngine::NameOf(m_SegmentLocation)), s);
    s += ",\"Tiles\":[";
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (i) s += ',';
        const auto& view = m_Tiles[i];
        s += Json::Quote(view && view->data ? view->data->Name : std::string());
    }
    s += "],";
    Json::AppendKeyValueJSONPair("MinSpawnDistance", Json::FloatText(m_MinSpawn), s);
    s += ',';
    Json::AppendKeyValueJSONPair("MaxSpawnDistance", Json::FloatText(m_MaxSpawn), s);
    s += ',';
    Json::AppendKeyValueJSONPair("TimeUntilNextAllowed", "0", s);
    s += '}';
    return s;
}
