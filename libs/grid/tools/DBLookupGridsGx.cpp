/*
 * Implements a data-aware lookup grid and its drop-down form. The grid holds two links: the value
 * link to the data set whose fields receive the chosen key, and the grid's own data link to the
 * list it shows. DataFieldsChanged resolves the written fields and, when the single data field is
 * a lookup field, enters lookup mode, where that field supplies the list data set, key and result
 * fields; ListFieldsChanged then resolves key, list and display fields. The key value drives the
 * selection: KeyValueChanged locates the record holding it, while keyboard, mouse, wheel and
 * incremental search pick a record and write its key through SelectKeyValue. TPopupDataGridGx adds
 * a non-activating pop-up window with a size grip and close-up and user-change events.
 */
#include "libs/grid/tools/DBLookupGridsGx.h"

#include "libs/grid/tools/DBLookupGridColumnGx.h"

#include "libs/grid/tools/toolctrls/ToolCtrlsGx.h"
#include "libs/grid/tools/toolctrls/ToolCtrlsGxDropDowns.h"
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/kernel/Clock.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TLookupGridDataLinkGx, TDataLink, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBLookupGridGx, TCustomDBGridGx, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TPopupDataGridGx, TDBLookupGridGx, nullptr, nullptr)

namespace {

// Runs an action when the scope ends, also by an exception.
template <typename Action>
class TFinally {
public:
    explicit TFinally(Action action) : m_action(std::move(action)) {}
    ~TFinally() { m_action(); }
    TFinally(const TFinally&) = delete;
    // Not copyable, so the action runs exactly once.
    TFinally& operator=(const TFinally&) = delete;

private:
    Action m_action;
};

} // namespace

// ---- TLookupGridDataLinkGx

void TLookupGridDataLinkGx::ActiveChanged() { m_grid.DataFieldsChanged(); }

void TLookupGridDataLinkGx::LayoutChanged() { m_grid.DataFieldsChanged(); }

// A null field means the whole record changed; otherwise only a change to a field the grid writes
// reloads the key value.
void TLookupGridDataLinkGx::RecordChanged(TField* field)
{
    if (field == nullptr || m_grid.WritesField(field))
        m_grid.ReloadKeyValue();
}

void TLookupGridDataLinkGx::FocusControl(TField** field)
{
    // Only a focus request for the first written field moves focus to the grid; the field pointer
    // is cleared once the grid can take focus.
    if (*field == nullptr || m_grid.WrittenFields().empty() || *field != m_grid.WrittenFields().front())
        return;
    if (m_grid.CanFocus()) {
        *field = nullptr;
        m_grid.SetFocus();
    }
}

// ---- TDBLookupGridGx

TDBLookupGridGx::TDBLookupGridGx(TComponent* owner)
    : TCustomDBGridGx(owner, TDBLookupGridColumnGx::StaticClass()),
      m_valueLink(std::make_unique<TLookupGridDataLinkGx>(*this)), m_specRow(std::make_unique<TSpecRowGx>(this))
{
    SetParentColor(false);
    SetOptions({dgColLines, dgRowSelect});
    SetOptionsGx(OptionsGx().Include(dghTraceColSizing));
    SetTabStop(false);
    // Any change to the special row goes through SpecRowChanged.
    m_specRow->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { SpecRowChanged(); }));
}

TDBLookupGridGx::~TDBLookupGridGx()
{
    m_valueLink->SetDataSource(nullptr);
    SetDataSource(nullptr);
}

void TDBLookupGridGx::SetValueSource(TDataSource* source)
{
    m_valueLink->SetDataSource(source);
    // No equality check: setting the same source still re-resolves the data fields.
    DataFieldsChanged();
}

void TDBLookupGridGx::SetDataFieldNames(const std::string& names)
{
    if (names == m_dataFieldNames)
        return;
    m_dataFieldNames = names;
    DataFieldsChanged();
}

void TDBLookupGridGx::CheckNotLookupMode() const
{
    // In lookup mode the list source, key and list field names come from the lookup field, so
    // setting them here raises.
    if (m_lookupMode)
        DatabaseError("Property already defined by lookup field", this);
}

void TDBLookupGridGx::CheckNotCircular() const
{
    TDataSet* list = ListSource() ? ListSource()->DataSet() : nullptr;
    // Raises when the list data set reports itself linked to the value source.
    if (list && ValueSource() && list->IsLinkedTo(ValueSource()))
        DatabaseError("Circular datalinks are not allowed", this);
}

void TDBLookupGridGx::SetListSource(TDataSource* source)
{
    CheckNotLookupMode();
    SetDataSource(source);
    ListFieldsChanged();
}

void TDBLookupGridGx::SetKeyFieldNames(const std::string& names)
{
    CheckNotLookupMode();
    if (names == m_keyFieldNames)
        return;
    m_keyFieldNames = names;
    ListFieldsChanged();
}

void TDBLookupGridGx::SetListFieldNames(const std::string& names)
{
    CheckNotLookupMode();
    if (names == m_listFieldNames)
        return;
    m_listFieldNames = names;
    ListFieldsChanged();
}

void TDBLookupGridGx::SetListFieldIndex(int index)
{
    if (index == m_listFieldIndex)
        return;
    m_listFieldIndex = index;
    ListFieldsChanged();
}

bool TDBLookupGridGx::WritesField(const TField* field) const
{
    return std::find(m_writtenFields.begin(), m_writtenFields.end(), field) != m_writtenFields.end();
}

void TDBLookupGridGx::DataFieldsChanged()
{
    // Remembered so that leaving lookup mode can unhook the internal lookup source below.
    const bool wasLookupMode = m_lookupMode;
    m_dataFields.clear();
    m_writtenFields.clear();
    m_writtenFieldNames.clear();
    m_lookupMode = false;
    m_lookupField = nullptr;
    if (m_valueLink->Active() && !m_dataFieldNames.empty()) {
        CheckNotCircular();
        TDataSet* dataSet = m_valueLink->DataSet();
        dataSet->GetFieldList(m_dataFields, m_dataFieldNames);
        // Lookup mode: the grid writes the lookup field's key fields, for example KeyFields CustId
        // for a lookup field Customer, and lists its LookupDataSet through an internal data source
        // made once and then reused.
        if (m_dataFields.size() == 1 && m_dataFields.front()->FieldKind() == fkLookup) {
            m_lookupField = m_dataFields.front();
            m_writtenFieldNames = m_lookupField->KeyFields();
            dataSet->GetFieldList(m_writtenFields, m_writtenFieldNames);
            m_lookupMode = true;
            if (!m_lookupSource)
                m_lookupSource = std::make_unique<TDataSource>(nullptr);
            m_lookupSource->SetDataSet(m_lookupField->LookupDataSet());
            // Stored directly, since SetKeyFieldNames raises in lookup mode.
            m_keyFieldNames = m_lookupField->LookupKeyFields();
            SetDataSource(m_lookupSource.get());
            ListFieldsChanged();
        } else {
            // Otherwise the data fields themselves receive the key.
            m_writtenFields = m_dataFields;
            m_writtenFieldNames = m_dataFieldNames;
        }
    }
    // Leaving lookup mode detaches the internal source, so the list no longer shows the lookup
    // data set.
    if (wasLookupMode && !m_lookupMode) {
        SetDataSource(nullptr);
        m_lookupSource->SetDataSet(nullptr);
        ListFieldsChanged();
    }
    ReloadKeyValue();
}

// With written fields and an active value link the key is read from the value data set; data field
// names that resolved to nothing give a Null key.
void TDBLookupGridGx::ReloadKeyValue()
{
    // A grid bound to no field keeps the key value it was given.
    if (!m_writtenFields.empty() && m_valueLink->Active())
        SetKeyValue(m_valueLink->DataSet()->FieldValues(m_writtenFieldNames));
    else if (!m_dataFieldNames.empty())
        SetKeyValue(Null());
}

void TDBLookupGridGx::ListFieldsChanged()
{
    // Cleared first so a resolve that raises leaves the list inactive.
    m_listActive = false;
    m_displayField = nullptr;
    m_listFields.clear();
    m_keyFields.clear();
    // Runs on every exit, the early return and a raised field error included: lookup mode restores
    // its key names, the layout is rebuilt, and the key is relocated or the grid just repaints.
    const TFinally refresh([this] {
        if (m_lookupMode)
            m_keyFieldNames = m_lookupField->LookupKeyFields();
        LayoutChanged();
        if (m_listActive)
            KeyValueChanged();
        else
            Invalidate();
    });
    // No active list link or no key field names leave the list inactive.
    if (!DataLink().Active() || m_keyFieldNames.empty())
        return;
    CheckNotCircular();
    DataLink().DataSet()->GetFieldList(m_keyFields, m_keyFieldNames);
    ResolveListFields();
    m_listActive = true;
}

void TDBLookupGridGx::ResolveListFields()
{
    TDataSet* list = DataLink().DataSet();
    try {
        // The partial list is dropped and the error raised again with the list field names in its
        // text.
        list->GetFieldList(m_listFields, m_listFieldNames);
    } catch (const EDatabaseError&) {
        m_listFields.clear();
        DatabaseErrorFmt("Field '%s' not found", m_listFieldNames, this);
    }
    if (m_lookupMode) {
        // The lookup's result field becomes the display field and is put first unless already
        // listed: list Code;Name with result Title gives Title;Code;Name.
        m_displayField = list->FieldByName(m_lookupField->LookupResultField());
        if (std::find(m_listFields.begin(), m_listFields.end(), m_displayField) == m_listFields.end())
            m_listFields.insert(m_listFields.begin(), m_displayField);
        return;
    }
    // Without list field names the key fields are shown.
    if (m_listFields.empty())
        m_listFields = m_keyFields;
    // An index outside the list fields leaves no display field, so the shown text stays empty and
    // typing does not search.
    if (m_listFieldIndex >= 0 && m_listFieldIndex < static_cast<int>(m_listFields.size()))
        m_displayField = m_listFields[static_cast<std::size_t>(m_listFieldIndex)];
}

std::vector<std::string> TDBLookupGridGx::DefaultColumnFields() const
{
    // With an active list the default columns follow the list fields.
    if (!m_listActive || m_listFields.empty())
        return TCustomDBGridGx::DefaultColumnFields();
    std::vector<std::string> names;
    for (const TField* field : m_listFields)
        names.push_back(field->FieldName());
    return names;
}

void TDBLookupGridGx::SetKeyValue(const Variant& value)
{
    // An equal key changes nothing, so the list is not relocated.
    if (VariantsEqual(value, m_keyValue))
        return;
    m_keyValue = value;
    KeyValueChanged();
}

bool TDBLookupGridGx::LocateKey()
{
    // A Null key or inactive list locates nothing; a Locate that raises counts as not found.
    if (VarIsNull(m_keyValue) || !m_listActive)
        return false;
    try {
        return DataLink().DataSet()->Locate(m_keyFieldNames, m_keyValue, 0);
    } catch (const Exception&) {
        return false;
    }
}

bool TDBLookupGridGx::CurrentRecordHoldsKey()
{
    TDataSet* list = DataLink().DataSet();
    // An empty list never holds the key.
    return !list->IsEmpty() && VariantsEqual(list->FieldValues(m_keyFieldNames), m_keyValue);
}

// The record holding the key value becomes the list's current one; a key value outside the list
// shows nothing (or the special row, when it stands for such values).
void TDBLookupGridGx::KeyValueChanged()
{
    // The special row counts as selected when it is visible and its value equals the key.
    m_specRowSelected = m_specRow->Visible() && VariantsEqual(m_specRow->Value(), m_keyValue);
    bool found = false;
    // While selecting, the list already stands on the chosen record and is not moved; found is
    // checked against that record below instead.
    if (m_listActive && !m_selecting && !m_specRowSelected) {
        found = LocateKey();
        // A key outside the list selects the special row if it is set to stand for such values,
        // else the list returns to its first record and shows no text.
        if (!found && m_specRow->Visible() && m_specRow->ShowIfNotInKeyList())
            m_specRowSelected = true;
        else if (!found)
            DataLink().DataSet()->First();
    }
    if (m_selecting)
        found = m_listActive && CurrentRecordHoldsKey();
    // The special row shows its cell at the list field index; a found record shows the display
    // field's text.
    if (m_specRowSelected)
        m_text = m_specRow->CellText(m_listFieldIndex);
    else if (found && m_displayField)
        m_text = m_displayField->DisplayText();
    else
        m_text.clear();
    Invalidate();
}

// Needs an active list, a writable value link and every written field modifiable; with no written
// fields all_of gives true.
bool TDBLookupGridGx::CanModify() const
{
    if (!m_listActive || m_valueLink->ReadOnly())
        return false;
    return std::all_of(m_writtenFields.begin(), m_writtenFields.end(),
                       [](const TField* field) { return field->CanModify(); });
}

void TDBLookupGridGx::SelectKeyValue(const Variant& value)
{
    // An unbound grid takes the key at once; a bound one writes it into the value data set in edit
    // mode, and the key returns through the value link's RecordChanged.
    if (m_writtenFields.empty())
        SetKeyValue(value);
    else if (m_valueLink->Edit())
        m_valueLink->DataSet()->SetFieldValues(m_writtenFieldNames, value);
    Invalidate();
    Click();
}

void TDBLookupGridGx::SelectCurrent()
{
    // The m_selecting guard stops re-entry while a selection is being written.
    if (!m_listActive || m_selecting || DataLink().DataSet()->IsEmpty())
        return;
    const Variant key = DataLink().DataSet()->FieldValues(m_keyFieldNames);
    // The same key is selected again only when leaving the special row.
    if (!m_specRowSelected && VariantsEqual(key, m_keyValue))
        return;
    m_selecting = true;
    // Reset even if writing raises; while set, KeyValueChanged leaves the list where it is.
    const TFinally done([this] { m_selecting = false; });
    SelectKeyValue(key);
}

void TDBLookupGridGx::SelectSpecRow()
{
    DataLink().DataSet()->First();
    SelectKeyValue(m_specRow->Value());
}

void TDBLookupGridGx::MoveSelection(int distance, bool fromStart)
{
    TDataSet* list = DataLink().DataSet();
    // Home and End: a negative distance goes to the first record, else the last.
    if (fromStart) {
        if (distance < 0)
            list->First();
        else
            list->Last();
        SelectCurrent();
        return;
    }
    // From the special row only downward moves count: Down goes to the first record, using up one
    // step, then MoveBy(0).
    if (m_specRowSelected) {
        if (distance <= 0)
            return;
        list->First();
        distance -= 1;
    } else if (!CurrentRecordHoldsKey() && !LocateKey()) {
        KeyValueChanged();
        return;
    }
    const int moved = list->MoveBy(distance);
    // An upward move that stopped short reached the top, and a visible special row takes the
    // selection: on the second record, PgUp with page 9 gives MoveBy(-9) returning -1, and -1 >
    // -9.
    if (distance < 0 && moved > distance && m_specRow->Visible()) {
        SelectSpecRow();
        return;
    }
    SelectCurrent();
}

void TDBLookupGridGx::KeyDown(WORD& key, TShiftState shift)
{
    if (!CanModify()) {
        TCustomDBGridGx::KeyDown(key, shift);
        return;
    }
    // One less than the shown rows, at least 1: ten rows page by 9.
    const int page = std::max(1, m_rowCount - 1);
    switch (key) {
    case VK_UP:
        MoveSelection(-1, false);
        break;
    case VK_DOWN:
        MoveSelection(1, false);
        break;
    case VK_PRIOR:
        MoveSelection(-page, false);
        break;
    case VK_NEXT:
        MoveSelection(page, false);
        break;
    case VK_HOME:
        MoveSelection(-1, true);
        break;
    case VK_END:
        MoveSelection(1, true);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // With columns to scroll sideways the arrows do that instead.
        if (HorzScrollBarShown()) {
            TCustomDBGridGx::KeyDown(key, shift);
            return;
        }
        MoveSelection(key == VK_LEFT ? -1 : 1, false);
        break;
    default:
        TCustomDBGridGx::KeyDown(key, shift);
        return;
    }
    // A handled key is consumed.
    key = 0;
}

// Characters arrive a byte at a time; a character of several bytes is searched once complete.
void TDBLookupGridGx::KeyPress(char& key)
{
    // Incremental search works only on string data or internal-calc display fields.
    const bool stringList = m_displayField &&
                            (m_displayField->FieldKind() == fkData || m_displayField->FieldKind() == fkInternalCalc) &&
                            (m_displayField->DataType() == ftString || m_displayField->DataType() == ftWideString);
    // Backspace, Escape and other control characters go to the base grid.
    if (!stringList || !CanModify() || key == VK_BACK || key == VK_ESCAPE || static_cast<unsigned char>(key) < 0x20) {
        TCustomDBGridGx::KeyPress(key);
        return;
    }
    // A lead byte starts a new character; continuation bytes are appended.
    if (!IsUtf8Continuation(key))
        m_pendingCharacter.clear();
    m_pendingCharacter += key;
    key = 0;
    // A character is searched once it has as many bytes as its lead byte announces, for example
    // two for a two-byte lead.
    if (m_pendingCharacter.size() >= Utf8SequenceLength(static_cast<unsigned char>(m_pendingCharacter.front()))) {
        Search(m_pendingCharacter);
        m_pendingCharacter.clear();
    }
}

void TDBLookupGridGx::Search(const std::string& character)
{
    const DWORD now = GetTickCount();
    // A pause longer than SearchPauseMs starts a new search; unsigned subtraction stays right
    // across tick wrap-around.
    if (now - m_lastSearchTick > SearchPauseMs)
        m_searchText.clear();
    m_lastSearchTick = now;
    // The search text stops growing at MaxSearchCharacters characters.
    if (Utf8CharacterCount(m_searchText) >= MaxSearchCharacters)
        return;
    const std::string candidate = m_searchText + character;
    try {
        // Case-insensitive prefix locate on the display field; a miss keeps the old text, so after
        // "ab" a typed x with no "abx" leaves "ab".
        if (!DataLink().DataSet()->Locate(m_displayField->FieldName(), Variant(candidate),
                                          LocateOptions({loCaseInsensitive, loPartialKey})))
            return;
        m_searchText = candidate;
        SelectCurrent();
    } catch (const Exception&) {
        // When Locate raises the text still grows.
        m_searchText = candidate;
    }
}

int TDBLookupGridGx::DataRowAt(int x, int y)
{
    if (y < 0 || y >= ClientHeight())
        return -1;
    // Rows are counted from the first data row, and rows past the buffered records are rejected.
    const int row = CellAtPoint(x, y).Y - TitleOffset();
    return row >= 0 && row < DataLink().RecordCount() ? row : -1;
}

void TDBLookupGridGx::SelectDataRow(int dataRow)
{
    (void)DataLink().DataSet()->MoveBy(dataRow - DataLink().ActiveRecord());
    SelectCurrent();
}

void TDBLookupGridGx::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const int row = DataRowAt(x, y);
    const bool onSpecRow = SpecRowAt(x, y);
    // Outside the rows, or in any grid state other than normal, the base grid handles the press.
    if ((row < 0 && !onSpecRow) || GridState() != gsNormalGx) {
        TCustomDBGridGx::MouseDown(button, shift, x, y);
        return;
    }
    // Skips the base grid's own press handling.
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    // When focus is refused the press selects nothing.
    if (m_focusOnClick && !Focused()) {
        SetFocus();
        if (!Focused())
            return;
    }
    if (!CanModify())
        return;
    // A double click on the row already selected raises DblClick instead of selecting again.
    const bool onCurrent = onSpecRow ? m_specRowSelected : !m_specRowSelected && row == DataLink().ActiveRecord();
    if (shift.Contains(ssDouble) && onCurrent) {
        DblClick();
        return;
    }
    m_tracking = true;
    if (onSpecRow)
        SelectSpecRowByUser();
    else
        SelectDataRow(row);
}

void TDBLookupGridGx::MouseMove(TShiftState shift, int x, int y)
{
    if (m_tracking) {
        // x is clamped so dragging sideways out of the grid still picks rows by height.
        const int inside = std::clamp(x, 0, ClientWidth() - 1);
        TrackOutside(y);
        if (SpecRowAt(inside, y))
            SelectSpecRowByUser();
        else if (const int row = DataRowAt(inside, y); row >= 0)
            SelectDataRow(row);
    }
    TCustomDBGridGx::MouseMove(shift, x, y);
}

void TDBLookupGridGx::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!m_tracking) {
        TCustomDBGridGx::MouseUp(button, shift, x, y);
        return;
    }
    m_tracking = false;
    StopAutoScroll();
    // The release selects the row under the pointer.
    if (SpecRowAt(x, y))
        SelectSpecRowByUser();
    else if (const int row = DataRowAt(x, y); row >= 0)
        SelectDataRow(row);
    TCustomControl::MouseUp(button, shift, x, y);
}

// The record holding the key value is drawn selected, wherever the list's cursor is.
bool TDBLookupGridGx::DataCellColors(bool /*selected*/, bool /*currentRow*/, TFont& font, TColor& background)
{
    // Returning false leaves the default colours; otherwise the key record is highlighted wherever
    // the cursor stands.
    if (!m_listActive || m_specRowSelected || !CurrentRecordHoldsKey())
        return false;
    background = clHighlight;
    font.SetColor(clHighlightText);
    return true;
}

// A notch picks the record just below the window (down) or just above it (up).
void TDBLookupGridGx::WheelPage(bool down)
{
    const int current = DataLink().ActiveRecord();
    // Ten buffered records with active row 3: down gives MoveBy(7), up gives MoveBy(-4).
    const int distance = down ? DataLink().RecordCount() - current : -(current + 1);
    // Selects only when the list actually moved.
    if (DataLink().DataSet()->MoveBy(distance) != 0)
        SelectCurrent();
}

void TDBLookupGridGx::LinkActiveChanged(bool active)
{
    TCustomDBGridGx::LinkActiveChanged(active);
    // List fields are re-resolved whenever the list link activates or deactivates.
    ListFieldsChanged();
}

void TDBLookupGridGx::LinkLayoutChanged()
{
    TCustomDBGridGx::LinkLayoutChanged();
    // A layout change re-resolves the list fields only while the list is inactive.
    if (!m_listActive)
        ListFieldsChanged();
}

void TDBLookupGridGx::Dispatch(TMessage& message)
{
    // A modifiable grid pages its selection by the wheel; otherwise the base grid scrolls.
    if (message.Msg == WM_MOUSEWHEEL && CanModify()) {
        WheelPage(GET_WHEEL_DELTA_WPARAM(message.WParam) < 0);
        message.Result = 1;
        return;
    }
    // A zero LParam means the window's own scroll bar sent the message.
    if (message.Msg == WM_VSCROLL && message.LParam == 0) {
        ScrollList(LOWORD(message.WParam), HIWORD(message.WParam));
        message.Result = 0;
        return;
    }
    TCustomDBGridGx::Dispatch(message);
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // The grid keeps arrow keys and characters from the dialog.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Repainted on focus change.
        Invalidate();
        break;
    default:
        break;
    }
}

// Zero before the window exists.
int TDBLookupGridGx::FrameHeight() const { return HandleAllocated() ? Height() - ClientHeight() : 0; }

int TDBLookupGridGx::RowPitch() const
{
    return DataRowHeight() + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
}

int TDBLookupGridGx::TitleHeight() const { return Options().Contains(dgTitles) ? RowHeightAt(0) + GridLineWidth() : 0; }

int TDBLookupGridGx::SpecRowHeight() const { return m_specRow->Visible() ? RowPitch() : 0; }

// Title 20, no special row, row height 18 with line width 1 (pitch 19), five rows and frame 4: 20
// + 95 + 1 + 4 = 120.
int TDBLookupGridGx::HeightForRows(int rows) const
{
    return TitleHeight() + SpecRowHeight() + rows * RowPitch() +
           (Options().Contains(dgRowLines) ? GridLineWidth() : 0) + FrameHeight();
}

void TDBLookupGridGx::SetRowsShown(int rows)
{
    m_rowCount = std::clamp(rows, MinRowCount, MaxRowCount);
    SetHeight(HeightForRows(m_rowCount));
}

void TDBLookupGridGx::SetShowTitles(bool show)
{
    if (show == ShowTitles())
        return;
    SetOptions(show ? Options() + TDBGridOptions{dgTitles} : Options() - TDBGridOptions{dgTitles});
    // Titles change the height, so the row count is applied again.
    SetRowsShown(m_rowCount);
}

namespace {
// LineOptions bit 0 is column resize, bit 1 column lines, bit 2 row lines; 6 means column and row
// lines.
constexpr TDBGridOption LineOptionFlags[] = {dgColumnResize, dgColLines, dgRowLines};
} // namespace

int TDBLookupGridGx::LineOptions() const
{
    int flags = 0;
    for (std::size_t bit = 0; bit < std::size(LineOptionFlags); ++bit)
        if (Options().Contains(LineOptionFlags[bit]))
            flags |= 1 << bit;
    return flags;
}

void TDBLookupGridGx::SetLineOptions(int flags)
{
    TDBGridOptions options = Options();
    for (std::size_t bit = 0; bit < std::size(LineOptionFlags); ++bit)
        options = (flags & (1 << bit)) != 0 ? options + TDBGridOptions{LineOptionFlags[bit]}
                                            : options - TDBGridOptions{LineOptionFlags[bit]};
    SetOptions(options);
    // Row lines change the pitch, so the height is recomputed.
    SetRowsShown(m_rowCount);
}

void TDBLookupGridGx::SetAutoFitColWidths(bool value)
{
    TCustomDBGridGx::SetAutoFitColWidths(value);
    SetRowsShown(m_rowCount);
}

void TDBLookupGridGx::SetBounds(int left, int top, int width, int height)
{
    if (!m_sizing) {
        // The height snaps to whole rows: with the numbers above, 130 gives (130 - 4 - 20) / 19 =
        // 5 rows and back to 120.
        m_rowCount = std::clamp((height - FrameHeight() - TitleHeight() - SpecRowHeight()) / std::max(1, RowPitch()),
                                MinRowCount, MaxRowCount);
        height = HeightForRows(m_rowCount);
    }
    // A re-entrant SetBounds during the base call passes its height through without snapping
    // again.
    m_sizing = true;
    const TFinally done([this] { m_sizing = false; });
    TCustomDBGridGx::SetBounds(left, top, width, height);
}

// ---- TPopupDataGridGx

TPopupDataGridGx::TPopupDataGridGx(TComponent* owner) : TDBLookupGridGx(owner)
{
    // Hidden until dropped down and does not take focus on a click.
    SetFocusOnClick(false);
    SetVisible(false);
    m_grip = new TSizeGripGx(this);
    m_grip->SetParent(this);
}

void TPopupDataGridGx::CreateParams(TCreateParams& params)
{
    TDBLookupGridGx::CreateParams(params);
    // A pop-up tool window that does not activate, so the owner window keeps activation.
    params.Style = (params.Style & ~WS_CHILD) | WS_POPUP | WS_CLIPCHILDREN | WS_BORDER;
    params.ExStyle = (params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    params.WindowClass.style |= CS_SAVEBITS | CS_HREDRAW;
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    // The owner control's window becomes the parent handle.
    params.WndParent = owner ? owner->Handle() : nullptr;
}

void TPopupDataGridGx::CreateWnd()
{
    TDBLookupGridGx::CreateWnd();
    m_grip->PlaceInParent();
}

void TPopupDataGridGx::UserAction(const std::function<void()>& action)
{
    // Nested user actions: only the outermost one clears the flag.
    const bool outer = !m_userAction;
    m_userAction = true;
    const TFinally done([this, outer] {
        if (outer)
            m_userAction = false;
    });
    action();
}

void TPopupDataGridGx::KeyDown(WORD& key, TShiftState shift)
{
    UserAction([&] { TDBLookupGridGx::KeyDown(key, shift); });
}

void TPopupDataGridGx::KeyPress(char& key)
{
    UserAction([&] { TDBLookupGridGx::KeyPress(key); });
}

void TPopupDataGridGx::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    m_pressedInside = true;
    UserAction([&] { TDBLookupGridGx::MouseDown(button, shift, x, y); });
}

// The hovering pointer picks the row under it.
void TPopupDataGridGx::MouseMove(TShiftState shift, int x, int y)
{
    UserAction([&] {
        // Hovering selects only with no button held and no drag tracking.
        const bool buttonHeld = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
        if (!buttonHeld && !Tracking() && CanModify()) {
            if (SpecRowAt(x, y))
                SelectSpecRowByUser();
            else if (const int row = DataRowAt(x, y); row >= 0)
                SelectDataRow(row);
        }
        TDBLookupGridGx::MouseMove(shift, x, y);
    });
}

void TPopupDataGridGx::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // A release is acted on only after a press inside; the flag is reset for the next one.
    const bool pressedInside = std::exchange(m_pressedInside, false);
    const bool normalState = GridState() == gsNormalGx;
    UserAction([&] { TDBLookupGridGx::MouseUp(button, shift, x, y); });
    if (!pressedInside || !normalState || button != mbLeft)
        return;
    const TRect client = ClientRect();
    const bool inClient = x >= client.left && x < client.right && y >= client.top && y < client.bottom;
    // A release on a row closes up accepting; one outside the window closes up cancelling;
    // elsewhere nothing happens.
    if (inClient && (DataRowAt(x, y) >= 0 || SpecRowAt(x, y)))
        m_onCloseUp(this, true);
    else if (x < 0 || y < 0 || x >= Width() || y >= Height())
        m_onCloseUp(this, false);
}

void TPopupDataGridGx::KeyValueChanged()
{
    TDBLookupGridGx::KeyValueChanged();
    // Only key changes made by the user raise the user-change event.
    if (m_userAction)
        m_onUserKeyValueChange(this);
}

void TPopupDataGridGx::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEACTIVATE:
        // Clicking does not activate the pop-up.
        message.Result = MA_NOACTIVATE;
        return;
    case WM_ERASEBKGND:
        // The background is not erased.
        message.Result = 1;
        return;
    case WM_DROPDOWN_GRIPSIDE:
        // WParam names the side the grip moves to.
        m_grip->MoveToSide(static_cast<TDropDownSide>(message.WParam));
        return;
    default:
        break;
    }
    TDBLookupGridGx::Dispatch(message);
    // The grip is placed again after each resize.
    if (message.Msg == WM_SIZE && m_grip->HandleAllocated())
        m_grip->PlaceInParent();
}
