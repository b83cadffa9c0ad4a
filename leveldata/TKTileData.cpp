/*
 * Keeps one tile record in step with the views showing it, and turns it into JSON and back. An
 * edit first changes the list or type held here, then reaches the views through SubscribedTiles,
 * and last sets the dirty flag, so a view that looks at the record while being told already finds
 * the change in it. Children are held by shared pointer and recognised by identity. Reading fills
 * the fields of a fresh record directly, without announcements, and hands it out with the dirty
 * flag cleared.
 */
#include "leveldata/TKTileData.h"

#include <algorithm>

#include "editor/TKTileInstance.h"
#include "leveldata/TKCoinCurveData.h"
#include "leveldata/TKCoinData.h"
#include "leveldata/TKCoinSetData.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKPowerupData.h"

using Json = TKUtility::JSONParsing;
namespace GE = Vantrel::GameEngine;

TKTileData::TKTileData() = default;
TKTileData::~TKTileData() = default;

// The equality test comes first so that choosing the current type again neither disturbs the views
// nor turns a clean tile dirty.
void TKTileData::SetType(CellType value) {
    if (value == m_Type) return;
    m_Type = value;
    SendTileTypeChanged();
    MarkDirty();
}

void TKTileData::SendTileTypeChanged() {
    // The type is copied before the loop, so each view of this round hears the same value even if
    // one of them sets another type while being told.
    CellType t = m_Type;
    SubscribedTiles.ForEach([t](TKTileInstance* view) { view->OnTileTypeChanged(t); });
}

namespace {
// Finds the child by pointer, not by content, so of two duplicates with equal fields just the one
// passed in goes. On a miss it returns false with the list and removed as they were, and the
// callers then tell no view.
template <class T>
bool RemoveFrom(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& record, std::shared_ptr<T>& removed) {
    auto it = std::find(list.begin(), list.end(), record);
    if (it == list.end()) return false;
    removed = *it;  // alive while the views hear of it
    // The caller may pass a reference to an element of this very list. With a, b, c in it and
    // record referring to the slot of b, that slot holds c after the erase, so the callers go on
    // with removed and not with record.
    list.erase(it);
    return true;
}
}  // namespace

// ------------------------------------------------------------------ children

void TKTileData::CreateNewPowerup() {
    auto p = std::make_shared<TKPowerupData>();
    Powerups.push_back(p);
    // The views get the local pointer rather than Powerups.back(), which would name another record
    // if a view added a power-up while being told.
    SubscribedTiles.ForEach([&p](TKTileInstance* view) { view->OnPowerupCreated(p); });
    MarkDirty();
}

void TKTileData::DuplicatePowerup(const TKPowerupData& source) {
    auto p = std::make_shared<TKPowerupData>(source);
    Powerups.push_back(p);
    SubscribedTiles.ForEach([&p](TKTileInstance* view) { view->OnPowerupCreated(p); });
    MarkDirty();
}

void TKTileData::CreateNewObstacle() {
    auto o = std::make_shared<TKObstacleData>();
    Obstacles.push_back(o);
    SubscribedTiles.ForEach([&o](TKTileInstance* view) { view->OnObstacleCreated(o); });
    MarkDirty();
}

void TKTileData::DuplicateObstacle(const TKObstacleData& source) {
    auto o = std::make_shared<TKObstacleData>(source);
    Obstacles.push_back(o);
    SubscribedTiles.ForEach([&o](TKTileInstance* view) { view->OnObstacleCreated(o); });
    MarkDirty();
}

void TKTileData::CreateNewCoinSet() {
    auto c = std::make_shared<TKCoinSetData>();
    CoinSetData.push_back(c);
    SubscribedTiles.ForEach([&c](TKTileInstance* view) { view->OnCoinSetCreated(c); });
    MarkDirty();
}

void TKTileData::CreateNewCoinCurve() {
    auto c = std::make_shared<TKCoinCurveData>();
    CoinCurveData.push_back(c);
    SubscribedTiles.ForEach([&c](TKTileInstance* view) { view->OnCoinCurveCreated(c); });
    MarkDirty();
}

void TKTileData::DuplicateCoin(const TKCoinData& source) {
    auto c = std::make_shared<TKCoinData>(source);
    CoinData.push_back(c);
    SubscribedTiles.ForEach([&c](TKTileInstance* view) { view->OnCoinCreated(c); });
    MarkDirty();
}

void TKTileData::RemovePowerup(const std::shared_ptr<TKPowerupData>& record) {
    std::shared_ptr<TKPowerupData> removed;
    if (RemoveFrom(Powerups, record, removed))
        SubscribedTiles.ForEach([&removed](TKTileInstance* view) { view->OnPowerupRemoved(removed); });
    MarkDirty();
}

void TKTileData::RemoveObstacle(const std::shared_ptr<TKObstacleData>& record) {
    std::shared_ptr<TKObstacleData> removed;
    if (RemoveFrom(Obstacles, record, removed))
        SubscribedTiles.ForEach([&removed](TKTileInstance* view) { view->OnObstacleRemoved(removed); });
    MarkDirty();
}

void TKTileData::RemoveCoinSet(const std::shared_ptr<TKCoinSetData>& record) {
    std::shared_ptr<TKCoinSetData> removed;
    if (RemoveFrom(CoinSetData, record, removed))
        SubscribedTiles.ForEach([&removed](TKTileInstance* view) { view->OnCoinSetRemoved(removed); });
    MarkDirty();
}

void TKTileData::RemoveCoinCurve(const std::shared_ptr<TKCoinCurveData>& record) {
    std::shared_ptr<TKCoinCurveData> removed;
    if (RemoveFrom(CoinCurveData, record, removed))
        SubscribedTiles.ForEach([&removed](TKTileInstance* view) { view->OnCoinCurveRemoved(removed); });
    MarkDirty();
}

void TKTileData::RemoveCoin(const std::shared_ptr<TKCoinData>& record) {
    std::shared_ptr<TKCoinData> removed;
    if (RemoveFrom(CoinData, record, removed))
        SubscribedTiles.ForEach([&removed](TKTileInstance* view) { view->OnCoinRemoved(removed); });
    MarkDirty();
}

// ------------------------------------------------------------------ text

namespace {
template <class T, class Fn>
void AppendArray(std::string& s, const std::vector<std::shared_ptr<T>>& list, Fn text) {
    // Commas go before each element but the first, so an empty list gives [] and three give
    // [a,b,c]. The text function must return a complete JSON value, as nothing here quotes it, and
    // the list must hold no null pointer.
    s += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += ',';
        s += text(*list[i]);
    }
    s += ']';
}
}  // namespace

std::string TKTileData::ConstructJSONString() const {
    std::string s = "{";
    Json::AppendKeyValueJSONPair("Name", Name, s);
    s += ',';
    Json::AppendKeyValueJSONPair("Type", std::string(GE::NameOf(m_Type)), s);
    s += ",\"Powerups\":";
    AppendArray(s, Powerups, [](const TKPowerupData& p) { return p.ConstructJSONString(); });
    s += ",\"Obstacles\":";
    AppendArray(s, Obstacles, [](const TKObstacleData& o) { return o.ConstructJSONString(); });
    s += ",\"CoinLocations\":";
    // The coin locations are derived from the coin runs and are not read back: CreateFromJSONNode
    // rebuilds the runs from CoinSetData alone.
    TKCoinSetData::AppendCoinLocations(s, CoinSetData);
    s += ",\"CoinSetData\":";
    AppendArray(s, CoinSetData, [](const TKCoinSetData& c) { return c.ConstructEditorJSONString(); });
    s += ",\"CoinCurveData\":";
    AppendArray(s, CoinCurveData, [](const TKCoinCurveData& c) { return c.ConstructJSONString(); });
    s += ',';
    Json::AppendKeyValueJSONPair("CameraEffect", CameraEffect, s);
    s += '}';
    return s;
}

std::shared_ptr<TKTileData> TKTileData::CreateFromJSONNode(const Json::Node& node, std::string* error) {
    // A number, text or array is no tile at all: reading it leniently would make an empty,
    // unnamed tile out of a broken file or store record.
    if (!node.is_object()) {
        if (error) *error = "a tile record is not a JSON object";
        return nullptr;
    }
    auto tile = std::make_shared<TKTileData>();
    tile->Name = Json::Text(node, "Name");
    if (!GE::TryParseName(Json::Text(node, "Type"), tile->m_Type)) {
        // the camera effect is kept only from a tile whose type did not read
        tile->m_Type = CellType::StartTile;
        tile->CameraEffect = Json::Text(node, "CameraEffect");
    }
    // A missing key or a value that is not an array counts as an empty list and succeeds; false
    // comes back only when fn refuses an element, and the elements after it are then not visited.
    auto each = [&node](std::string_view key, auto&& fn) {
        const Json::Node* list = Json::Member(node, key);
        if (!list || !list->is_array()) return true;
        for (const Json::Node& element : *list)
            if (!fn(element)) return false;
        return true;
    };
    each("Powerups", [&](const Json::Node& e) {
        tile->Powerups.push_back(TKPowerupData::CreateFromJSONNode(e));
        return true;
    });
    each("Obstacles", [&](const Json::Node& e) {
        if (auto o = TKObstacleData::CreateFromJSONNode(e)) tile->Obstacles.push_back(std::move(o));
        return true;
    });
    std::string why;
    bool ok = each("CoinSetData", [&](const Json::Node& e) {
        auto run = TKCoinSetData::CreateFromJSONNode(e, &why);
        if (!run) return false;
        tile->CoinSetData.push_back(std::move(run));
        return true;
    });
    // The && skips the arcs once a run has failed, so the reason in why stays that of the run.
    ok = ok && each("CoinCurveData", [&](const Json::Node& e) {
        auto arc = TKCoinCurveData::CreateFromJSONNode(e, &why);
        if (!arc) return false;
        tile->CoinCurveData.push_back(std::move(arc));
        return true;
    });
    if (!ok) {
        if (error) *error = "Tile \"" + tile->Name + "\": " + why;
        return nullptr;
    }
    // A new record starts dirty; the flag is cleared last, so a tile just loaded does not count as
    // changed until it is edited.
    tile->m_IsDirty = false;
    return tile;
}
