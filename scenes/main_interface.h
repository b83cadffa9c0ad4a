#pragma once
// Layout of the main scene's interface, one builder per part. The router's object is the
// canvas's root ("MenuManager"), so object paths read MenuManager/MenuMain/Panel/Play. Each
// screen's builder adds its subtree under the router; later screens add their own builder and
// one line to BuildMainInterface.
//
// Canvas units: 1080 x 1920, origin at the centre, y up.
#include <string>

#include "platform/core/math.h"

namespace eng {
class GameObject;
class Transform;
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {
class MenuTopBar;
class MenuMain;
class MessageBox;
class MenuManager;
class DailyTaskPanel;
class DailyTaskManager;
class MenuShoppingList;
class MenuScratchCard;
}  // namespace Vantrel::GameEngine

namespace scenes {

// Small helpers the screen builders share.
eng::GameObject* UiObject(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size);
eng::Image* UiPanel(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    eng::Color color);
eng::Label* UiLabel(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    const std::string& text, float fontSize, eng::Color color = eng::Color::White());
// A button with a coloured face and a caption label named "Label".
eng::Button* UiButton(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                      const std::string& caption, eng::Color face);

Vantrel::GameEngine::MenuTopBar* BuildTopBar(eng::Transform* router);
Vantrel::GameEngine::MenuMain* BuildMainMenu(eng::Transform* router);
Vantrel::GameEngine::MessageBox* BuildMessageBox(eng::Transform* router);
// The daily word's panel (hidden) under the router, with the daily word's manager that drives it.
Vantrel::GameEngine::DailyTaskPanel* BuildDailyTaskPanel(eng::Transform* router);
// The shopping list as the popup before a run; the router's shoppingListPopup.
Vantrel::GameEngine::MenuShoppingList* BuildShoppingListPopup(eng::Transform* router);
// The scratch-card screen (hidden); the router's scratch-card screen.
Vantrel::GameEngine::MenuScratchCard* BuildScratchCardMenu(eng::Transform* router);

// The router with its canvas, top bar, screens and message box; returns the router.
Vantrel::GameEngine::MenuManager* BuildInterface();

}  // namespace scenes
