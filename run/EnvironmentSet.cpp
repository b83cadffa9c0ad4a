/*
 * Builds the model records of each theme and picks among them by the current sub-area. Initialise
 * must run before any lookup: it creates the records, which register themselves with
 * EnvironmentManager, and fills the lists used for random choice. A lookup maps
 * TempData::CurrentSubTheme to an area through AreaSetOf, picks a record there, and returns its
 * template through ModelOf. The records are static per theme, so both themes' catalogues exist
 * side by side, but a record yields a model only while its theme is loaded.
 */
#include "run/EnvironmentSet.h"

#include <string>

#include "foundation/TempData.h"
#include "platform/core/random.h"
#include "platform/log/log.h"

namespace Vantrel::GameEngine {

// Folds the sub-themes into the five areas that have records. The default case keeps the result
// valid for any value, so a sub-theme added without a case here gets City1's models.
EnvironmentArea AreaSetOf(CellSubTheme subTheme) {
    switch (subTheme) {
        case CellSubTheme::Park1: return EnvironmentArea::Park1;
        case CellSubTheme::City2: return EnvironmentArea::City2;
        case CellSubTheme::Park2: return EnvironmentArea::Park2;
        case CellSubTheme::Tutorial:
        case CellSubTheme::ShoppingTutorial:
        case CellSubTheme::OldTutorial: return EnvironmentArea::Tutorial;
        default: return EnvironmentArea::City1;
    }
}

namespace {

// Joins the theme's folder and the model name: New York's City1 straight becomes
// "Environment/Normal/City1/City Straight". Each call registers a new record, even for a path used
// before.
template <class Paths>
EnvironmentRecord Make(std::string_view name) {
    return EnvironmentAssetData::Create(Paths::Theme, std::string(Paths::Path) + std::string(name));
}

eng::TemplatePtr ModelOf(const EnvironmentRecord& record) {
    // The static records are null until Initialise has run, so a lookup made too early ends here
    // with an error and no model.
    if (!record) {
        eng::Log::Error("EnvironmentSet: the model catalogues have not been initialised");
        return nullptr;
    }
    return record->ObjectData();
}

eng::TemplatePtr RandomOf(const std::vector<EnvironmentRecord>& records) {
    // An empty list means the same as a null record, so it goes through ModelOf to log the same
    // error.
    if (records.empty()) return ModelOf(nullptr);
    // The upper bound has to be exclusive, as the size itself is not a valid index.
    int i = eng::Random::Range(0, static_cast<int>(records.size()));
    return ModelOf(records[static_cast<size_t>(i)]);
}

}  // namespace

// Running this again replaces every record and list. EnvironmentManager::Initialise clears its own
// list first, so the old records are not left registered beside the new ones.
template <class Paths>
void EnvironmentCatalogue<Paths>::Initialise() {
    using P = Paths;
    Park1::StartTile = Make<P>(P::Park1::StartTile);
    Park1::Straight1 = Make<P>(P::Park1::Straight1);
    Park1::StraightCross = Make<P>(P::Park1::StraightCross);
    Park1::TransitionCity1 = Make<P>(P::Park1::TransitionCity1);
    Park1::TransitionCity2 = Make<P>(P::Park1::TransitionCity2);
    Park1::TransitionPark2 = Make<P>(P::Park1::TransitionPark2);
    // The lists hold copies of the shared pointers, so they are filled after the records are made;
    // filled earlier they would keep null or replaced ones. Another straight tile would join the
    // random choice by being added here.
    Park1::StraightTiles = {Park1::Straight1};
    Park1::CrossroadTiles = {Park1::StraightCross};

    // Park2 has no start tile, and neither does Tutorial; GetStartTile falls back to City1's for
    // both.
    Park2::Straight1 = Make<P>(P::Park2::Straight1);
    Park2::StraightCross = Make<P>(P::Park2::StraightCross);
    Park2::TransitionCity1 = Make<P>(P::Park2::TransitionCity1);
    Park2::TransitionCity2 = Make<P>(P::Park2::TransitionCity2);
    Park2::TransitionPark1 = Make<P>(P::Park2::TransitionPark1);
    Park2::StraightTiles = {Park2::Straight1};
    Park2::CrossroadTiles = {Park2::StraightCross};

    City1::StartTile = Make<P>(P::City1::StartTile);
    City1::Straight1 = Make<P>(P::City1::Straight1);
    City1::StraightCross = Make<P>(P::City1::StraightCross);
    City1::TransitionCity2 = Make<P>(P::City1::TransitionCity2);
    City1::TransitionPark1 = Make<P>(P::City1::TransitionPark1);
    City1::TransitionPark2 = Make<P>(P::City1::TransitionPark2);
    City1::StraightTiles = {City1::Straight1};
    City1::CrossroadTiles = {City1::StraightCross};

    City2::StartTile = Make<P>(P::City2::StartTile);
    City2::Straight1 = Make<P>(P::City2::Straight1);
    City2::StraightCross = Make<P>(P::City2::StraightCross);
    City2::TransitionCity1 = Make<P>(P::City2::TransitionCity1);
    City2::TransitionPark1 = Make<P>(P::City2::TransitionPark1);
    City2::TransitionPark2 = Make<P>(P::City2::TransitionPark2);
    City2::StraightTiles = {City2::Straight1};
    City2::CrossroadTiles = {City2::StraightCross};

    // The tutorial names equal City1's, yet these are records of their own, loaded and unloaded
    // separately. There is none for a transition to City1.
    Tutorial::Straight1 = Make<P>(P::Tutorial::Straight1);
    Tutorial::StraightCross = Make<P>(P::Tutorial::StraightCross);
    Tutorial::TransitionCity2 = Make<P>(P::Tutorial::TransitionCity2);
    Tutorial::TransitionPark2 = Make<P>(P::Tutorial::TransitionPark2);
    Tutorial::TransitionPark1 = Make<P>(P::Tutorial::TransitionPark1);
    Tutorial::StraightTiles = {Tutorial::Straight1};
    Tutorial::CrossroadTiles = {Tutorial::StraightCross};
}

template <class Paths>
eng::TemplatePtr EnvironmentCatalogue<Paths>::GetStartTile() {
    // City2's start record is loaded with the theme but never chosen
    return ModelOf(TempData::CurrentSubTheme == CellSubTheme::Park1 ? Park1::StartTile : City1::StartTile);
}

// The switch names all five areas, and City1 leaves it for the final return, so each path ends in
// a random pick from one area's list.
template <class Paths>
eng::TemplatePtr EnvironmentCatalogue<Paths>::GetRandomStraightTile() {
    switch (AreaSetOf(TempData::CurrentSubTheme)) {
        case EnvironmentArea::Park1: return RandomOf(Park1::StraightTiles);
        case EnvironmentArea::City2: return RandomOf(City2::StraightTiles);
        case EnvironmentArea::Park2: return RandomOf(Park2::StraightTiles);
        case EnvironmentArea::Tutorial: return RandomOf(Tutorial::StraightTiles);
        case EnvironmentArea::City1: break;
    }
    return RandomOf(City1::StraightTiles);
}

// Works as GetRandomStraightTile does, but over the crossroad lists.
template <class Paths>
eng::TemplatePtr EnvironmentCatalogue<Paths>::GetRandomCrossroadTile() {
    switch (AreaSetOf(TempData::CurrentSubTheme)) {
        case EnvironmentArea::Park1: return RandomOf(Park1::CrossroadTiles);
        case EnvironmentArea::City2: return RandomOf(City2::CrossroadTiles);
        case EnvironmentArea::Park2: return RandomOf(Park2::CrossroadTiles);
        case EnvironmentArea::Tutorial: return RandomOf(Tutorial::CrossroadTiles);
        case EnvironmentArea::City1: break;
    }
    return RandomOf(City1::CrossroadTiles);
}

template <class Paths>
eng::TemplatePtr EnvironmentCatalogue<Paths>::GetTransition(CellSubTheme to) {
    // A null pointer here means that no such transition exists and gives none quietly. A
    // transition that exists but has no record yet still goes through ModelOf, which logs it.
    const EnvironmentRecord* r = nullptr;
    // The starting point is folded into an area, but the target is compared as it is. From
    // ShoppingTutorial to City2 the result is Tutorial::TransitionCity2, while a tutorial
    // sub-theme as the target matches nothing from any area.
    switch (AreaSetOf(TempData::CurrentSubTheme)) {
        case EnvironmentArea::City1:
            if (to == CellSubTheme::Park1) r = &City1::TransitionPark1;
            if (to == CellSubTheme::City2) r = &City1::TransitionCity2;
            if (to == CellSubTheme::Park2) r = &City1::TransitionPark2;
            break;
        case EnvironmentArea::Park1:
            if (to == CellSubTheme::City1) r = &Park1::TransitionCity1;
            if (to == CellSubTheme::City2) r = &Park1::TransitionCity2;
            if (to == CellSubTheme::Park2) r = &Park1::TransitionPark2;
            break;
        case EnvironmentArea::City2:
            if (to == CellSubTheme::City1) r = &City2::TransitionCity1;
            if (to == CellSubTheme::Park1) r = &City2::TransitionPark1;
            if (to == CellSubTheme::Park2) r = &City2::TransitionPark2;
            break;
        case EnvironmentArea::Park2:
            if (to == CellSubTheme::City1) r = &Park2::TransitionCity1;
            if (to == CellSubTheme::Park1) r = &Park2::TransitionPark1;
            if (to == CellSubTheme::City2) r = &Park2::TransitionCity2;
            break;
        case EnvironmentArea::Tutorial:
            if (to == CellSubTheme::Park1) r = &Tutorial::TransitionPark1;
            if (to == CellSubTheme::City2) r = &Tutorial::TransitionCity2;
            if (to == CellSubTheme::Park2) r = &Tutorial::TransitionPark2;
            break;
    }
    return r ? ModelOf(*r) : nullptr;
}

// The member functions are defined in this source file, so other files can link only to the
// catalogues instantiated here. A further theme needs its own line.
template class EnvironmentCatalogue<NewYorkResourcePaths>;
template class EnvironmentCatalogue<RainbowRoadResourcePaths>;

}  // namespace Vantrel::GameEngine
