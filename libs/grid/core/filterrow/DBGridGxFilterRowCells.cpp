// The data grid's side of the filter row: applying and clearing the columns' conditions.
#include "grid/core/DBGridGx.h"
#include "grid/core/DBGridGxFilterRow.h"

void TCustomDBGridGx::ApplyFilter() { m_filterRow->Apply(); }

void TCustomDBGridGx::ClearColumnFilters() { m_filterRow->ClearColumnFilters(); }
