/*
 * Draws the editor's floating windows in immediate mode: DrawAllWindows walks the registry, and an
 * open window passes through _OnGUI to its own _DrawWindow. The overrides call
 * BaseWindow::_DrawWindow first, which sets the drag strip and mouse position and draws the close
 * button. The two explorers share the templates below for searching, listing and picking, and
 * queue their additions and deletions, which look the target up again when they run. The naming
 * dialogs share one text field and button, and act once a fresh check of the name passes.
 */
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

// Compares pointers, not names, so another object with the same name does not count. A null item
// is never in the list, so a true result also means the item can be dereferenced.
template <class T>
bool InList(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return item && std::find(list.begin(), list.end(), item) != list.end();
}

// The two explorers' window: its place at the left of the screen and its title.
void PlaceExplorer(BaseWindow& w, std::string name) {
    w.m_WindowName = std::move(name);
    // The y is measured from the bottom edge: on a 1920 high screen the 400 high window starts at
    // 1520.
    eng::Vector2 s = BaseWindow::Screen();
    // beside the toolbox, whose buttons stay free
    w.m_WindowRect = {TKMain::kToolboxWidth, s.y - 400, 270, 400};
    w.m_DragAreaRect = {0, 0, 245, 28};
    // Needs the window's width, so it follows the rectangle. For 270 the button starts at 270 - 25
    // = 245, just where the drag strip ends.
    w.UpdateCloseButtonRect();
}

// An explorer's search row. A changed term is taken at the end of the frame; one that is not
// empty refills the window's search list with the master entries whose name holds it
// (case-sensitive, in master order).
template <class Window, class Master, class NameOf>
void DrawSearchRow(Window& w, eng::gui::Gui& gui, const char* fieldId, Master master, NameOf nameOf) {
    gui.BeginRow();
    gui.Label("Search:");
    std::string term = gui.TextField(fieldId, w.m_SearchTerm, 200);
    gui.EndRow();
    if (term == w.m_SearchTerm) return;
    // The queued step may run after the window is gone, so it holds the window weakly and does
    // nothing if the lock fails.
    std::weak_ptr<BaseWindow> weak = w.weak_from_this();
    TKMain::Queue([weak, term, master, nameOf] {
        auto self = std::static_pointer_cast<Window>(weak.lock());
        if (!self) return;
        self->m_SearchTerm = term;
        // An empty term leaves the old matches in place. They do not show, because
        // DrawExplorerList turns to the master list when the term is empty.
        if (term.empty()) return;
        self->m_SearchList.clear();
        if (auto* m = self->m_MainInstance.Get())
            for (auto& item : master(*m))
                if (nameOf(*item).find(term) != std::string::npos) self->m_SearchList.push_back(item);
    });
}

// An explorer's scrolled list: the master list while no term is searched, else the search list;
// `drawRows` draws the rows of the one shown.
template <class Window, class Item, class DrawRows>
void DrawExplorerList(Window& w, eng::gui::Gui& gui, const char* scrollId,
                      const std::vector<std::shared_ptr<Item>>* master, DrawRows drawRows) {
    // Static, so that the reference below has a vector to bind to when there is no master list.
    static const std::vector<std::shared_ptr<Item>> none;
    // The choices are all existing vectors, so this binds a reference and copies no list.
    const auto& list = !master ? none : w.m_SearchTerm.empty() ? *master : w.m_SearchList;
    // The 130 leaves room for what is drawn above and below the list: a 400 high explorer gets a
    // 270 high scroll area.
    w.m_ScrollVector = gui.BeginScroll(scrollId, w.m_ScrollVector, Style::Box, w.m_WindowRect.height - 130);
    drawRows(list);
    gui.EndScroll();
    // Read straight after EndScroll, while the scroll area is still the last thing drawn.
    // DrawPickableName's queued step tests the mouse against it.
    w.m_ScrollViewRect = gui.LastRect();
}

// One entry's name in an explorer, bold when it is the window's selection. Pressing it picks it
// at the end of the frame; a row scrolled out of sight cannot be picked.
template <class Window, class Item>
void DrawPickableName(Window& w, eng::gui::Gui& gui, const std::shared_ptr<Item>& item, const std::string& name,
                      std::shared_ptr<Item> Window::*selected) {
    if (item == w.*selected)
        TKUtility::Label(gui, name, Effect::Shadowed, Style::LabelBold);
    else
        TKUtility::Label(gui, name, Effect::Outlined);
    // Asks about the last object drawn, so nothing may be drawn between the label and this test.
    if (!TKUtility::CheckLastGUIObjectMouseDown(gui)) return;
    std::weak_ptr<BaseWindow> weak = w.weak_from_this();
    // The visibility test has to wait: while the rows are being drawn, m_ScrollViewRect still
    // holds the value from an earlier draw, and DrawExplorerList sets it only after the last row.
    TKMain::Queue([weak, item, selected] {
        auto self = std::static_pointer_cast<Window>(weak.lock());
        if (self && self->m_ScrollViewRect.Contains(self->m_CurrentMousePos)) (*self).*selected = item;
    });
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
    // The returned rectangle replaces m_WindowRect after the contents are drawn, so a change
    // _DrawWindow makes to it is lost.
    m_WindowRect = gui.Window(index, m_WindowRect, m_WindowName, [&] { _DrawWindow(gui, index); });
}

void BaseWindow::_DrawWindow(eng::gui::Gui& gui, int) {
    // Worked out again from the current width at each draw, leaving the last 25 units to the close
    // button.
    m_DragAreaRect = {0, 0, m_WindowRect.width - 25, 28};
    m_CurrentMousePos = gui.MousePosition();
    if (gui.ButtonAt(m_CloseButtonRect, "X")) _Close();
    gui.Space(8);
}

// Closing only clears the open flag. The window stays registered with its fields, and GetWindow
// hands the same one out again.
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
    // Sideways, a window partly off the left edge stays where it is: at width 270 an x of -100 is
    // kept, while -300 becomes 0.
    if (r.x < -r.width) r.x = 0;
    // A window with 10 units or less showing at the right is pulled fully in: on a 1080 wide
    // screen, one 400 wide at x 1075 moves to 680.
    if (r.x >= screen.x - 10) r.x = screen.x - r.width;
    // Any negative y is reset, because the drag strip and the close button are at the window's
    // top.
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
    // The size is read again on each turn, so a window registered by one of these calls is told as
    // well.
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->OnScreenSizeChanged();
}

void BaseWindow::ReportRefreshRequired() {
    auto& windows = Registry();
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->OnRequiresRefresh();
}

void BaseWindow::DestroyAllWindows() {
    // The windows are released when this local goes out of scope, by which time the registry is
    // already empty. One that is still held elsewhere, as by DrawAllWindows during its turn, lives
    // until that holder lets go.
    auto gone = std::move(Registry());
    Registry().clear();
}

// ------------------------------------------------------------------ logs

DebugLogWindow::DebugLogWindow() {
    m_WindowName = "Logs";
    eng::Vector2 s = Screen();
    m_WindowRect = {TKMain::kToolboxWidth, s.y - 400, 400, 400};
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
        // Pushed and popped around each line, so one entry's colour does not carry over to the
        // next.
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
    // Half the screen is rounded down to keep whole coordinates: a width of 1081 gives 540 - 100 =
    // 440.
    m_WindowRect = {std::floor(s.x / 2) - 100, std::floor(s.y / 2) - 75, 200, 150};
    m_DragAreaRect = {0, 0, 175, 28};
    UpdateCloseButtonRect();
}

void GlobalCoinSettingsWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    float height = m_CoinHeightCurve.OnDraw(gui);
    // The setting is written and the event sent only when the value differs, so drawing an
    // untouched field notifies nobody. The other two fields follow the same rule.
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
    // The range is tested while the value is still a double, since converting a number too large
    // for an int is undefined. After truncation 0.5 becomes 0 and is refused, 3.9 counts as 3, and
    // 1000.9 passes as 1000.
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
    PlaceExplorer(*this, "Segment Explorer");
    // The handler captures a bare this, so the id is kept for the destructor, which must
    // unsubscribe before the window's memory goes.
    m_DeleteSubscription =
        TKDataStore::OnDeleteResponse.Subscribe([this](const std::string& n, bool isTile) { OnDeleteResponse(n, isTile); });
}

SegmentExplorerWindow::~SegmentExplorerWindow() { TKDataStore::OnDeleteResponse.Unsubscribe(m_DeleteSubscription); }

void SegmentExplorerWindow::Open() {
    // Only the selection is dropped on opening. The search term and its matches stay from the last
    // time.
    m_SelectedSegment = nullptr;
    BaseWindow::Open();
}

void SegmentExplorerWindow::OnRequiresRefresh() { m_SelectedSegment = nullptr; }

void SegmentExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    // One event reports deletions of both segments and tiles, so the flag keeps a deleted tile
    // from being taken for a selected segment of the same name.
    if (isTile || !m_SelectedSegment || m_SelectedSegment->Name() != name) return;
    std::erase(m_SearchList, m_SelectedSegment);
}

void SegmentExplorerWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    TKMain* main = m_MainInstance.Get();
    // The first lambda returns a reference, so the master list is not copied. The second gives the
    // same name that the rows show, so a search matches what the user sees.
    DrawSearchRow(
        *this, gui, "SegmentSearch", [](TKMain& m) -> const auto& { return m.m_MasterSegments; },
        [](const TKSegmentInstance& s) { return s._GetHeirarchyName(); });
    DrawExplorerList(*this, gui, "SegmentScroll", main ? &main->m_MasterSegments : nullptr,
                     [&](const auto& list) { DrawSegmentExplorerSegmentList(gui, list); });

    // a segment the store has deleted is no longer in the master list: nothing acts on it
    auto selected = m_SelectedSegment;
    bool live = main && InList(main->m_MasterSegments, selected);
    // The button call stands before the test of live, because the short circuit would otherwise
    // leave the button undrawn when nothing usable is selected.
    if (gui.Button("Add To Workspace") && live)
        TKMain::Queue([selected] {
            // Checked again when the step runs, since the editor or the segment may have gone
            // between the press and now.
            if (auto* m = TKMain::Instance.Get())
                if (InList(m->m_MasterSegments, selected)) m->AddToWorkspace(selected);
        });
    if (gui.Button("Delete", Style::ButtonRed) && live) {
        // The store deletes by name, so the step carries a copy of the name and does not depend on
        // the segment. The false marks it as a segment; the tile explorer passes true.
        std::string name = selected->Name();
        TKMain::Queue([name] { TKDataStore::Instance()->Delete(name, false); });
    }
}

void SegmentExplorerWindow::DrawSegmentExplorerSegmentList(eng::gui::Gui& gui,
                                                           const std::vector<std::shared_ptr<TKSegmentInstance>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        auto segment = list[i];
        // Every row's toggle has the id "Test", so the row index is pushed to tell them apart.
        gui.PushId(std::to_string(i));
        gui.BeginRow();
        bool test = gui.Toggle("Test", segment->ShouldTest(), " Test");
        if (test != segment->ShouldTest()) segment->SetShouldTest(test);
        DrawPickableName(*this, gui, segment, segment->_GetHeirarchyName(), &SegmentExplorerWindow::m_SelectedSegment);
        gui.EndRow();
        gui.PopId();
    }
}

// ------------------------------------------------------------------ tile explorer

TileExplorerWindow::TileExplorerWindow() {
    PlaceExplorer(*this, "Tile Explorer");
    m_DeleteSubscription =
        TKDataStore::OnDeleteResponse.Subscribe([this](const std::string& n, bool isTile) { OnDeleteResponse(n, isTile); });
}

TileExplorerWindow::~TileExplorerWindow() { TKDataStore::OnDeleteResponse.Unsubscribe(m_DeleteSubscription); }

void TileExplorerWindow::Open() {
    m_SelectedTile = nullptr;
    BaseWindow::Open();
}

void TileExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    // The reverse of the segment explorer's test: here reports about segments are passed over.
    if (!isTile || !m_SelectedTile || m_SelectedTile->Name != name) return;
    std::erase(m_SearchList, m_SelectedTile);
}

void TileExplorerWindow::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    TKMain* main = m_MainInstance.Get();
    DrawSearchRow(
        *this, gui, "TileSearch", [](TKMain& m) -> const auto& { return m.m_MasterTiles; },
        [](const TKTileData& t) -> const std::string& { return t.Name; });
    DrawExplorerList(*this, gui, "TileScroll", main ? &main->m_MasterTiles : nullptr,
                     [&](const auto& list) { DrawTileExplorerTileList(gui, list); });

    auto selected = m_SelectedTile;
    // Taken after the list is drawn and used by the three buttons below. It also guarantees that
    // selected is not null where its name is read.
    bool live = main && InList(main->m_MasterTiles, selected);
    gui.BeginRow();
    if (gui.Button("Add To Workspace") && live)
        TKMain::Queue([selected] {
            if (auto* m = TKMain::Instance.Get())
                if (InList(m->m_MasterTiles, selected)) m->AddToWorkspace(selected);
        });
    // Only the tile is passed on; which segment receives it is left to AddToSegment.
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
        // Names need not differ between rows, so the index serves as the row's identity.
        gui.PushId(std::to_string(i));
        DrawPickableName(*this, gui, tile, tile->Name, &TileExplorerWindow::m_SelectedTile);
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

// The two results are kept apart, so a name can show both messages at once. NameInUse is pure
// virtual here, so this must not be called from the NamingDialog constructor.
void NamingDialog::RunDuplicateCheck(const std::string& name) {
    m_NameRefusal = TKMain::NameRefusal(name);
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
    if (!m_NameRefusal.empty()) gui.Label(m_NameRefusal);
    if (!gui.Button(button)) return false;
    // Checked again on the press, because a suggested name that was never edited has not been
    // checked yet, and the lists may have changed since the last edit.
    RunDuplicateCheck(name);
    return !m_IsConflicting && m_NameRefusal.empty();
}

void CreateSegmentDialog::Open() {
    auto* main = m_MainInstance.Get();
    // The number is the current count, not a free one. With segments 0, 1 and 2 and the first
    // deleted, the count is 2 and "New Segment 2" is suggested although it exists; the check on
    // the press then refuses it.
    m_NewSegmentName = "New Segment " + std::to_string(main ? main->m_MasterSegments.size() : 0);
    BaseWindow::Open();
}

bool CreateSegmentDialog::NameInUse(const std::string& name) const {
    auto* main = m_MainInstance.Get();
    // Without an editor no name conflicts, but _DrawWindow then creates nothing either and just
    // closes.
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
            // The lock fails when no segment was set or when it has since been destroyed, and the
            // tile then goes to the workspace. On success the segment is held for the length of
            // the call.
            if (auto segment = SegmentToAddTo.lock())
                main->CreateNewTileInSegment(segment, m_NewSegmentName);
            else
                main->CreateNewTileInWorkspace(m_NewSegmentName);
        }
        _Close();
    }
}

void RenameDialog::Open() {
    // OriginalName has to be set before Open, which copies it into the field. IsTile must be right
    // by the first check, as it picks the kind of name to compare with.
    m_NewName = OriginalName;
    BaseWindow::Open();
}

bool RenameDialog::NameInUse(const std::string& name) const {
    auto* main = m_MainInstance.Get();
    if (!main) return false;
    // The item being renamed is not left out, so while the lookup still finds it under its old
    // name, an unchanged name counts as in use.
    return IsTile ? main->GetTileByName(name) != nullptr : main->GetSegmentByName(name) != nullptr;
}

void RenameDialog::_DrawWindow(eng::gui::Gui& gui, int index) {
    BaseWindow::_DrawWindow(gui, index);
    if (DrawNameAndButton(gui, m_NewName, "RenameText", "Rename")) {
        // The store finds the item by its old name and kind, so the dialog holds no pointer to it.
        TKDataStore::Instance()->Rename(OriginalName, m_NewName, IsTile);
        _Close();
    }
}
