#pragma once
// The personalised-ads consent screen. So far only its showing flag: while it is set, screens
// ignore the back key and their buttons.
namespace Vantrel::GameEngine {

class ConsentForm {
public:
    static inline bool Showing = false;
};

}  // namespace Vantrel::GameEngine
