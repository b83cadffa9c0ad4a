#pragma once
// The save-me offer. So far only its showing flag, which the router's focus rule reads.
namespace Vantrel::GameEngine {

class MenuResurrection {
public:
    // The offer is on screen: losing focus then opens no pause screen.
    static inline bool IsShowing = false;
};

}  // namespace Vantrel::GameEngine
