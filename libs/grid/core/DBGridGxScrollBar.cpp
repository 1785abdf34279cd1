/*
 * The data grid's scroll bars. Each TDBGridGxScrollBar shows its range either on the grid's own
 * bar or on an external TScrollBar, which it takes over by replacing that bar's window procedure.
 * The vertical kind turns scroll codes into moves of the grid's data set. Taken external bars are
 * held in one static set so no two grids share a bar, and a watcher component drops the link when
 * the bar is destroyed. Changes of mode or external bar go through BarsChanged to the grid's
 * ScrollBarsChanged, which picks the grid's horizontal bar and lays the grid out again.
 */
#include "libs/grid/core/DBGridGxScrollBar.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxRoutines.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <set>

namespace {

// Describes the streamed properties that both bar kinds share, with their defaults.
void DescribeScrollBar(TClassBuilder& c)
{
    using C = TDBGridGxScrollBar;
    c.Object("ExtScrollBar", &C::ExtScrollBar, &C::SetExtScrollBar);
    c.Boolean("Tracking", &C::Tracking, &C::SetTracking).Default(false);
    c.Boolean("Visible", &C::Visible, &C::SetVisible).Default(true);
}

// Only the vertical kind adds VisibleMode, which defaults to sbAutoShowGx.
void DescribeVertScrollBar(TClassBuilder& c)
{
    using C = TVertDBGridGxScrollBar;
    c.Enum("VisibleMode", ScrollBarVisibleModeGxTypeInfo(), &C::VisibleMode, &C::SetVisibleMode).Default(sbAutoShowGx);
}

// The external bars some grid has taken, so that a second grid cannot take one over as well.
std::set<const TScrollBar*>& TakenBars()
{
    // A function-local static, built on first use and shared by every grid in the process.
    static std::set<const TScrollBar*> bars;
    return bars;
}

// The external horizontal bar runs over this range whatever the number of columns.
constexpr int HorzExtRange = 127;

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TDBGridGxScrollBar, TPersistent, nullptr, DescribeScrollBar)
CLASSLIB_IMPLEMENT_CLASS(TVertDBGridGxScrollBar, TDBGridGxScrollBar, nullptr, DescribeVertScrollBar)

const TTypeInfo& ScrollBarVisibleModeGxTypeInfo()
{
    // The names follow the enum's order, so each name matches the enumerator of the same position.
    static const TTypeInfo info =
        EnumerationTypeInfo("TScrollBarVisibleModeGx", {"sbAlwaysShowGx", "sbNeverShowGx", "sbAutoShowGx"});
    return info;
}

// Hears when the external bar is destroyed.
class TDBGridGxScrollBar::TBarWatcher : public TComponent {
public:
    // Made without an owner. It lives in m_watcher and ends with its bar object.
    explicit TBarWatcher(TDBGridGxScrollBar& owner) : TComponent(nullptr), m_owner(owner) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Only the removal of the bar in use matters. Because that bar is being destroyed, its
        // saved window procedure is dropped instead of handed back, and the grid lays itself out
        // without it.
        if (operation == opRemove && component == m_owner.m_extScrollBar) {
            TakenBars().erase(m_owner.m_extScrollBar);
            m_owner.m_extScrollBar = nullptr;
            m_owner.m_barWindowProc = {};
            m_owner.BarsChanged();
        }
    }

private:
    TDBGridGxScrollBar& m_owner;
};

TDBGridGxScrollBar::TDBGridGxScrollBar(TCustomDBGridGx& grid, TScrollBarKind kind)
    : m_grid(grid), m_kind(kind), m_watcher(std::make_unique<TBarWatcher>(*this))
{
}

TDBGridGxScrollBar::~TDBGridGxScrollBar() { Release(); }

void TDBGridGxScrollBar::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TDBGridGxScrollBar*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // SetVisible maps the source's visibility to sbAutoShowGx or sbNeverShowGx, so a source set to
    // sbAlwaysShowGx is copied as sbAutoShowGx. Going through SetVisible also tells the grid.
    SetVisible(other->Visible());
    m_tracking = other->m_tracking;
    SetExtScrollBar(other->m_extScrollBar);
}

void TDBGridGxScrollBar::SetExtScrollBar(TScrollBar* bar)
{
    // Setting the same bar again does nothing. Without this test, the check below would find the
    // bar taken by this very grid and raise.
    if (bar == m_extScrollBar)
        return;
    if (bar && TakenBars().contains(bar))
        throw Exception("Possible " + bar->Name() + " already attached to the other control.");
    // The old bar is released before the new one is hooked, which restores its procedure and
    // removes it from the taken set.
    Release();
    if (bar) {
        m_extScrollBar = bar;
        // The bar's own procedure is kept so that BarMessage can run it first and Release can put
        // it back.
        m_barWindowProc = bar->WindowProc();
        bar->SetWindowProc([this](TMessage& message) { BarMessage(message); });
        // FreeNotification lets the watcher receive opRemove when the bar is destroyed.
        bar->FreeNotification(m_watcher.get());
        TakenBars().insert(bar);
    }
    // This also runs for a null bar, so clearing the external bar lets the grid show its own bar
    // again.
    BarsChanged();
}

// The bar's own procedure comes back, so that it works as an ordinary scroll bar again.
void TDBGridGxScrollBar::Release()
{
    // Exchanging first makes a second Release, such as the destructor's after
    // SetExtScrollBar(nullptr), do nothing.
    TScrollBar* bar = std::exchange(m_extScrollBar, nullptr);
    if (!bar)
        return;
    TakenBars().erase(bar);
    bar->RemoveFreeNotification(m_watcher.get());
    bar->SetWindowProc(std::move(m_barWindowProc));
    m_barWindowProc = {};
}

// The bar moves its own thumb first; the grid then scrolls and sets the thumb where its records
// (or columns) are.
void TDBGridGxScrollBar::BarMessage(TMessage& message)
{
    if (m_barWindowProc)
        m_barWindowProc(message);
    // Reflected CN_ scroll notifications reach the grid as WM_VSCROLL or WM_HSCROLL with the same
    // WParam (code and position) and no bar handle.
    if (message.Msg == CN_VSCROLL || message.Msg == CN_HSCROLL)
        (void)m_grid.Perform(message.Msg == CN_VSCROLL ? WM_VSCROLL : WM_HSCROLL, message.WParam, 0);
}

void TDBGridGxScrollBar::SetVisibleMode(TScrollBarVisibleModeGx value)
{
    if (value == m_visibleMode)
        return;
    m_visibleMode = value;
    BarsChanged();
}

void TDBGridGxScrollBar::BarsChanged()
{
    if (m_extScrollBar)
        m_extScrollBar->SetVisible(Visible());
    m_grid.ScrollBarsChanged();
}

void TDBGridGxScrollBar::Show(int min, int max, int page, int position)
{
    // A max below min is raised to min, giving a range of one position. fits holds when the whole
    // range fits in a page: min 0, max 9 and page 10 gives 10 <= 10.
    max = std::max(min, max);
    const bool fits = max - min + 1 <= page || max == min;
    const int bar = m_kind == sbVertical ? SB_VERT : SB_HORZ;
    if (m_extScrollBar) {
        // An external vertical bar stands in for the grid's own, so the grid's vertical bar is
        // hidden.
        if (m_kind == sbVertical && m_grid.HandleAllocated())
            (void)ShowScrollBar(m_grid.Handle(), bar, FALSE);
        // The page is set to 0 before the range and position, and only then to its value, capped
        // at the range's size: min 0, max 4 and page 10 give page 5.
        m_extScrollBar->SetPageSize(0);
        m_extScrollBar->SetParams(std::clamp(position, min, max), min, max);
        m_extScrollBar->SetPageSize(std::min(page, max - min + 1));
        // When everything fits, the external bar is disabled, not hidden.
        m_extScrollBar->SetEnabled(!fits);
        return;
    }
    if (!m_grid.HandleAllocated())
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    // SIF_DISABLENOSCROLL keeps the bar shown but disabled when the page covers the range. Without
    // it, Windows hides such a bar.
    if (m_visibleMode == sbAlwaysShowGx)
        info.fMask |= SIF_DISABLENOSCROLL;
    // For sbNeverShowGx the info stays zeroed, an empty range, and the bar is then hidden
    // explicitly.
    if (m_visibleMode != sbNeverShowGx) {
        info.nMin = min;
        info.nMax = max;
        info.nPage = static_cast<UINT>(std::max(0, page));
        info.nPos = position;
    }
    (void)SetScrollInfo(m_grid.Handle(), bar, &info, TRUE);
    if (m_visibleMode == sbNeverShowGx)
        (void)ShowScrollBar(m_grid.Handle(), bar, FALSE);
}

SCROLLINFO TDBGridGxScrollBar::Read(UINT mask) const
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    if (m_extScrollBar) {
        // With no handle yet the fields stay zero, so TrackPosition and Position read 0.
        if (m_extScrollBar->HandleAllocated())
            (void)GetScrollInfo(m_extScrollBar->Handle(), SB_CTL, &info);
    } else if (m_grid.HandleAllocated()) {
        (void)GetScrollInfo(m_grid.Handle(), m_kind == sbVertical ? SB_VERT : SB_HORZ, &info);
    }
    return info;
}

void TDBGridGxScrollBar::ShowGridBar()
{
    const bool shown = !m_grid.AutoFitColWidths() && Visible() && !m_extScrollBar;
    m_grid.SetScrollBars(shown ? ssHorizontalGx : ssNoneGx);
}

// Where the left column is between the first scrollable one and the last it can be; 0 when all
// columns fit.
void TDBGridGxScrollBar::FollowLeftCol()
{
    if (!m_extScrollBar || !m_grid.HandleAllocated())
        return;
    TGridDrawInfoGx info;
    m_grid.CalcDrawInfo(info);
    // lastLeft is the left column the grid would have with its last column in view.
    const int lastLeft = m_grid.CalcMaxTopLeft(TGridCoord{m_grid.ColCount() - 1, m_grid.RowCount() - 1}, info).X;
    const int scrollable = lastLeft - m_grid.FixedCols();
    // The position is scaled onto 0..127. With 1 fixed column, lastLeft 11 (scrollable 10) and
    // LeftCol 6: 5 x 127 / 10 = 63.5, which rounds to 64. When scrollable is 0 the range is 0 and
    // MulDivOr gives 0.
    Show(0, scrollable > 0 ? HorzExtRange : 0, m_grid.VisibleColCount(),
         MulDivOr(m_grid.LeftCol() - m_grid.FixedCols(), HorzExtRange, scrollable, 0));
}

// ---- The vertical bar ---------------------------------------------------------------------------------------------------

void TVertDBGridGxScrollBar::Scroll(int code, int position)
{
    TGridDataLinkGx& link = Grid().DataLink();
    TDataSet* dataSet = link.DataSet();
    // A page is the link's record count, at least 1, so page scrolling always moves.
    const int page = std::max(1, link.RecordCount());
    switch (code) {
    case SB_LINEUP:
        (void)link.MoveRecordBy(-1);
        break;
    case SB_LINEDOWN:
        (void)link.MoveRecordBy(1);
        break;
    case SB_PAGEUP:
        (void)link.MoveRecordBy(-page);
        break;
    case SB_PAGEDOWN:
        (void)link.MoveRecordBy(page);
        break;
    case SB_TOP:
        dataSet->First();
        break;
    case SB_BOTTOM:
        dataSet->Last();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ThumbMoved(code, position);
        break;
    default:
        break;
    }
}

// A thumb let go: with record numbers it names the record (the first and the last at the ends);
// without, the five positions of the three-position bar mean first, page up, nothing, page down
// and last. A thumb dragged with Tracking moves as it goes, and its final position is then taken
// as already done. The message carries 16 bits of the position; a longer bar is asked.
void TVertDBGridGxScrollBar::ThumbMoved(int code, int messagePosition)
{
    TCustomDBGridGx& grid = Grid();
    TGridDataLinkGx& link = grid.DataLink();
    TDataSet* dataSet = link.DataSet();
    TDBGridGxSumList& numbers = *grid.SumList();
    // The message position carries 16 bits. With more than 65535 records, the full track position
    // is read from the bar.
    const int position = numbers.RecordCount() > 0xFFFF ? TrackPosition() : messagePosition;
    const int page = std::max(1, grid.VisibleDataRowCount());
    if (code == SB_THUMBTRACK) {
        // Moving by the difference from the current record number follows the thumb.
        // SetThumbTracked marks the move as done, so the release that follows changes nothing.
        if (Tracking() && numbers.IsSequenced()) {
            (void)link.MoveRecordBy(position - numbers.ReadRecNo());
            SetThumbTracked();
        }
        return;
    }
    // TakeThumbTracked also clears the flag, so only the one release after tracking is skipped.
    if (TakeThumbTracked())
        return;
    if (!numbers.IsSequenced()) {
        switch (position) {
        case 0:
            dataSet->First();
            break;
        case 1:
            (void)link.MoveRecordBy(-page);
            break;
        case 3:
            (void)link.MoveRecordBy(page);
            break;
        case 4:
            dataSet->Last();
            break;
        default:
            break;
        }
        return;
    }
    // With 500 records, position 1 or below goes to First, 500 or above goes to Last, and 250 sets
    // record number 250.
    if (position <= 1)
        dataSet->First();
    else if (position >= numbers.RecordCount())
        dataSet->Last();
    else
        numbers.WriteRecNo(position);
}

// ---- The grid's side ----------------------------------------------------------------------------------------------

void TCustomDBGridGx::ScrollBarsChanged()
{
    // Nothing is redone while the grid is being destroyed.
    if (ComponentState().Contains(csDestroying))
        return;
    m_horzScrollBar->ShowGridBar();
    // Layout needs the window. Without a handle, only the choice of horizontal bar is made.
    if (HandleAllocated())
        LayoutChanged();
}
