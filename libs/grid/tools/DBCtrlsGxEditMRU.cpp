/*
 * Shows and hides the drop-down list of recent texts under the edit. m_mruList holds the texts and
 * the list's rows, width and open state. OpenMRUList fills the sorted list box m_mruControl, made
 * on first use, with the texts that match the current text and places it. CloseMRUList hides it
 * and writes a chosen text into the field. Keys reach the list through ForwardToMRUList, and
 * typing reaches it through TextEditedByUser.
 */
#include "libs/grid/tools/DBCtrlsGx.h"

#include <algorithm>

// No list box yet means the list has never been opened.
bool TCustomDBEditGx::MRUListOpen() const { return m_mruControl && m_mruList->DroppedDown(); }

// The user's typing opens the list of matching recent texts and an emptied text closes it.
void TCustomDBEditGx::TextEditedByUser()
{
    const std::string text = GetText();
    if (MRUListOpen() && text.empty()) {
        m_mruList->CloseList(false);
        return;
    }
    // The list opens only while the edit is focused and showing, with no other drop-down open and
    // some text to match.
    if (m_mruList->Active() && Showing() && !m_droppedDown && Focused() && !text.empty())
        m_mruList->OpenList();
}

void TCustomDBEditGx::OpenMRUList()
{
    // Taken before anything changes: colour, font, item height, width and grip are reset only on a
    // fresh opening, while a reopening just refits rows and position.
    const bool opening = !MRUListOpen();
    if (!m_mruControl) {
        m_mruControl = new TMRUListboxGx(this);
        m_mruControl->SetSorted(true);
        m_mruControl->SetOnMouseUp(
            TMouseEvent::FromFunction([this](TObject*, TMouseButton button, TShiftState, int x, int y) {
                // A left release inside the box accepts the item under it; a release outside does
                // nothing here.
                if (button == mbLeft && x >= 0 && y >= 0 && x < m_mruControl->Width() && y < m_mruControl->Height())
                    m_mruList->CloseList(true);
            }));
    }
    // When nothing matches, the list closes instead of showing empty.
    if (!m_mruList->CopyMatchingItems(*m_mruControl->Items(), GetText()) || m_mruControl->Count() == 0) {
        m_mruList->CloseList(false);
        return;
    }
    TRect area = TextAreaRect();
    const TPoint topLeft = ClientToScreen(TPoint{area.left, area.top});
    const TPoint bottomRight = ClientToScreen(TPoint{area.right, area.bottom});
    const RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (opening) {
        m_mruControl->SetColor(Color());
        m_mruControl->Font()->Assign(Font());
        m_mruControl->SetItemHeight(TPopupListboxGx::FontLineHeight(*this));
        m_mruControl->SetItemIndex(-1);
        // The saved width if there is one, else the text area's width.
        m_mruControl->SetWidth(m_mruList->Width() > 0 ? m_mruList->Width() : screen.right - screen.left);
        m_mruControl->SetGripResized(false);
    }
    // Rows shown are the match count capped by the saved row count, e.g. 3 matches with 8 rows
    // gives 3.
    m_mruControl->FitRowCount(std::min(m_mruControl->Count(), m_mruList->Rows()));
    const TPoint at = PlaceDropDownRect(screen, *m_mruControl, ddaLeft);
    m_mruControl->SetBounds(at.x, at.y, m_mruControl->Width(), m_mruControl->Height());
    (void)SetWindowPos(m_mruControl->Handle(), HWND_TOPMOST, at.x, at.y, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    m_mruList->SetDroppedDown(true);
}

void TCustomDBEditGx::CloseMRUList(bool accept)
{
    if (!MRUListOpen())
        return;
    (void)ReleaseCapture();
    (void)SetWindowPos(m_mruControl->Handle(), nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    m_mruList->SetDroppedDown(false);
    // A size the user dragged with the grip is kept for the next opening.
    if (m_mruControl->GripResized()) {
        m_mruList->SetRows(m_mruControl->VisibleRows());
        m_mruList->SetWidth(m_mruControl->Width());
    }
    const int selected = m_mruControl->ItemIndex();
    // A text is written only when accepted, with an item selected, the edit not read-only and the
    // link's EditValue succeeding.
    if (!accept || selected < 0 || m_readOnly || !m_link->EditValue())
        return;
    PutText(m_mruControl->Items()->Strings(selected));
    m_link->SetModified();
    if (Focused())
        SelectAll();
}

// While the list is open the keys that move in it go to it; Enter and Esc close it.
bool TCustomDBEditGx::ForwardToMRUList(WORD key, TShiftState shift)
{
    const bool control = shift.Contains(ssCtrl);
    const bool alt = shift.Contains(ssAlt);
    // Enter accepts and Esc cancels; both keys are consumed.
    if (key == VK_RETURN || key == VK_ESCAPE) {
        m_mruList->CloseList(key == VK_RETURN);
        return true;
    }
    // Arrows and page keys move the list unless Alt is held; Home and End move it only with Ctrl.
    const bool moves = ((key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) && !alt) ||
                       ((key == VK_HOME || key == VK_END) && control);
    // Every other key stays with the edit.
    if (!moves)
        return false;
    (void)SendMessageA(m_mruControl->Handle(), WM_KEYDOWN, key, 0);
    return true;
}
