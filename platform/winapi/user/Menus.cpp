/*
 * Keeps every menu in one shared map from handle to an owned Menu, with handles taken from a
 * counter that only grows. The item calls resolve their target through LocateItem, which names an
 * item either by position in the given menu or by command id searched through nested submenus. The
 * result is an ItemRef holding the menu that directly contains the item and its index, and the
 * call then reads or rewrites that MenuItem. The older MF_* calls build items with ItemFromFlags,
 * while the MENUITEMINFO calls go through ApplyInfo and FillInfo. Failed look-ups report their
 * cause through SetLastError.
 */
#include "platform/winapi/user/Menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace detail = winapi_user::detail;

// Menus as data: the handle table and the item calls. Showing a menu is MenuWindow.cpp's job.

namespace winapi_user::detail {

namespace {

// The map owns each Menu through a unique_ptr, so a Menu's address stays fixed while other menus
// are added or erased; next is the last handle value given out.
struct MenuTable {
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    ULONG_PTR next = 0x4000;
};

MenuTable& Table()
{
    // Never destroyed: objects freed at program exit (the class library's Application and its
    // forms) still reach it after static destructors have begun.
    static MenuTable& table = *new MenuTable;
    return table;
}

HMENU NewMenu(bool popup)
{
    auto& table = Table();
    // Handles step by 4 from the counter: the first is 0x4004, then 0x4008. A handle freed by
    // DestroyMenu is not given out again unless the counter wraps.
    const auto handle = reinterpret_cast<HMENU>(table.next += 4);
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    table.menus.emplace(handle, std::move(menu));
    return handle;
}

// Searches depth first, so a submenu's items come before the later items of the same menu. An item
// that has a submenu is never matched on its own id. The ref names the menu that directly holds
// the item, which may be a nested submenu rather than hmenu.
std::optional<ItemRef> FindByCommand(HMENU hmenu, UINT id, int depth)
{
    const Menu* menu = FindMenu(hmenu);
    if (!menu || depth > 16) // a menu that contains itself must not hang the search
        return std::nullopt;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.subMenu) {
            if (auto found = FindByCommand(item.subMenu, id, depth + 1))
                return found;
        } else if (item.id == id) {
            return ItemRef{hmenu, i};
        }
    }
    return std::nullopt;
}

// The item that the older calls (AppendMenu, InsertMenu, ModifyMenu) describe with MF_* flags.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrMenu, LPCSTR newItem)
{
    MenuItem item;
    // Only MFT_* bits are kept as type; MF_STRING is zero, so a plain text item ends up with no
    // type bits.
    item.type = flags & (MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR |
                         MFT_RADIOCHECK | MFT_RIGHTJUSTIFY | MFT_RIGHTORDER);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP)
        item.subMenu = reinterpret_cast<HMENU>(idOrMenu);
    else
        item.id = static_cast<UINT>(idOrMenu);
    // For owner-draw the pointer itself is kept as item data and never read as text. For MF_BITMAP
    // the pointer value is taken as the bitmap handle. A separator ignores newItem.
    if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(newItem);
    else if (flags & MF_BITMAP)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    else if (!(flags & MF_SEPARATOR) && newItem)
        item.text = newItem;
    return item;
}

// Only a submenu handle is checked, and it must already be in the table; command ids are accepted
// as given.
bool ValidItemFlags(UINT flags, UINT_PTR idOrMenu)
{
    if ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrMenu)))
        return false;
    return true;
}

// Inserts before the item named by (position, byPosition); a position past the end appends.
BOOL InsertItem(HMENU hmenu, UINT position, bool byPosition, MenuItem item)
{
    // By position, the index is clamped to the end, so with 3 items position 7 inserts at 3. By
    // command, the item goes before the found item, inside whichever submenu holds it.
    Menu* menu = FindMenu(hmenu);
    if (!menu)
        return FALSE;
    if (byPosition) {
        const std::size_t at = std::min<std::size_t>(position, menu->items.size());
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    const auto ref = FindByCommand(hmenu, position, 0);
    if (!ref) {
        // FindByCommand sets no error of its own on a miss, so the not-found error is set here;
        // the handle itself was already found valid above.
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    auto& items = FindMenu(ref->owner)->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(ref->index), std::move(item));
    return TRUE;
}

// MIIM_TYPE replaces the type and content together and runs first. MIIM_FTYPE then changes the
// type but keeps the current MFT_BITMAP bit. MIIM_STRING is skipped when MIIM_TYPE already set the
// text, and a null string clears the text.
void ApplyInfo(MenuItem& item, const MENUITEMINFOA& info)
{
    if (info.fMask & MIIM_TYPE) {
        item.type = info.fType;
        item.text.clear();
        item.bitmap = nullptr;
        if (info.fType & MFT_BITMAP)
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && info.dwTypeData)
            item.text = info.dwTypeData;
    }
    if (info.fMask & MIIM_FTYPE)
        item.type = (item.type & MFT_BITMAP) | (info.fType & ~MFT_BITMAP);
    if ((info.fMask & MIIM_STRING) && !(info.fMask & MIIM_TYPE))
        item.text = info.dwTypeData ? info.dwTypeData : "";
    if (info.fMask & MIIM_BITMAP)
        item.bitmap = info.hbmpItem;
    if (info.fMask & MIIM_STATE)
        item.state = info.fState;
    if (info.fMask & MIIM_ID)
        item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU)
        item.subMenu = info.hSubMenu;
    if (info.fMask & MIIM_DATA)
        item.data = info.dwItemData;
}

// With no buffer or cch 0, only the length is reported, without terminator. Otherwise at most
// cch-1 chars are copied and cch becomes the copied count: "Open" with cch 3 gives "Op" and cch 2.
void CopyText(const std::string& text, MENUITEMINFOA& info)
{
    if (!info.dwTypeData || info.cch == 0) {
        info.cch = static_cast<UINT>(text.size());
        return;
    }
    const std::size_t count = std::min<std::size_t>(text.size(), info.cch - 1);
    std::memcpy(info.dwTypeData, text.data(), count);
    info.dwTypeData[count] = '\0';
    info.cch = static_cast<UINT>(count);
}

// MIIM_TYPE wins over MIIM_STRING. A bitmap item returns its handle in dwTypeData, and separators
// and owner-draw items report cch 0. Check-mark bitmaps are always reported as null because items
// store none.
void FillInfo(const MenuItem& item, MENUITEMINFOA& info)
{
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE))
        info.fType = item.type;
    if (info.fMask & MIIM_TYPE) {
        if (item.type & MFT_BITMAP)
            info.dwTypeData = reinterpret_cast<LPSTR>(item.bitmap);
        else if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW)))
            CopyText(item.text, info);
        else
            info.cch = 0;
    } else if (info.fMask & MIIM_STRING) {
        CopyText(item.text, info);
    }
    if (info.fMask & MIIM_BITMAP)
        info.hbmpItem = item.bitmap;
    if (info.fMask & MIIM_STATE)
        info.fState = item.state;
    if (info.fMask & MIIM_ID)
        info.wID = item.id;
    if (info.fMask & MIIM_SUBMENU)
        info.hSubMenu = item.subMenu;
    if (info.fMask & MIIM_DATA)
        info.dwItemData = item.data;
    if (info.fMask & MIIM_CHECKMARKS) {
        info.hbmpChecked = nullptr;
        info.hbmpUnchecked = nullptr;
    }
}

BOOL TakeOut(HMENU hmenu, UINT position, UINT flags, bool destroySubMenu)
{
    const auto ref = LocateItem(hmenu, position, (flags & MF_BYPOSITION) != 0);
    if (!ref)
        return FALSE;
    auto& items = FindMenu(ref->owner)->items;
    // The submenu handle is read before erase, which invalidates the item reference.
    const HMENU subMenu = items[ref->index].subMenu;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(ref->index));
    // DestroyMenu recurses, so DeleteMenu frees the whole submenu tree while RemoveMenu leaves it
    // alive for the caller.
    if (destroySubMenu && subMenu)
        (void)DestroyMenu(subMenu);
    return TRUE;
}

} // namespace

// A miss sets ERROR_INVALID_MENU_HANDLE. The pointer stays valid until that handle is destroyed.
Menu* FindMenu(HMENU hmenu)
{
    auto& menus = Table().menus;
    const auto it = menus.find(hmenu);
    if (it == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

// Looks the menu up again on each call and dereferences it unchecked. The caller must know the
// owner is still in the table and the index is in range, as holds just after LocateItem.
MenuItem& ItemRef::Item() const { return FindMenu(owner)->items[index]; }

std::optional<ItemRef> LocateItem(HMENU hmenu, UINT item, bool byPosition)
{
    const Menu* menu = FindMenu(hmenu);
    if (!menu)
        return std::nullopt;
    if (!byPosition)
        return FindByCommand(hmenu, item, 0);
    // Positions are checked here; a command look-up reports its own miss.
    if (item >= menu->items.size()) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return std::nullopt;
    }
    return ItemRef{hmenu, item};
}

} // namespace winapi_user::detail

using detail::FindMenu;
using detail::LocateItem;

HMENU CreateMenu() { return detail::NewMenu(false); }

HMENU CreatePopupMenu() { return detail::NewMenu(true); }

BOOL DestroyMenu(HMENU hMenu)
{
    auto& menus = detail::Table().menus;
    const auto it = menus.find(hMenu);
    if (it == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The entry is erased before the submenus are destroyed. A menu that lists itself therefore
    // finds its handle already gone on the recursive call, which fails and stops.
    const std::unique_ptr<detail::Menu> menu = std::move(it->second);
    menus.erase(it);
    for (const auto& item : menu->items)
        if (item.subMenu)
            (void)DestroyMenu(item.subMenu);
    return TRUE;
}

// Uses count directly, so unlike FindMenu a miss leaves the last error untouched.
BOOL IsMenu(HMENU hMenu) { return detail::Table().menus.count(hMenu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    if (!detail::ValidItemFlags(uFlags, uIDNewItem))
        return FALSE;
    // 0xFFFFFFFF by position is clamped to the item count, so the item is appended.
    return detail::InsertItem(hMenu, 0xFFFFFFFF, true, detail::ItemFromFlags(uFlags, uIDNewItem, lpNewItem));
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    if (!detail::ValidItemFlags(uFlags, uIDNewItem))
        return FALSE;
    return detail::InsertItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0,
                              detail::ItemFromFlags(uFlags, uIDNewItem, lpNewItem));
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    if (!detail::ValidItemFlags(uFlags, uIDNewItem))
        return FALSE;
    const auto ref = LocateItem(hMnu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!ref)
        return FALSE;
    // The whole item is replaced, so state and data not described by uFlags are reset. A previous
    // submenu is dropped without being destroyed.
    ref->Item() = detail::ItemFromFlags(uFlags, uIDNewItem, lpNewItem);
    return TRUE;
}

BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi)
{
    if (!lpmi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Starts from a default item, so fields absent from fMask keep MenuItem's defaults.
    detail::MenuItem newItem;
    detail::ApplyInfo(newItem, *lpmi);
    return detail::InsertItem(hmenu, item, fByPosition != FALSE, std::move(newItem));
}

// Runs `call` on the item that Set/GetMenuItemInfo name; a missing record fails with
// ERROR_INVALID_PARAMETER, a missing item as the look-up reports it.
namespace {

template <class Info, class Call>
BOOL WithMenuItem(HMENU hmenu, UINT item, BOOL byPosition, Info* info, Call call)
{
    // The record is checked before the look-up, so a null record fails with
    // ERROR_INVALID_PARAMETER even when the item is also missing.
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto ref = LocateItem(hmenu, item, byPosition != FALSE);
    if (!ref)
        return FALSE;
    call(ref->Item(), *info);
    return TRUE;
}

} // namespace

BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii)
{
    return WithMenuItem(hmenu, item, fByPositon, lpmii, detail::ApplyInfo);
}

BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii)
{
    return WithMenuItem(hmenu, item, fByPosition, lpmii, detail::FillInfo);
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return detail::TakeOut(hMenu, uPosition, uFlags, true); }

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return detail::TakeOut(hMenu, uPosition, uFlags, false); }

int GetMenuItemCount(HMENU hMenu)
{
    const detail::Menu* menu = FindMenu(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    // Returns 0xFFFFFFFF for a negative position, a missing item, or an item that opens a submenu.
    if (nPos < 0)
        return 0xFFFFFFFF;
    const auto ref = LocateItem(hMenu, static_cast<UINT>(nPos), true);
    if (!ref || ref->Item().subMenu)
        return 0xFFFFFFFF;
    return ref->Item().id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    if (nPos < 0)
        return nullptr;
    const auto ref = LocateItem(hMenu, static_cast<UINT>(nPos), true);
    return ref ? ref->Item().subMenu : nullptr;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    const auto ref = LocateItem(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
    if (!ref)
        return 0xFFFFFFFF;
    const detail::MenuItem& item = ref->Item();
    UINT state = item.type | item.state;
    // For a submenu, bits 8-15 hold its item count capped at 255, with only the low byte of the
    // item's own flags kept. A 300-item submenu gives 0xFF00 | low flags | MF_POPUP, and an
    // invalid submenu handle counts as 0.
    if (item.subMenu) {
        const int count = std::max(GetMenuItemCount(item.subMenu), 0);
        state = (static_cast<UINT>(std::min(count, 0xFF)) << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    const auto ref = LocateItem(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0);
    if (!ref)
        return 0;
    const std::string& text = ref->Item().text;
    // Without a buffer, the text length alone is returned.
    if (!lpString || cchMax <= 0)
        return static_cast<int>(text.size());
    const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1));
    std::memcpy(lpString, text.data(), count);
    lpString[count] = '\0';
    return static_cast<int>(count);
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    const auto ref = LocateItem(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0);
    if (!ref)
        return 0xFFFFFFFF;
    UINT& state = ref->Item().state;
    // Returns the old check bit, 0 or MF_CHECKED. From uCheck only MF_CHECKED and MF_BYPOSITION
    // have any effect.
    const DWORD previous = state & MF_CHECKED;
    state = (state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    const auto ref = LocateItem(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
    if (!ref)
        return -1;
    UINT& state = ref->Item().state;
    // Returns -1 on a miss, else the old MF_GRAYED|MF_DISABLED bits. The new bits come from
    // uEnable the same way.
    const BOOL previous = static_cast<BOOL>(state & (MF_GRAYED | MF_DISABLED));
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    const auto checked = LocateItem(hmenu, check, byPosition);
    if (!checked)
        return FALSE;
    // Positions (or the commands between first and last) of the group, all in the checked
    // item's menu.
    auto& items = FindMenu(checked->owner)->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        detail::MenuItem& item = items[i];
        // The group is read from the checked item's own menu, by index or by id. With first=1,
        // last=3, check=2 by position, items 1 and 3 are unchecked and item 2 is checked with the
        // radio mark. Submenu items are skipped, and unchecked items keep MFT_RADIOCHECK if they
        // had it.
        const UINT key = byPosition ? static_cast<UINT>(i) : item.id;
        if (key < first || key > last || item.subMenu)
            continue;
        if (i == checked->index) {
            item.state |= MFS_CHECKED;
            item.type |= MFT_RADIOCHECK;
        } else {
            item.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}
