/*
 * Turns a press on a model's collider into a selection: the view is locked from its weak pointer
 * and handed to the editor.
 */
#include "editor/TKSelectableObject.h"

#include "editor/TKBaseInstance.h"
#include "editor/TKMain.h"
#include "platform/log/log.h"

void TKSelectableObject::OnMouseDown() {
    auto view = TKObject.lock();
    if (!view) {
        eng::Log::Error("This selectable object has gone seriously wrong! (" + gameObject()->Name() + ")");
        return;
    }
    eng::Log::Info("Selected " + view->_GetHeirarchyName());
    if (auto* main = TKMain::Instance.Get()) main->SetSelectedHeirarchyObject(view);
}
