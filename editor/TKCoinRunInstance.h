#pragma once
// What the editor's views of a coin run (TKCoinSetData) and of a coin arc (TKCoinCurveData)
// share: one coin model per coin position under the owner's transform, the position field,
// the hierarchy row, the keys that move or copy the record, and passing every change on to the
// owner. Each view adds its own inspector and the handlers its record calls.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/TKBaseInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

template <class Record>
class TKCoinRunInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kModel = "Powerups/Fendrow/Coin";

    ~TKCoinRunInstance() override;

    void OnGUIPositionModified(eng::Vector3 position);

    // Makes the coin models at the record's positions under the owner's transform; neither
    // argument is used.
    virtual void _AddToScene(eng::GameObject* parent, eng::Vector3 position);
    void _AddToScene(eng::Transform* parent) override { _AddToScene(nullptr, eng::Vector3{}); }
    void _RemoveFromScene() override;
    void _SetPosition(eng::Vector3 position) override;
    eng::Vector3 _GetWorldPosition() const override;
    void _DrawGUIInHierarchy(eng::gui::Gui& gui, int level) override { DrawLeafRow(gui, level); }
    void _OnClickedInHeirarchy() override;
    void _OnPostRender() override;
    void _Update(float dt) override;

    // The coin models; none until the view is in the scene.
    std::optional<std::vector<eng::Ref<eng::GameObject>>> CoinMeshes;
    std::shared_ptr<Record> data;
    // The tile or obstacle view that owns this view (it clears the link when it goes).
    TKBaseInstance* Parent = nullptr;
    TKGUIVector3Widget m_PositionWidget;

protected:
    TKCoinRunInstance(TKBaseInstance* parent, std::shared_ptr<Record> record, std::string positionWidgetId);
    // After any change of the record: the models follow, the fields show it, the owner is dirty.
    void Changed();
};

class TKCoinSetData;
class TKCoinCurveData;
extern template class TKCoinRunInstance<TKCoinSetData>;
extern template class TKCoinRunInstance<TKCoinCurveData>;
