#pragma once
// Put on every collider of a view's model: a mouse press on the collider selects the view.
#include <memory>

#include "platform/core/component.h"

class TKBaseInstance;

class TKSelectableObject : public eng::Component {
    ENG_CLASS("TKSelectableObject")

    // The view that owns the model; weak, as the model may outlive a deleted view for a frame.
    std::weak_ptr<TKBaseInstance> TKObject;

    // The collider under the mouse was pressed.
    void OnMouseDown();
};
