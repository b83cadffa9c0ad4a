#include "editor/BaseWindow.h"

#include <algorithm>
#include <cmath>

#include "editor/TKEditorUtility.h"
#include "editor/TKMain.h"
#include "editor/TKSegmentInstance.h"
#include "leveldata/TKDataStore.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "platform/gui/gui.h"

using eng::gui::Effect;
using eng::gui::Style;

namespace {

template <class T>
bool InList(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return item && std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ------------------------------------------------------------------ base

BaseWindow::BaseWindow() : m_MainInstance(TKMain::Instance) {}

eng::Vector2 BaseWindow::Screen() {
    if (auto* gui = eng::gui::Current()) return gui->ScreenSize();
    return {1080, 1920};
}

void BaseWindow::_OnGUI(eng::gui::Gui& gui, int index) {
    if (!m_IsOpen) return;
    auto self = shared_from_this();  // a window may be dropped by what it draws
    m_WindowRect = gui.Window(index, m_WindowRect, m_WindowName, [&] { _DrawWindow(gui, index); });
}

void BaseWindow::_DrawWindow(eng::gui::Gui& gui, int) {
    m_DragAreaRect = {0, 0, m_WindowRect.width - 25, 28};
    m_CurrentMousePos = gui.MousePosition();
    if (gui.ButtonAt(m_CloseButtonRect, "X")) _Close();
    gui.Space(8);
}

void BaseWindow::_Close() {
    std::weak_ptr<BaseWindow> self = weak_from_this();
    TKMain::Queue([self] {
        if (auto w = self.lock()) w->m_IsOpen = false;
    });
}

void BaseWindow::Open() {
    m_IsOpen = true;
    eng::Vector2 screen = Screen();
    eng::Rect& r = m_WindowRect;
    if (r.x < -r.width) r.x = 0;
    if (r.x >= screen.x - 10) r.x = screen.x - r.width;
    if (r.y < 0) r.y = 0;
    if (r.y >= screen.y - 10) r.y = screen.y - r.height;
}

void BaseWindow::DrawAllWindows(eng::gui::Gui& gui) {
    auto& windows = Registry();
    for (size_t i = 0; i < windows.size(); ++i) {
        auto window = windows[i];  // held: drawing may empty the registry
        window->_OnGUI(gui, static_cast<int>(i));
    }
}

void BaseWindow::ReportResolutionChange() {
    auto& windows = Registry();
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->OnScreenSizeChanged();
}

void BaseWindow::ReportRefreshRequired() {
    auto& windows = Registry();
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->OnRequiresRefresh();
}

void BaseWindow::DestroyAllWindows() {
    auto gone = std::move(Registry());
    Registry().clear();
}

// ------------------------------------------------------------------ logs

DebugLogWindow::DebugLogWindow() {
    m_WindowName = "Logs";
    eng::Vector2 s = Screen();
    m_WindowRect = {75, s.y - 400, 400, 400};
    m_DragAreaRect = {0, 0, 375, 28};
    UpdateCloseButtonRect();
}

void DebugLogWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    m_ScrollVector = gui.BeginScroll("LogScroll", m_ScrollVector, Style::Box, m_WindowRect.height - 60);
    for (const auto& line : TKMain::DebugLogs()) {
        eng::Color c = line.LType == TKLog::LogType::Warning ? eng::Color(1, 0.92f, 0.016f)
                       : (line.LType == TKLog::LogType::Error || line.LType == TKLog::LogType::Exception)
                           ? eng::Color(1, 0, 0)
                           : eng::Color::White();
        gui.PushColor(c);
        TKUtility::Label(gui, line.Message, Effect::Outlined);
        gui.PopColor();
    }
    gui.EndScroll();
    m_ScrollViewRect = gui.LastRect();
}

// ------------------------------------------------------------------ coin settings

GlobalCoinSettingsWindow::GlobalCoinSettingsWindow()
    : m_CoinHeightCurve("Curve Height", TKSettings::CoinHeightCurve),
      m_CoinLength("Length", TKSettings::CoinLength),
      m_CoinsPerSet("Coins Per Set", static_cast<float>(TKSettings::CoinNumberPerSpawn)) {
    m_WindowName = "Global Coin Settings";
    eng::Vector2 s = Screen();
    m_WindowRect = {std::floor(s.x / 2) - 100, std::floor(s.y / 2) - 75, 200, 150};
    m_DragAreaRect = {0, 0, 175, 28};
    UpdateCloseButtonRect();
}

void GlobalCoinSettingsWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    float height = m_CoinHeightCurve.OnDraw(gui);
    if (height != TKSettings::CoinHeightCurve) {
        TKSettings::CoinHeightCurve = height;
        TKSettings::OnCoinSettingsChanged.Invoke();
    }
    float length = m_CoinLength.OnDraw(gui);
    if (length != TKSettings::CoinLength) {
        TKSettings::CoinLength = length;
        TKSettings::OnCoinSettingsChanged.Invoke();
    }
    float perSet = m_CoinsPerSet.OnDraw(gui);
    // whole coins, at least one and no more than a run can hold; a refused value puts the
    // setting back into the field
    double whole = std::trunc(static_cast<double>(perSet));
    if (whole < 1 || whole > 1000) {
        m_CoinsPerSet.SetValue(static_cast<float>(TKSettings::CoinNumberPerSpawn));
        m_CoinsPerSet.m_PreviousTextString = m_CoinsPerSet.m_TextString;
    } else if (static_cast<int>(whole) != TKSettings::CoinNumberPerSpawn) {
        TKSettings::CoinNumberPerSpawn = static_cast<int>(whole);
        TKSettings::OnCoinSettingsChanged.Invoke();
    }
}

// ------------------------------------------------------------------ segment explorer

SegmentExplorerWindow::SegmentExplorerWindow() {
    m_WindowName = "Segment Explorer";
    eng::Vector2 s = Screen();
    m_WindowRect = {75, s.y - 400, 270, 400};
    m_DragAreaRect = {0, 0, 245, 28};
    UpdateCloseButtonRect();
    m_DeleteSubscription =
        TKDataStore::OnDeleteResponse.Subscribe([this](const std::string& n, bool isTile) { OnDeleteResponse(n, isTile); });
}

SegmentExplorerWindow::~SegmentExplorerWindow() { TKDataStore::OnDeleteResponse.Unsubscribe(m_DeleteSubscription); }

void SegmentExplorerWindow::Open() {
    m_SelectedSegment = nullptr;
    BaseWindow::Open();
}

void SegmentExplorerWindow::OnRequiresRefresh() { m_SelectedSegment = nullptr; }

void SegmentExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    if (isTile || !m_SelectedSegment || m_SelectedSegment->Name() != name) return;
    std::erase(m_SearchList, m_SelectedSegment);
}

void SegmentExplorerWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    TKMain* main = m_MainInstance.Get();
    gui.BeginRow();
    gui.Label("Search:");
    std::string term = gui.TextField("SegmentSearch", m_SearchTerm, 200);
    gui.EndRow();
    if (term != m_SearchTerm) {
        std::weak_ptr<BaseWindow> weak = weak_from_this();
        TKMain::Queue([weak, term] {
            auto self = std::static_pointer_cast<SegmentExplorerWindow>(weak.lock());
            if (!self) return;
            self->m_SearchTerm = term;
            if (term.empty()) return;
            self->m_SearchList.clear();
            if (auto* m = self->m_MainInstance.Get())
                for (auto& s : m->m_MasterSegments)
                    if (s->_GetHeirarchyName().find(term) != std::string::npos) self->m_SearchList.push_back(s);
        });
    }
    static const std::vector<std::shared_ptr<TKSegmentInstance>> none;
    const auto& list = !main ? none : m_SearchTerm.empty() ? main->m_MasterSegments : m_SearchList;
    m_ScrollVector = gui.BeginScroll("SegmentScroll", m_ScrollVector, Style::Box, m_WindowRect.height - 130);
    DrawSegmentExplorerSegmentList(gui, list);
    gui.EndScroll();
    m_ScrollViewRect = gui.LastRect();

    // a segment the store has deleted is no longer in the master list: nothing acts on it
    auto selected = m_SelectedSegment;
    bool live = main && InList(main->m_MasterSegments, selected);
    if (gui.Button("Add To Workspace") && live)
        TKMain::Queue([selected] {
            if (auto* m = TKMain::Instance.Get())
                if (InList(m->m_MasterSegments, selected)) m->AddToWorkspace(selected);
        });
    if (gui.Button("Delete", Style::ButtonRed) && live) {
        std::string name = selected->Name();
        TKMain::Queue([name] { TKDataStore::Instance()->Delete(name, false); });
    }
}

void SegmentExplorerWindow::DrawSegmentExplorerSegmentList(eng::gui::Gui& gui,
                                                           const std::vector<std::shared_ptr<TKSegmentInstance>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        auto segment = list[i];
        gui.PushId(std::to_string(i));
        gui.BeginRow();
        bool test = gui.Toggle("Test", segment->ShouldTest(), " Test");
        if (test != segment->ShouldTest()) segment->SetShouldTest(test);
        if (segment == m_SelectedSegment)
            TKUtility::Label(gui, segment->_GetHeirarchyName(), Effect::Shadowed, Style::LabelBold);
        else
            TKUtility::Label(gui, segment->_GetHeirarchyName(), Effect::Outlined);
        if (TKUtility::CheckLastGUIObjectMouseDown(gui)) {
            std::weak_ptr<BaseWindow> weak = weak_from_this();
            TKMain::Queue([weak, segment] {
                auto self = std::static_pointer_cast<SegmentExplorerWindow>(weak.lock());
                // a row scrolled out of sight cannot be picked
                if (self && self->m_ScrollViewRect.Contains(self->m_CurrentMousePos)) self->m_SelectedSegment = segment;
            });
        }
        gui.EndRow();
        gui.PopId();
    }
}

// ------------------------------------------------------------------ tile explorer

TileExplorerWindow::TileExplorerWindow() {
    m_WindowName = "Tile Explorer";
    eng::Vector2 s = Screen();
    m_WindowRect = {75, s.y - 400, 270, 400};
    m_DragAreaRect = {0, 0, 245, 28};
    UpdateCloseButtonRect();
    m_DeleteSubscription =
        TKDataStore::OnDeleteResponse.Subscribe([this](const std::string& n, bool isTile) { OnDeleteResponse(n, isTile); });
}

TileExplorerWindow::~TileExplorerWindow() { TKDataStore::OnDeleteResponse.Unsubscribe(m_DeleteSubscription); }

void TileExplorerWindow::Open() {
    m_SelectedTile = nullptr;
    BaseWindow::Open();
}

void TileExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    if (!isTile || !m_SelectedTile || m_SelectedTile->Name != name) return;
    std::erase(m_SearchList, m_SelectedTile);
}

void TileExplorerWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    TKMain* main = m_MainInstance.Get();
    gui.BeginRow();
    gui.Label("Search:");
    std::string term = gui.TextField("TileSearch", m_SearchTerm, 200);
    gui.EndRow();
    if (term != m_SearchTerm) {
        std::weak_ptr<BaseWindow> weak = weak_from_this();
        TKMain::Queue([weak, term] {
            auto self = std::static_pointer_cast<TileExplorerWindow>(weak.lock());
            if (!self) return;
            self->m_SearchTerm = term;
            if (term.empty()) return;
            self->m_SearchList.clear();
            if (auto* m = self->m_MainInstance.Get())
                for (auto& t : m->m_MasterTiles)
                    if (t->Name.find(term) != std::string::npos) self->m_SearchList.push_back(t);
        });
    }
    static const std::vector<std::shared_ptr<TKTileData>> none;
    const auto& list = !main ? none : m_SearchTerm.empty() ? main->m_MasterTiles : m_SearchList;
    m_ScrollVector = gui.BeginScroll("TileScroll", m_ScrollVector, Style::Box, m_WindowRect.height - 130);
    DrawTileExplorerTileList(gui, list);
    gui.EndScroll();
    m_ScrollViewRect = gui.LastRect();

    auto selected = m_SelectedTile;
    bool live = main && InList(main->m_MasterTiles, selected);
    gui.BeginRow();
    if (gui.Button("Add To Workspace") && live)
        TKMain::Queue([selected] {
            if (auto* m = TKMain::Instance.Get())
                if (InList(m->m_MasterTiles, selected)) m->AddToWorkspace(selected);
        });
    if (gui.Button("Add To Segment") && live)
        TKMain::Queue([selected] {
            if (auto* m = TKMain::Instance.Get())
                if (InList(m->m_MasterTiles, selected)) m->AddToSegment(selected);
        });
    gui.EndRow();
    if (gui.Button("Delete", Style::ButtonRed) && live) {
        std::string name = selected->Name;
        TKMain::Queue([name] { TKDataStore::Instance()->Delete(name, true); });
    }
}

void TileExplorerWindow::DrawTileExplorerTileList(eng::gui::Gui& gui, const std::vector<std::shared_ptr<TKTileData>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        auto tile = list[i];
        gui.PushId(std::to_string(i));
        if (tile == m_SelectedTile)
            TKUtility::Label(gui, tile->Name, Effect::Shadowed, Style::LabelBold);
        else
            TKUtility::Label(gui, tile->Name, Effect::Outlined);
        if (TKUtility::CheckLastGUIObjectMouseDown(gui)) {
            std::weak_ptr<BaseWindow> weak = weak_from_this();
            TKMain::Queue([weak, tile] {
                auto self = std::static_pointer_cast<TileExplorerWindow>(weak.lock());
                if (self && self->m_ScrollViewRect.Contains(self->m_CurrentMousePos)) self->m_SelectedTile = tile;
            });
        }
        gui.PopId();
    }
}

// ------------------------------------------------------------------ dialogs

NamingDialog::NamingDialog(std::string title) {
    m_WindowName = std::move(title);
    eng::Vector2 s = Screen();
    m_WindowRect = {std::floor(s.x / 2) - 200, std::floor(s.y / 2) - 75, 400, 150};
    m_DragAreaRect = {0, 0, 375, 28};
    UpdateCloseButtonRect();
}

void NamingDialog::RunDuplicateCheck(const std::string& name) {
    m_IsInvalid = !TKMain::IsValidName(name);
    m_IsConflicting = NameInUse(name);
}

bool NamingDialog::DrawNameAndButton(eng::gui::Gui& gui, std::string& name, const char* fieldId, const char* button) {
    std::string text = gui.TextField(fieldId, name, 370, true);
    if (text != name) {
        name = text;
        RunDuplicateCheck(name);
    }
    gui.Space(20);
    if (m_IsConflicting) gui.Label("Name already in use.");
    if (m_IsInvalid) gui.Label("Names cannot hold quotes, backslashes or control characters.");
    if (!gui.Button(button)) return false;
    RunDuplicateCheck(name);
    return !m_IsConflicting && !m_IsInvalid;
}

void CreateSegmentDialog::Open() {
    auto* main = m_MainInstance.Get();
    m_NewSegmentName = "New Segment " + std::to_string(main ? main->m_MasterSegments.size() : 0);
    BaseWindow::Open();
}

bool CreateSegmentDialog::NameInUse(const std::string& name) const {
    auto* main = m_MainInstance.Get();
    if (!main) return false;
    for (auto& s : main->m_MasterSegments)
        if (s->Name() == name) return true;
    return false;
}

void CreateSegmentDialog::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    if (DrawNameAndButton(gui, m_NewSegmentName, "SegmentName", "Create")) {
        if (auto* main = m_MainInstance.Get()) main->CreateNewSegmentInWorkspace(m_NewSegmentName);
        _Close();
    }
}

void CreateTileDialog::Open() {
    auto* main = m_MainInstance.Get();
    m_NewSegmentName = "New Tile " + std::to_string(main ? main->m_MasterTiles.size() : 0);
    BaseWindow::Open();
}

bool CreateTileDialog::NameInUse(const std::string& name) const {
    auto* main = m_MainInstance.Get();
    return main && main->GetTileByName(name) != nullptr;
}

void CreateTileDialog::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    if (DrawNameAndButton(gui, m_NewSegmentName, "TileName", "Create")) {
        if (auto* main = m_MainInstance.Get()) {
            if (auto segment = SegmentToAddTo.lock())
                main->CreateNewTileInSegment(segment, m_NewSegmentName);
            else
                main->CreateNewTileInWorkspace(m_NewSegmentName);
        }
        _Close();
    }
}

void RenameDialog::Open() {
    m_NewName = OriginalName;
    BaseWindow::Open();
}

bool RenameDialog::NameInUse(const std::string& name) const {
    auto* main = m_MainInstance.Get();
    if (!main) return false;
    return IsTile ? main->GetTileByName(name) != nullptr : main->GetSegmentByName(name) != nullptr;
}

void RenameDialog::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    if (DrawNameAndButton(gui, m_NewName, "RenameText", "Rename")) {
        TKDataStore::Instance()->Rename(OriginalName, m_NewName, IsTile);
        _Close();
    }
}
