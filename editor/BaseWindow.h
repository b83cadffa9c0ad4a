#pragma once
// The editor's floating windows: one registry for the process, in the order the windows were
// made; each window is made on its first request and reused until DestroyAllWindows. A window
// is dragged by its strip, closed by its "X" (on the next editor step), and kept on screen when
// it opens. Work that changes the editor's lists is queued for the next editor step, so nothing
// a window draws from changes under it.
#include <memory>
#include <string>
#include <vector>

#include "editor/TKGUIWidgets.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng::gui {
class Gui;
}
class TKMain;
class TKSegmentInstance;
class TKTileData;

class BaseWindow : public std::enable_shared_from_this<BaseWindow> {
public:
    BaseWindow();
    virtual ~BaseWindow() = default;

    virtual void _DrawWindow(eng::gui::Gui& gui, int index);
    virtual void Open();
    virtual void OnScreenSizeChanged() {}
    virtual void OnRequiresRefresh() {}

    // Draws the window when open, with the index as its identity; keeps the dragged rectangle.
    void _OnGUI(eng::gui::Gui& gui, int index);
    // Queued: closes on the next editor step.
    void _Close();
    void UpdateCloseButtonRect() { m_CloseButtonRect = {m_WindowRect.width - 25, 5, 20, 20}; }
    bool IsOpen() const { return m_IsOpen; }

    // The registry. Drawing goes by index: a window made while another draws (the log window
    // opened by an error) joins the end and is drawn in the same pass.
    static void DrawAllWindows(eng::gui::Gui& gui);
    static void ReportResolutionChange();
    static void ReportRefreshRequired();
    static void DestroyAllWindows();
    static const std::vector<std::shared_ptr<BaseWindow>>& Windows() { return Registry(); }

    // The first registered window of the class, or a new one.
    template <class T>
    static std::shared_ptr<T> GetWindow() {
        for (auto& w : Registry())
            if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
        auto made = std::make_shared<T>();
        Registry().push_back(made);
        return made;
    }

    // The screen the windows are placed on (the current GUI's, or a portrait phone's).
    static eng::Vector2 Screen();

    eng::Ref<TKMain> m_MainInstance;
    std::string m_WindowName;
    eng::Rect m_WindowRect, m_DragAreaRect, m_CloseButtonRect;
    eng::Vector2 m_CurrentMousePos, m_ScrollVector;
    eng::Rect m_ScrollViewRect;
    bool m_IsOpen = false;

private:
    // Never destroyed: windows left at exit must not unsubscribe from events already gone.
    static std::vector<std::shared_ptr<BaseWindow>>& Registry() {
        static auto* windows = new std::vector<std::shared_ptr<BaseWindow>>();
        return *windows;
    }
};

// "Logs": the captured log lines, oldest first, coloured by kind.
class DebugLogWindow : public BaseWindow {
public:
    DebugLogWindow();
    void _DrawWindow(eng::gui::Gui& gui, int index) override;
};

// The three coin settings every coin run follows. Coins per set is a whole number of at least
// one: a run with no coins, or a negative count, cannot be laid out.
class GlobalCoinSettingsWindow : public BaseWindow {
public:
    GlobalCoinSettingsWindow();
    void _DrawWindow(eng::gui::Gui& gui, int index) override;

    TKGUIFloatWidget m_CoinHeightCurve, m_CoinLength, m_CoinsPerSet;
};

// The editor's master segments: a case-sensitive search, a " Test" toggle per segment, and
// "Add To Workspace" and "Delete" for the selected one. A segment the store deleted stays the
// selection, but the buttons act only on segments still in the master list.
class SegmentExplorerWindow : public BaseWindow {
public:
    SegmentExplorerWindow();
    ~SegmentExplorerWindow() override;
    void Open() override;
    void OnRequiresRefresh() override;
    void _DrawWindow(eng::gui::Gui& gui, int index) override;
    void OnDeleteResponse(const std::string& name, bool isTile);

    std::string m_SearchTerm;
    std::shared_ptr<TKSegmentInstance> m_SelectedSegment;
    std::vector<std::shared_ptr<TKSegmentInstance>> m_SearchList;

private:
    void DrawSegmentExplorerSegmentList(eng::gui::Gui& gui, const std::vector<std::shared_ptr<TKSegmentInstance>>& list);
    int m_DeleteSubscription = 0;
};

// The editor's master tiles, as the segment explorer, with "Add To Segment".
class TileExplorerWindow : public BaseWindow {
public:
    TileExplorerWindow();
    ~TileExplorerWindow() override;
    void Open() override;
    void _DrawWindow(eng::gui::Gui& gui, int index) override;
    void OnDeleteResponse(const std::string& name, bool isTile);

    std::string m_SearchTerm;
    std::shared_ptr<TKTileData> m_SelectedTile;
    std::vector<std::shared_ptr<TKTileData>> m_SearchList;

private:
    void DrawTileExplorerTileList(eng::gui::Gui& gui, const std::vector<std::shared_ptr<TKTileData>>& list);
    int m_DeleteSubscription = 0;
};

// ---- the naming dialogs: one text area, a refusal of names in use (or that would break a
// level file), and one button.
class NamingDialog : public BaseWindow {
public:
    NamingDialog(std::string title);
    // Sets m_IsConflicting for the name against the dialog's list; a name that is not valid
    // conflicts too.
    void RunDuplicateCheck(const std::string& name);
    bool m_IsConflicting = false;
    // Why the name may not be used (empty when it may).
    std::string m_NameRefusal;

protected:
    // Draws the text area, the refusal lines and the button; true when it was pressed with a
    // name that may be used.
    bool DrawNameAndButton(eng::gui::Gui& gui, std::string& name, const char* fieldId, const char* button);
    virtual bool NameInUse(const std::string& name) const = 0;
};

class CreateSegmentDialog : public NamingDialog {
public:
    CreateSegmentDialog() : NamingDialog("Create Segment") {}
    void Open() override;
    void _DrawWindow(eng::gui::Gui& gui, int index) override;
    std::string m_NewSegmentName;

protected:
    bool NameInUse(const std::string& name) const override;
};

class CreateTileDialog : public NamingDialog {
public:
    CreateTileDialog() : NamingDialog("Create Tile") {}
    void Open() override;
    void _DrawWindow(eng::gui::Gui& gui, int index) override;
    // Weak: the segment may leave the editor while the dialog waits.
    std::weak_ptr<TKSegmentInstance> SegmentToAddTo;
    std::string m_NewSegmentName;

protected:
    bool NameInUse(const std::string& name) const override;
};

class RenameDialog : public NamingDialog {
public:
    RenameDialog() : NamingDialog("Rename") {}
    void Open() override;
    void _DrawWindow(eng::gui::Gui& gui, int index) override;
    bool IsTile = false;
    std::string OriginalName;
    std::string m_NewName;

protected:
    bool NameInUse(const std::string& name) const override;
};
