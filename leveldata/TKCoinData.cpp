/*
 * Moves a lone coin and passes its new position on to the subscribed views, unless the position is
 * the same as before.
 */
#include "leveldata/TKCoinData.h"

#include "editor/TKCoinInstance.h"
#include "leveldata/TKUtility.h"

void TKCoinData::SetPosition(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_Position)) return;
    m_Position = value;
    OnPositionChanged();
}

void TKCoinData::OnPositionChanged() {
    eng::Vector3 v = m_Position;
    SubscribedEditorCoins.ForEach([v](TKCoinInstance* view) { view->OnCoinDataPositionChanged(v); });
}
