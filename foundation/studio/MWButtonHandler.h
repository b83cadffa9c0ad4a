#pragma once
// Marks a button object for the studio's scenes; it has no behaviour of its own.
#include "platform/core/component.h"

class MWButtonHandler : public eng::Component {
    ENG_CLASS("MWButtonHandler")
};
