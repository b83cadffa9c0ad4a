#pragma once
// Pieces the store screens' layouts share: the sliding window of a screen and a pack row.
#include <string>

#include "economy/MenuPurchases.h"
#include "platform/core/math.h"

class UIPopup;
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace scenes::store {

constexpr eng::Color kWindow{0.96f, 0.94f, 0.88f, 1};
constexpr eng::Color kInk{0.15f, 0.12f, 0.10f, 1};
constexpr eng::Color kGreen{0.22f, 0.70f, 0.30f, 1};
constexpr eng::Color kRed{0.80f, 0.25f, 0.22f, 1};
constexpr eng::Color kBlue{0.20f, 0.45f, 0.85f, 1};
constexpr eng::Color kGold{0.98f, 0.78f, 0.18f, 1};
constexpr eng::Color kGem{0.35f, 0.85f, 0.95f, 1};

// The screen's root (full canvas) and its panel, inactive until the screen shows.
eng::GameObject* ScreenRoot(const std::string& name, eng::Transform* router, eng::GameObject** panel);
// The window that slides in from below the canvas, with its slide; hidden at first.
UIPopup* SlidingWindow(eng::Transform* panel, eng::Vector2 size, const std::string& title);
// One pack row named `name` at `pos`: text, price and a buy button ("Buy").
Vantrel::GameEngine::MenuPurchases::IAPItem PackRow(const std::string& name, eng::Transform* parent,
                                                   eng::Vector2 pos, const std::string& text);

}  // namespace scenes::store
