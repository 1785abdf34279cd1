/*
 * Implements the special first row of a lookup list and the text format its cells are kept in.
 * Setters store a new value and call Changed, which fires the row's OnChange unless a BeginUpdate
 * is still open. SetCellsText parses the text with SplitCellsText into a string list, which
 * CellText reads by index. JoinCellsText builds text that parses back to the same cells. Colour
 * and font come from the owner until the row is given its own. RegisterColumnSpecialRows hands
 * grid columns a maker that connects each new row's changes to the column's callback.
 */
#include "libs/grid/tools/ListExtraRowGx.h"

#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Controls.h"

#include <algorithm>

namespace {

// Color and Font are stored only when the row owns them, so a row that follows its owner writes
// neither; the Default values name what the other three properties are written against.
void DescribeSpecRow(TClassBuilder& c)
{
    using C = TSpecRowGx;
    c.String("CellsText", &C::CellsText, &C::SetCellsText);
    c.Ordinal("Color", ColorTypeInfo(), &C::Color, &C::SetColor).StoredWhen(&C::OwnColor);
    c.Object("Font", &C::Font, &C::SetFont).StoredWhen(&C::OwnFont);
    c.Integer("ShortCut", &C::ShortCut, &C::SetShortCut).Default(0);
    c.Boolean("ShowIfNotInKeyList", &C::ShowIfNotInKeyList, &C::SetShowIfNotInKeyList).Default(false);
    c.Boolean("Visible", &C::Visible, &C::SetVisible).Default(false);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSpecRowGx, TPersistent, nullptr, DescribeSpecRow)

namespace {

// Every character below the blank counts as a control character, NUL too, so that each pass
// over the text moves on.
[[nodiscard]] bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

// Moves pos past a run of control characters and stops at the end of the text, so pos never passes
// text.size() when it starts within it.
void SkipControls(const std::string& text, std::size_t& pos)
{
    while (pos < text.size() && IsControl(text[pos]))
        ++pos;
}

// Called with pos on the opening quote; returns the unquoted text and leaves pos just past the
// closing quote, or at the end when none comes. Example: for "a""b";c the cell is a"b and pos
// lands on the ';'.
std::string ReadQuotedCell(const std::string& text, std::size_t& pos)
{
    std::string cell;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] != '"') {
            cell += text[pos++];
            continue;
        }
        // The pair is consumed together, so the second quote is not taken for the closing one.
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
            cell += '"';
            pos += 2;
            continue;
        }
        ++pos;
        break;
    }
    return cell;
}

// Font() uses this to copy the owner's font only when some attribute differs, so a read after
// nothing has changed does not reassign.
[[nodiscard]] bool SameFont(const TFont& a, const TFont& b)
{
    return a.Color() == b.Color() && a.Height() == b.Height() && a.Name() == b.Name() && a.Style() == b.Style() &&
           a.Pitch() == b.Pitch() && a.Charset() == b.Charset() && a.Orientation() == b.Orientation();
}

} // namespace

// Each pass skips leading control characters, reads one cell, skips trailing ones and consumes at
// most one ';'. Example: a;;b gives a, an empty cell and b, but a; gives only a, because a
// trailing ';' ends the text before another cell is read. Empty text gives no cells.
void SplitCellsText(TStrings& cells, const std::string& text)
{
    cells.BeginUpdate();
    cells.Clear();
    std::size_t pos = 0;
    for (;;) {
        SkipControls(text, pos);
        if (pos >= text.size())
            break;
        if (text[pos] == '"') {
            cells.Add(ReadQuotedCell(text, pos));
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != ';' && !IsControl(text[pos]))
                ++pos;
            // Stops before ';' or a control character; when it stops at once (two ';' in a row) an
            // empty cell is added.
            cells.Add(text.substr(start, pos - start));
        }
        SkipControls(text, pos);
        if (pos < text.size() && text[pos] == ';')
            ++pos;
    }
    cells.EndUpdate();
}

// A cell goes out bare only when it is non-empty, does not begin with a quote and holds no ';' or
// control character. Otherwise it is quoted with inner quotes doubled: a bare empty last cell
// would be lost, and a bare leading quote would be read as an opening one. Example: a, empty and
// x;y give a;"";"x;y".
std::string JoinCellsText(const std::vector<std::string>& cells)
{
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        if (i > 0)
            text += ';';
        const bool plain = !cell.empty() && cell.front() != '"' &&
                           std::none_of(cell.begin(), cell.end(), [](char c) { return c == ';' || IsControl(c); });
        if (plain) {
            text += cell;
            continue;
        }
        text += '"';
        for (const char c : cell)
            text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

TSpecRowGx::TSpecRowGx(TPersistent* owner)
    : m_owner(owner), m_cells(std::make_unique<TStringList>()), m_font(std::make_unique<TFont>())
{
    // Routes the row's font changes to FontChanged, which decides whether they make the font the
    // row's own.
    m_font->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { FontChanged(); }));
}

TSpecRowGx::~TSpecRowGx() = default;

// Copies another row inside BeginUpdate/EndUpdate, so OnChange fires once at the EndUpdate rather
// than once per setter. Colour and font are copied only when the source owns them, so this row's
// own flags stay as they were otherwise.
void TSpecRowGx::Assign(const TPersistent* source)
{
    const auto* row = dynamic_cast<const TSpecRowGx*>(source);
    if (!row) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    SetCellsText(row->m_cellsText);
    if (row->m_ownColor)
        SetColor(row->m_color);
    if (row->m_ownFont)
        SetFont(row->m_font.get());
    SetShortCut(row->m_shortCut);
    SetShowIfNotInKeyList(row->m_showIfNotInKeyList);
    SetValue(row->m_value);
    SetVisible(row->m_visible);
    EndUpdate();
}

std::string TSpecRowGx::CellText(int index) const
{
    return index >= 0 && index < m_cells->Count() ? m_cells->Strings(index) : std::string();
}

void TSpecRowGx::SetCellsText(const std::string& value)
{
    // Equal text returns early, with no reparse and no change event.
    if (value == m_cellsText)
        return;
    m_cellsText = value;
    SplitCellsText(*m_cells, value);
    Changed();
}

TColor TSpecRowGx::Color() const
{
    // The owner's colour is used only when the owner is a TCustomControl; any other owner gets
    // m_color.
    if (!m_ownColor)
        if (const auto* control = dynamic_cast<const TCustomControl*>(m_owner))
            return control->Color();
    return m_color;
}

void TSpecRowGx::SetColor(TColor value)
{
    // While the row has no colour of its own, even an equal value is taken and Changed is called,
    // because the call also makes the colour the row's own.
    if (m_ownColor && value == m_color)
        return;
    m_color = value;
    m_ownColor = true;
    Changed();
}

// Until the row has a font of its own it shows its owner's, copied again whenever that changed.
TFont* TSpecRowGx::Font() const
{
    const auto* control = dynamic_cast<const TControl*>(m_owner);
    // m_copyingFont is raised around the copy so that a change event from it is not taken in
    // FontChanged as the row setting its own font; the const_cast is needed because the copy
    // happens inside a const getter.
    if (!m_ownFont && control && control->Font() && !SameFont(*control->Font(), *m_font)) {
        auto& self = const_cast<TSpecRowGx&>(*this);
        self.m_copyingFont = true;
        m_font->Assign(control->Font());
        self.m_copyingFont = false;
    }
    return m_font.get();
}

void TSpecRowGx::SetFont(const TFont* value) { m_font->Assign(value); }

// A change that comes while Font() copies the owner's font is ignored; any other change makes the
// font the row's own and calls Changed.
void TSpecRowGx::FontChanged()
{
    if (m_copyingFont)
        return;
    m_ownFont = true;
    Changed();
}

void TSpecRowGx::SetShortCut(TShortCut value)
{
    if (value == m_shortCut)
        return;
    m_shortCut = value;
    Changed();
}

void TSpecRowGx::SetShowIfNotInKeyList(bool value)
{
    if (value == m_showIfNotInKeyList)
        return;
    m_showIfNotInKeyList = value;
    Changed();
}

void TSpecRowGx::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // Value is written only when it is not Null; reading it goes through SetValue, so a loaded
    // value calls Changed like any other.
    filer.DefineProperty(
        "Value", [this](TReader& reader) { SetValue(reader.ReadVariant()); },
        [this](TWriter& writer) { writer.WriteVariant(m_value); }, !VarIsNull(m_value));
}

void TSpecRowGx::SetValue(const Variant& value)
{
    // Returns early only for an equal value of the same type that is not an array; an array is
    // never compared, so setting one always calls Changed.
    if (VarType(value) == VarType(m_value) && !VarIsArray(value) && value == m_value)
        return;
    m_value = value;
    Changed();
}

void TSpecRowGx::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    Changed();
}

void TSpecRowGx::EndUpdate()
{
    // The depth never goes below zero. Changed then fires only at depth zero: after two
    // BeginUpdates, the first EndUpdate fires nothing and the second fires once, even if no
    // property changed.
    if (m_updateDepth > 0)
        --m_updateDepth;
    Changed();
}

void TSpecRowGx::Changed()
{
    if (m_updateDepth == 0)
        m_onChange(this);
}

void RegisterColumnSpecialRows()
{
    // Each row gets the column as its owner. The column's callback is moved into the row's
    // OnChange handler, so every change of the row calls it.
    SetColumnSpecRowMaker([](TColumnGx& column, std::function<void()> changed) -> std::unique_ptr<IColumnSpecRowGx> {
        auto row = std::make_unique<TSpecRowGx>(&column);
        row->SetOnChange(TNotifyEvent::FromFunction([changed = std::move(changed)](TObject*) { changed(); }));
        return row;
    });
}
