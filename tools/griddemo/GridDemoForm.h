#pragma once

#include "platform/classlib/forms/Forms.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TADOQuery;
class TDataSource;
class TDBGridGx;

// A data grid over a sample call list in an SQLite file: titles that sort when clicked and size
// when their edges are dragged, a filter row, record marks, alternate row colours, a tick column,
// footers with a count and sums, and the find dialog on Ctrl+F. The grid follows the window's size.
// The calls come through a cursor that does not number its records: the grid's sum list numbers
// them for the row colours and the scroll bar. Marked calls dragged by their indicator take
// another place in the list while it is not sorted, and stay marked.
class TGridDemoForm : public TForm {
    CLASSLIB_DECLARE_CLASS;

    explicit TGridDemoForm(TComponent* owner);
    ~TGridDemoForm() override;

    // The database the form shows; made (and filled) on first use.
    static void SetDatabase(std::string path) { s_database = std::move(path); }

private:
    void FillDatabase();
    void AddColumns();
    // The grid marks the sort order on its titles; the query puts the calls in that order.
    void SortMarkingChanged(TObject* sender);
    [[nodiscard]] std::string OrderBy() const;
    void Reopen();
    void ApplyFilter(TObject* sender);
    // The call `id` becomes the current one; the first call when it is not shown.
    void GoToCall(std::int64_t id);
    // The calls given by their bookmarks go to the place of call number `toRecNo`.
    void MoveRecords(TObject* sender, const std::vector<std::string>& bookmarks, int toRecNo, int treeLevel,
                     bool checkOnly, bool& result);
    [[nodiscard]] std::vector<std::int64_t> OrderWith(const std::vector<std::int64_t>& moved, std::int64_t target);
    void Renumber(const std::vector<std::int64_t>& order) const;
    void ShowMovedCalls(const std::vector<std::int64_t>& ids, std::int64_t current, std::int64_t top);
    // Marks the calls `ids`; the cursor ends after the last call.
    void MarkCalls(const std::vector<std::int64_t>& ids);
    // The marked calls; the cursor ends on the last of them.
    [[nodiscard]] std::vector<std::int64_t> MarkedCalls();
    [[nodiscard]] std::int64_t CurrentId() const;

    static inline std::string s_database;
    TADOQuery* m_query = nullptr;
    TDataSource* m_source = nullptr;
    TDBGridGx* m_grid = nullptr;
};
