/*
 * Declares the list view types. TListItems owns TListItem objects through unique_ptr in a vector,
 * and each item keeps its owner pointer and finds its row by searching that vector.
 * TCustomListView owns the column collection, the item list and a canvas. The helpers that keep
 * the window in step are private, and TListItem, TListItems and TListColumns reach them through
 * friendship, which is the path item and column edits take to the window. TListView adds only a
 * constructor.
 */
#pragma once

#include "platform/classlib/core/Alignment.h"
#include "platform/classlib/core/Collections.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ImgListReference.h"

#include <memory>
#include <string>
#include <vector>

// The list view over "SysListView32": columns, items with sub-items, selection and custom-drawn
// colours. The items live here; the window shows them and reports the user's changes back.

class TCustomListView;
class TListItems;
struct NMHDR;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// Tells OnChange which part of an item changed; ctState covers selection and focus notices.
enum TItemChange { ctText, ctImage, ctState };
// DrawState sets only cdsSelected and cdsFocused; the other flags are never included by the list
// view.
enum TCustomDrawStateFlag { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot };
using TCustomDrawState = TSet<TCustomDrawStateFlag>;

class TListColumn : public TCollectionItem {
    CLASSLIB_DECLARE_CLASS;

    explicit TListColumn(TCollection* collection) : TCollectionItem(collection) {}
    void Assign(const TPersistent* source) override;

    [[nodiscard]] const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    [[nodiscard]] int Width() const { return m_width; }
    void SetWidth(int width);
    [[nodiscard]] TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

protected:
    // When the caption is empty, the display name falls back to the class name.
    [[nodiscard]] std::string GetDisplayName() const override { return m_caption.empty() ? ClassName() : m_caption; }

private:
    // Lets UpdateColumns and ColumnResized read and write these fields directly.
    friend class TCustomListView;
    std::string m_caption;
    // The default of 50 matches the Width default registered for streaming.
    int m_width = 50;
    TAlignment m_alignment = taLeftJustify;
};

class TListColumns : public TOwnedCollection {
    CLASSLIB_DECLARE_CLASS;

    explicit TListColumns(TCustomListView* listView);
    // The static_cast assumes that every item in the collection is a TListColumn.
    [[nodiscard]] TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* item) override;

private:
    // A back-pointer to the view, not owned; Update forwards every change to its UpdateColumns.
    TCustomListView* m_listView;
};

class TListItem : public TPersistent {
public:
    // Installs the handler that refreshes the window row when the sub-items change.
    explicit TListItem(TListItems* owner);
    ~TListItem() override;

    [[nodiscard]] TListItems* Owner() const { return m_owner; }
    [[nodiscard]] TCustomListView* ListView() const;
    // Gives -1 when the item is not in its owner's vector; the linear search grows with the item
    // count.
    [[nodiscard]] int Index() const;
    void Delete();

    [[nodiscard]] const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    [[nodiscard]] TStrings* SubItems() const { return m_subItems.get(); }
    // subItems is dereferenced, so it must not be null.
    void SetSubItems(TStrings* subItems) { m_subItems->Assign(*subItems); }
    // An untyped pointer that the item only stores and returns; it never reads or frees it.
    [[nodiscard]] void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    [[nodiscard]] int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    // Selected and Focused read the window when there is one; otherwise they read the stored
    // state.
    [[nodiscard]] bool Selected() const;
    void SetSelected(bool selected);
    [[nodiscard]] bool Focused() const;
    void SetFocused(bool focused);

private:
    friend class TCustomListView;
    // Bit-level state with a mask, so TCustomListView can select and focus an item in one call.
    [[nodiscard]] UINT State() const;
    void SetState(UINT state, UINT mask);

    TListItems* m_owner;
    std::string m_caption;
    std::unique_ptr<TStringList> m_subItems;
    void* m_data = nullptr;
    // Sent unchanged as the row's iImage.
    int m_imageIndex = -1;
    // The state while the list has no window.
    UINT m_state = 0;
};

class TListItems : public TPersistent {
public:
    // The view is not owned and must outlive the list.
    explicit TListItems(TCustomListView* owner) : m_owner(owner) {}
    ~TListItems() override;

    [[nodiscard]] TCustomListView* Owner() const { return m_owner; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    // Raises EListError for an index out of range.
    [[nodiscard]] TListItem* Item(int index) const;
    [[nodiscard]] int IndexOf(const TListItem* item) const;
    TListItem* Add();
    // The index is clamped into 0..Count, so any value out of range lands at an end.
    TListItem* Insert(int index);
    // Throws EListError for a bad index, just as Item does.
    void Delete(int index);
    void Clear();
    // Holds back repainting until the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();

private:
    TCustomListView* m_owner;
    // Items are destroyed on Delete and Clear, and any pointer handed out for them is no longer
    // valid after that.
    std::vector<std::unique_ptr<TListItem>> m_items;
    // The nesting depth of BeginUpdate; redraw comes back only when it returns to 0.
    int m_updateCount = 0;
};

using TLVSelectItemEvent = TEvent<TObject*, TListItem*, bool>;
using TLVChangeEvent = TEvent<TObject*, TListItem*, TItemChange>;
using TLVColumnClickEvent = TEvent<TObject*, TListColumn*>;
using TLVCustomDrawItemEvent = TEvent<TCustomListView*, TListItem*, TCustomDrawState, bool&>;
using TLVCustomDrawSubItemEvent = TEvent<TCustomListView*, TListItem*, int, TCustomDrawState, bool&>;

class TCustomListView : public TWinControl {
    CLASSLIB_DECLARE_CLASS;

    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    [[nodiscard]] TListColumns* Columns() const { return m_columns.get(); }
    void SetColumns(TListColumns* columns) { m_columns->Assign(columns); }
    [[nodiscard]] TListItems* Items() const { return m_items.get(); }
    [[nodiscard]] TViewStyle ViewStyle() const { return m_viewStyle; }
    void SetViewStyle(TViewStyle style);
    // The first selected item, or null; setting it selects only that item.
    [[nodiscard]] TListItem* Selected() const;
    void SetSelected(TListItem* item);
    // Gives -1 when no item is selected.
    [[nodiscard]] int ItemIndex() const;
    // An out-of-range index clears the selection.
    void SetItemIndex(int index);
    [[nodiscard]] TListItem* ItemFocused() const;
    [[nodiscard]] int SelCount() const;
    [[nodiscard]] bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);
    [[nodiscard]] bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool rowSelect);
    [[nodiscard]] bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool gridLines);
    [[nodiscard]] bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    [[nodiscard]] bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hideSelection);
    [[nodiscard]] bool ShowColumnHeaders() const { return m_showColumnHeaders; }
    void SetShowColumnHeaders(bool show);
    // The images of the items' ImageIndex in the report and list views; shown as the list changes.
    [[nodiscard]] TCustomImageList* SmallImages() const { return m_smallImages.List(); }
    void SetSmallImages(TCustomImageList* images) { m_smallImages.SetList(images); }
    // The canvas the custom-draw events set colours on.
    [[nodiscard]] TCanvas* Canvas() const { return m_canvas.get(); }

    // Clear, BeginUpdate and EndUpdate forward to the item list.
    void Clear() { m_items->Clear(); }
    void BeginUpdate() { m_items->BeginUpdate(); }
    void EndUpdate() { m_items->EndUpdate(); }

    [[nodiscard]] const TLVSelectItemEvent& OnSelectItem() const { return m_onSelectItem; }
    void SetOnSelectItem(const TLVSelectItemEvent& handler) { m_onSelectItem = handler; }
    [[nodiscard]] const TLVChangeEvent& OnChange() const { return m_onChange; }
    void SetOnChange(const TLVChangeEvent& handler) { m_onChange = handler; }
    [[nodiscard]] const TLVColumnClickEvent& OnColumnClick() const { return m_onColumnClick; }
    void SetOnColumnClick(const TLVColumnClickEvent& handler) { m_onColumnClick = handler; }
    [[nodiscard]] const TLVCustomDrawItemEvent& OnCustomDrawItem() const { return m_onCustomDrawItem; }
    void SetOnCustomDrawItem(const TLVCustomDrawItemEvent& handler) { m_onCustomDrawItem = handler; }
    [[nodiscard]] const TLVCustomDrawSubItemEvent& OnCustomDrawSubItem() const { return m_onCustomDrawSubItem; }
    void SetOnCustomDrawSubItem(const TLVCustomDrawSubItemEvent& handler) { m_onCustomDrawSubItem = handler; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    // Keeping the window in step with the items and columns.
    void UpdateColumns();
    void InsertWindowItem(int index);
    void UpdateWindowItem(int index);
    void DeleteWindowItem(int index);
    void ClearWindowItems();
    void UpdateStyle();
    void UpdateExtendedStyle();
    // Handles reflected notices: item changes, column clicks, clicks and custom draw.
    [[nodiscard]] LRESULT Notify(const NMHDR& header);
    void ItemChanged(const NMHDR& header);
    void ColumnResized(const NMHDR& header);
    [[nodiscard]] LRESULT CustomDraw(NMHDR& header);
    // Gives null instead of throwing for an index from the window.
    [[nodiscard]] TListItem* ItemOf(int index) const;
    [[nodiscard]] DWORD ViewStyleBits() const;
    void SendSmallImages();

    // The view owns its columns, items and canvas.
    std::unique_ptr<TListColumns> m_columns;
    std::unique_ptr<TListItems> m_items;
    std::unique_ptr<TCanvas> m_canvas;
    // The defaults match those registered in DescribeListView.
    TViewStyle m_viewStyle = vsIcon;
    bool m_multiSelect = false;
    bool m_rowSelect = false;
    bool m_gridLines = false;
    bool m_readOnly = false;
    bool m_hideSelection = true;
    bool m_showColumnHeaders = true;
    // Holds the small image list and calls SendSmallImages whenever it changes.
    TImageListReference m_smallImages;
    TLVSelectItemEvent m_onSelectItem;
    TLVChangeEvent m_onChange;
    TLVColumnClickEvent m_onColumnClick;
    TLVCustomDrawItemEvent m_onCustomDrawItem;
    TLVCustomDrawSubItemEvent m_onCustomDrawSubItem;
};

class TListView : public TCustomListView {
    CLASSLIB_DECLARE_CLASS;

    explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};
