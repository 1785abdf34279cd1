/*
 * Writes the plain-text and CSV exports. The base exporter walks the rows and calls the row and
 * cell hooks overridden here. Each row starts with StartLine, which writes CR LF before every line
 * but the first and resets the cell flag. Each cell then writes the separator before every cell
 * but the first of its line, and its text follows.
 */
#include "libs/grid/tools/DBGridGxImpExp.h"

std::unique_ptr<TDBGridGxExport> TDBGridGxExportAsText::Create() { return std::make_unique<TDBGridGxExportAsText>(); }

void TDBGridGxExportAsText::ExportStream(TStream& stream, bool all)
{
    // Reset on each run, so that a reused exporter does not open its next export with CR LF.
    m_firstRecord = true;
    TDBGridGxExport::ExportStream(stream, all);
}

void TDBGridGxExportAsText::SeparateRecord()
{
    if (!m_firstRecord)
        Put("\r\n");
    m_firstRecord = false;
}

void TDBGridGxExportAsText::SeparateCell()
{
    if (!m_firstCell) {
        const char separator = CellSeparator();
        Put(std::string_view(&separator, 1));
    }
    m_firstCell = false;
}

void TDBGridGxExportAsText::StartLine()
{
    SeparateRecord();
    m_firstCell = true;
}

void TDBGridGxExportAsText::PutTitleRow(const TColumnsListGx& columns)
{
    StartLine();
    for (TColumnGx* column : columns) {
        SeparateCell();
        PutCellText(column->Title()->Caption());
    }
}

void TDBGridGxExportAsText::PutDataRow(const TColumnsListGx& columns)
{
    StartLine();
    TDBGridGxExport::PutDataRow(columns);
}

void TDBGridGxExportAsText::PutDataCell(TColumnGx&, const TColCellParamsGx& params)
{
    SeparateCell();
    PutCellText(params.Text);
}

void TDBGridGxExportAsText::PutFooterRow(const TColumnsListGx& columns, int footerRow)
{
    StartLine();
    TDBGridGxExport::PutFooterRow(columns, footerRow);
}

void TDBGridGxExportAsText::PutFooterCell(int, int, const std::string& text, TAlignment, TColor, TFont&, TColumnGx&)
{
    SeparateCell();
    PutCellText(text);
}

std::unique_ptr<TDBGridGxExport> TDBGridGxExportAsCSV::Create() { return std::make_unique<TDBGridGxExportAsCSV>(); }

// Every cell is quoted, and each inner quote is doubled: a"b becomes "a""b".
void TDBGridGxExportAsCSV::PutCellText(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    Put(quoted);
}
