#pragma once
// The level editor's settings for the whole process: the key that selects a newly made object,
// the tile grid and the colours of the editor's drawings, and the three global coin settings
// that shape every coin run, with the event that announces their change.
#include "leveldata/MulticastEvent.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

class TKSettings {
public:
    static constexpr std::string_view kQualifiedName = "TKSettings";

    // While held, a child object made or duplicated in a tile view is selected at once.
    static inline eng::KeyCode CreateAndSelectModifier = eng::KeyCode::LeftShift;
    // Spacing of the grid drawn over a tile, in world units.
    static inline float Gridstep = 1.5f;
    static inline eng::Color GridColor{0.5f, 0.5f, 0.5f, 0.5f};
    static inline eng::Color LineObstaclePositionColor{1.0f, 1.0f, 0.5f, 1.0f};
    static inline eng::Color BoundsColor{0.0f, 1.0f, 0.5f, 1.0f};

    // Height by which a curved coin run rises.
    static inline float CoinHeightCurve = 0.8f;
    // Base length of a coin run along the track.
    static inline float CoinLength = 8.0f;
    // Base number of coins in a coin run.
    static inline int CoinNumberPerSpawn = 4;
    // Raised by the global coin settings window after it changed one of the three above; every
    // coin run and coin arc listens from its initialisation until it is destroyed.
    static inline MulticastEvent<> OnCoinSettingsChanged;
};
