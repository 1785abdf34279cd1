// The data grid's side of the filter row: applying and clearing the columns' conditions.
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"

void TCustomDBGridGx::ApplyFilter() { m_filterRow->Apply(); }

void TCustomDBGridGx::ClearColumnFilters() { m_filterRow->ClearColumnFilters(); }
