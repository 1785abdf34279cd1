#include "libs/grid/tools/DBGridGxFindDlgs.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxFindDialogHook.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/tools/DBCtrlsGxCheckBox.h"
#include "libs/grid/tools/DBCtrlsGxComboBox.h"
#include "libs/grid/tools/DBGridGxLocateText.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TDBGridGxFindDlg, TForm, ComponentCreator<TDBGridGxFindDlg>, nullptr)

namespace {

TDBGridGxFindDlg* TheDialog = nullptr;

constexpr const char* AllColumns = "<All>";
// Lists open long: a grid may have many columns.
constexpr int DropDownRows = 17;
// The client height of the dialog: its rows, without the tree row that only data sets with tree
// data would need (none here has them).
constexpr int ClientWidthPx = 505;
constexpr int ClientHeightPx = 122;
constexpr int LabelLeft = 8;
constexpr int FieldLeft = 88;
constexpr int RowHeight = 28;
constexpr int FirstRowTop = 10;

[[nodiscard]] int RowTop(int row) { return FirstRowTop + row * RowHeight; }

// The column a search starts on: the one the grid's keys act on (on a row-select grid the one
// last clicked), else the current one.
const TColumnGx* StartOfSearch(const TCustomDBGridGx& grid)
{
    const TColumnGx* keyed = grid.KeyedColumn();
    return keyed ? keyed : grid.SelectedColumn();
}

// Whether the column shows its field's text, which a search can match.
bool ShowsText(const TColumnGx& column) { return !column.FieldName().empty() && !column.Checkboxes(); }

template <class Control>
Control* Place(TDBGridGxFindDlg& form, int left, int top, int width, int height)
{
    auto* control = new Control(&form);
    control->SetParent(&form);
    control->SetBounds(left, top, width, height);
    return control;
}

TDBComboBoxGx* PlaceCombo(TDBGridGxFindDlg& form, TLabel*& label, const char* caption, int left, int labelWidth,
                          int row, int width)
{
    label = Place<TLabel>(form, left, RowTop(row) + 4, labelWidth, 16);
    label->SetCaption(caption);
    auto* combo = Place<TDBComboBoxGx>(form, left + labelWidth, RowTop(row), width, 21);
    combo->DropDownBox().Rows = DropDownRows;
    combo->DropDownBox().Sizable = true;
    label->SetFocusControl(combo);
    return combo;
}

} // namespace

TDBGridGxFindDlg::TDBGridGxFindDlg(TComponent* owner) : TForm(owner)
{
    SetCaption("Find text");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    BuildControls();
    SetClientWidth(ClientWidthPx);
    SetClientHeight(ClientHeightPx);
    TheDialog = this;
}

TDBGridGxFindDlg::~TDBGridGxFindDlg()
{
    BindGrid(nullptr);
    if (TheDialog == this)
        TheDialog = nullptr;
}

void TDBGridGxFindDlg::BuildControls()
{
    const int fieldWidth = 310;
    cbText = PlaceCombo(*this, lText, "Fi&nd What:", LabelLeft, FieldLeft - LabelLeft, 0, fieldWidth);
    cbFindIn = PlaceCombo(*this, lFindIn, "Find &in:", LabelLeft, FieldLeft - LabelLeft, 1, fieldWidth);
    cbMatchinType = PlaceCombo(*this, lMatchinType, "Matc&h:", LabelLeft, FieldLeft - LabelLeft, 2, 160);
    cbMatchinType->Items()->SetText("From any part of field\nWhole field\nFrom beging of field");
    cbMatchinType->SetItemIndex(ltmAnyPartGx);
    cbFindDirection = PlaceCombo(*this, lFindDirection, "Sea&rch:", FieldLeft + 170, 56, 2, fieldWidth - 226);
    cbFindDirection->Items()->SetText("Up\nDown\nAll");
    cbFindDirection->SetItemIndex(ltdAllGx);

    cbCharCase = Place<TDBCheckBoxGx>(*this, FieldLeft, RowTop(3) + 2, 140, 17);
    cbCharCase->SetCaption("Match &Case");
    cbUseFormat = Place<TDBCheckBoxGx>(*this, FieldLeft + 170, RowTop(3) + 2, 140, 17);
    cbUseFormat->SetCaption("Match F&ormat");
    cbUseFormat->SetState(cbCheckedGx);

    const int buttonLeft = FieldLeft + fieldWidth + 12;
    bFind = Place<TButton>(*this, buttonLeft, RowTop(0) - 1, ClientWidthPx - buttonLeft - 8, 25);
    bFind->SetCaption("&Find next");
    bFind->SetDefault(true);
    bCancel = Place<TButton>(*this, buttonLeft, RowTop(1), ClientWidthPx - buttonLeft - 8, 25);
    bCancel->SetCaption("Close");
    bCancel->SetCancel(true);
    bCancel->SetModalResult(mrCancel);

    bFind->SetOnClick(TNotifyEvent::FromFunction([this](TObject* sender) { bFindClick(sender); }));
    bCancel->SetOnClick(TNotifyEvent::FromFunction([this](TObject* sender) { bCancelClick(sender); }));
    cbFindIn->SetOnChange(TNotifyEvent::FromFunction([this](TObject* sender) { cbFindInChange(sender); }));
    for (TDBComboBoxGx* combo : {cbText, cbFindDirection})
        combo->SetOnChange(TNotifyEvent::FromFunction([this](TObject* sender) { cbTextChange(sender); }));
}

void TDBGridGxFindDlg::ShowFor(TCustomDBGridGx& grid, const std::string& text, bool modal)
{
    // The opening text is the box's value, not the user's typing: Escape closes at once.
    cbText->SetEditorText(text);
    BindGrid(&grid);
    FillColumns();
    m_firstTry = true;
    if (Visible())
        Close();
    SetActiveControl(cbText);
    // With no column of the grid's current title in the list, the search covers every column.
    if (cbFindIn->ItemIndex() < 0)
        cbFindIn->SetItemIndex(cbFindIn->Items()->Count() - 1);
    if (modal) {
        SetFormStyle(fsNormal);
        (void)ShowModal();
        return;
    }
    SetFormStyle(fsStayOnTop);
    Show();
    SetFocus();
}

void TDBGridGxFindDlg::BindGrid(TCustomDBGridGx* grid)
{
    if (m_grid == grid)
        return;
    if (m_grid)
        m_grid->RemoveFreeNotification(this);
    m_grid = grid;
    if (m_grid)
        m_grid->FreeNotification(this);
}

void TDBGridGxFindDlg::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    if (operation == opRemove && component == m_grid) {
        m_grid = nullptr;
        m_columnFields.clear();
        cbFindIn->Items()->Clear();
        cbFindIn->KeyItems()->Clear();
    }
}

// The grid's visible titled columns by title, then "<All>"; the title of the column the search
// starts on is chosen.
// A current column that shows no text (a record-number column without a field, a check-box
// column) holds nothing to find: the first listed column that shows text is chosen instead.
void TDBGridGxFindDlg::FillColumns()
{
    const TNotifyEvent onChange = cbFindIn->OnChange();
    cbFindIn->SetOnChange({});
    cbFindIn->Items()->Clear();
    cbFindIn->KeyItems()->Clear();
    m_columnFields.clear();
    std::vector<const TColumnGx*> listed;
    for (int i = 0; i < m_grid->Columns().Count(); ++i) {
        const TColumnGx* column = m_grid->Columns().ColumnAt(i);
        if (!column->Visible() || Trim(column->Title()->Caption()).empty())
            continue;
        cbFindIn->Items()->Add(column->Title()->Caption());
        m_columnFields.push_back(column->FieldName());
        listed.push_back(column);
    }
    cbFindIn->Items()->Add(AllColumns);
    // The captions are their own keys: the box shows only them, and typing picks among them.
    cbFindIn->KeyItems()->Assign(cbFindIn->Items());
    m_columnFields.emplace_back();
    cbFindIn->SetItemIndex(StartingColumn(listed, StartOfSearch(*m_grid)));
    cbFindIn->SetOnChange(onChange);
}

int TDBGridGxFindDlg::StartingColumn(const std::vector<const TColumnGx*>& listed, const TColumnGx* current)
{
    const auto isCurrent = std::find(listed.begin(), listed.end(), current);
    if (isCurrent == listed.end())
        return -1;
    const auto chosen = ShowsText(*current) ? isCurrent
                                            : std::find_if(listed.begin(), listed.end(),
                                                           [](const TColumnGx* column) { return ShowsText(*column); });
    return chosen == listed.end() ? -1 : static_cast<int>(chosen - listed.begin());
}

int TDBGridGxFindDlg::SearchOptions() const
{
    int options = 0;
    if (!cbCharCase->Checked())
        options |= lsoCaseInsensitiveGx;
    if (cbUseFormat->Checked())
        options |= lsoDisplayTextGx;
    if (cbFindIn->ItemIndex() == cbFindIn->Items()->Count() - 1)
        options |= lsoAllColumnsGx;
    return options;
}

// Ctrl held at the press turns the search round: "Up" goes down, "Down" and "All" go up.
int TDBGridGxFindDlg::SearchDirection(bool inverted) const
{
    const int item = cbFindDirection->ItemIndex();
    int direction = item == ltdUpGx || item == ltdDownGx ? item : ltdAllGx;
    if (inverted)
        direction = direction == ltdUpGx ? ltdDownGx : ltdUpGx;
    if (direction == ltdAllGx && !m_firstTry)
        direction = ltdDownGx;
    return direction;
}

void TDBGridGxFindDlg::bFindClick(TObject*)
{
    const bool inverted = GetKeyState(VK_CONTROL) < 0;
    const std::string text = cbText->Text();
    if (cbText->Items()->IndexOf(text) < 0)
        cbText->Items()->Add(text);
    // The text searched for is the box's value now: Escape closes instead of undoing the typing.
    cbText->DataLink().CommitPending();
    if (!m_grid || !m_grid->DataSource() || !m_grid->DataSource()->DataSet() ||
        !m_grid->DataSource()->DataSet()->Active())
        return;
    const int match = cbMatchinType->ItemIndex();
    const int column = cbFindIn->ItemIndex();
    const std::string fieldName = column >= 0 && column < static_cast<int>(m_columnFields.size())
                                      ? m_columnFields[static_cast<std::size_t>(column)]
                                      : std::string();
    if (GridLocateText(m_grid, fieldName, text, SearchOptions(),
                       static_cast<TLocateTextDirectionGx>(SearchDirection(inverted)),
                       match >= ltmAnyPartGx && match <= ltmFromBeginningGx ? static_cast<TLocateTextMatchTypeGx>(match)
                                                                            : ltmAnyPartGx)) {
        m_firstTry = false;
        m_grid->PlainMoveMade();
    } else {
        // Nothing found: the bell says so, and the text stays chosen, to be typed over at once.
        (void)MessageBeep(0);
        cbText->SelectAll();
    }
}

void TDBGridGxFindDlg::bCancelClick(TObject*) { Close(); }

void TDBGridGxFindDlg::cbFindInChange(TObject*) { m_firstTry = true; }

void TDBGridGxFindDlg::cbTextChange(TObject*) { m_firstTry = true; }

// Enter is the default button's, "Find next", unless a focused button or control takes it; with
// Ctrl held, which the buttons leave alone, the form finds the other way. Escape is the Close
// button's (a cancel button), which serves modal and non-modal showing alike.
void TDBGridGxFindDlg::KeyDown(WORD& key, TShiftState shift)
{
    TForm::KeyDown(key, shift);
    FormKeyDown(this, key, shift);
}

void TDBGridGxFindDlg::FormKeyDown(TObject*, WORD& key, TShiftState)
{
    if (key != VK_RETURN)
        return;
    if (ActiveControl() && ActiveControl()->Perform(CM_WANTSPECIALKEY, key, 0) != 0)
        return;
    key = 0;
    bFindClick(this);
}

void ShowGridFindDialog(TCustomDBGridGx& grid, const std::string& text, bool modal)
{
    if (!TheDialog)
        (void)new TDBGridGxFindDlg(Application);
    TheDialog->ShowFor(grid, text, modal);
}

TDBGridGxFindDlg* GridFindDialog() { return TheDialog; }

void RegisterGridFindDialog() { SetGridFindDialogHook(&ShowGridFindDialog); }
