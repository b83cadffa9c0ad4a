#pragma once
// The catalogues of track models: one per theme (EnvironmentSet::NewYork, ::RainbowRoad), each
// with five area classes whose static fields hold the model records, and the lookups by which a
// cell's model is chosen for the current sub-area.
//
//   EnvironmentSet::NewYork::Park2::Straight1->ObjectData()
//   EnvironmentSet::RainbowRoad::GetRandomStraightTile()     // for TempData::CurrentSubTheme
//
// The two catalogues differ only in their paths, so both are one class template over a table
// of resource paths.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/template.h"
#include "run/CellTheme.h"
#include "run/EnvironmentAssetData.h"

namespace Vantrel::GameEngine {

using EnvironmentRecord = std::shared_ptr<EnvironmentAssetData>;

// The five area sets models are chosen from: Park1, City2 and Park2 have their own; the tutorial
// areas share one; Default, City1 and anything else use City1's.
enum class EnvironmentArea { City1, City2, Park1, Park2, Tutorial };
EnvironmentArea AreaSetOf(CellSubTheme subTheme);

// Model names within each theme's folder. The tutorial areas look like the first city.
struct NewYorkResourcePaths {
    static constexpr CellTheme Theme = CellTheme::NewYork;
    static constexpr std::string_view Path = "Environment/Normal/";
    struct City1 {
        static constexpr std::string_view StartTile = "Start/StartTile", Straight1 = "City1/City Straight",
                                          StraightCross = "City1/City Crossroad", TransitionCity2 = "City1/City to_City2",
                                          TransitionPark1 = "City1/City to_Park1", TransitionPark2 = "City1/City to_Park2";
    };
    struct City2 {
        static constexpr std::string_view StartTile = "Start/StartTile", Straight1 = "City2/City Straight",
                                          StraightCross = "City2/City Crossroad", TransitionCity1 = "City2/City to_City1",
                                          TransitionPark1 = "City2/City to_Park1", TransitionPark2 = "City2/City to_Park2";
    };
    struct Park1 {
        static constexpr std::string_view StartTile = "Start/StartTile2", Straight1 = "Park1/Park Straight",
                                          StraightCross = "Park1/Park Crossroad", TransitionCity1 = "Park1/Park to_City1",
                                          TransitionCity2 = "Park1/Park to_City2", TransitionPark2 = "Park1/Park to_Park2";
    };
    struct Park2 {
        static constexpr std::string_view Straight1 = "Park2/Park Straight", StraightCross = "Park2/Park Crossroad",
                                          TransitionCity1 = "Park2/Park to_City1", TransitionCity2 = "Park2/Park to_City2",
                                          TransitionPark1 = "Park2/Park to_Park1";
    };
    struct Tutorial {
        static constexpr std::string_view Straight1 = City1::Straight1, StraightCross = City1::StraightCross,
                                          TransitionCity2 = City1::TransitionCity2,
                                          TransitionPark2 = City1::TransitionPark2,
                                          TransitionPark1 = City1::TransitionPark1;
    };
};

// The rainbow road has one city look and one park look; every transition leads to one of them.
struct RainbowRoadResourcePaths {
    static constexpr CellTheme Theme = CellTheme::RainbowRoad;
    static constexpr std::string_view Path = "Environment/Rainbow Road/";
    struct City1 {
        static constexpr std::string_view StartTile = "Start/StartTile", Straight1 = "City1/City_Var1_Straight",
                                          StraightCross = "City1/City_Var1_Crossroad",
                                          TransitionCity2 = "City1/City_Var1_to_City1",
                                          TransitionPark1 = "City1/City_Var1_to_Park1",
                                          TransitionPark2 = "City1/City_Var1_to_Park1";
    };
    struct City2 {
        static constexpr std::string_view StartTile = "Start/StartTile", Straight1 = "City1/City_Var1_Straight",
                                          StraightCross = "City1/City_Var1_Crossroad",
                                          TransitionCity1 = "City1/City_Var1_to_City1",
                                          TransitionPark1 = "City1/City_Var1_to_Park1",
                                          TransitionPark2 = "City1/City_Var1_to_Park1";
    };
    struct Park1 {
        static constexpr std::string_view StartTile = "Start/StartTile2", Straight1 = "Park1/Park_Var1_Straight",
                                          StraightCross = "Park1/Park_Var1_Crossroad",
                                          TransitionCity1 = "Park1/Park_Var1_to_City1",
                                          TransitionCity2 = "Park1/Park_Var1_to_City1",
                                          TransitionPark2 = "Park1/Park_Var1_to_Park1";
    };
    struct Park2 {
        static constexpr std::string_view Straight1 = "Park1/Park_Var1_Straight",
                                          StraightCross = "Park1/Park_Var1_Crossroad",
                                          TransitionCity1 = "Park1/Park_Var1_to_City1",
                                          TransitionCity2 = "Park1/Park_Var1_to_City1",
                                          TransitionPark1 = "Park1/Park_Var1_to_Park1";
    };
    struct Tutorial {
        static constexpr std::string_view Straight1 = City1::Straight1, StraightCross = City1::StraightCross,
                                          TransitionCity2 = City1::TransitionCity2,
                                          TransitionPark2 = City1::TransitionPark2,
                                          TransitionPark1 = City1::TransitionPark1;
    };
};

template <class Paths>
class EnvironmentCatalogue {
public:
    using ResourcePaths = Paths;

    struct City1 {
        static inline EnvironmentRecord StartTile, Straight1, StraightCross, TransitionCity2, TransitionPark1,
            TransitionPark2;
        static inline std::vector<EnvironmentRecord> StraightTiles, CrossroadTiles;
    };
    struct City2 {
        static inline EnvironmentRecord StartTile, Straight1, StraightCross, TransitionCity1, TransitionPark1,
            TransitionPark2;
        static inline std::vector<EnvironmentRecord> StraightTiles, CrossroadTiles;
    };
    struct Park1 {
        static inline EnvironmentRecord StartTile, Straight1, StraightCross, TransitionCity1, TransitionCity2,
            TransitionPark2;
        static inline std::vector<EnvironmentRecord> StraightTiles, CrossroadTiles;
    };
    struct Park2 {
        static inline EnvironmentRecord Straight1, StraightCross, TransitionCity1, TransitionCity2, TransitionPark1;
        static inline std::vector<EnvironmentRecord> StraightTiles, CrossroadTiles;
    };
    struct Tutorial {
        static inline EnvironmentRecord Straight1, StraightCross, TransitionCity2, TransitionPark2, TransitionPark1;
        static inline std::vector<EnvironmentRecord> StraightTiles, CrossroadTiles;
    };

    // Makes the catalogue's 28 records, area by area (Park1, Park2, City1, City2, Tutorial).
    static void Initialise();

    // The lookups, for the current sub-area (TempData::CurrentSubTheme). Each gives the loaded
    // model, or none.
    static eng::TemplatePtr GetStartTile();
    static eng::TemplatePtr GetRandomStraightTile();
    static eng::TemplatePtr GetRandomCrossroadTile();
    // The model of the cell leading from the current area into newSubTheme; none (without a
    // log) where no such cell exists, as toward the area itself or toward City1 from a tutorial.
    static eng::TemplatePtr GetTransition(CellSubTheme newSubTheme);
};

class EnvironmentSet {
public:
    class NewYork : public EnvironmentCatalogue<NewYorkResourcePaths> {};
    class RainbowRoad : public EnvironmentCatalogue<RainbowRoadResourcePaths> {
    public:
        static void Initialize() { Initialise(); }
    };
};

}  // namespace Vantrel::GameEngine
