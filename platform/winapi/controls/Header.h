/*
 * Declares what a caller needs to drive the "SysHeader32" column-title control: style bits, HDITEM
 * mask and format flags, HDM_ message numbers counted up from HDM_FIRST, hit-test flags, and HDN_
 * notification codes counted down from HDN_FIRST. The generic names HDM_INSERTITEM, HDM_GETITEM,
 * HDM_SETITEM, HDITEM, NMHEADER and the unsuffixed HDN_ codes all resolve to the ANSI (A) forms. A
 * caller registers the class with RegisterHeaderClass and creates the window. It then sends HDM_
 * messages that carry HDITEM, HDLAYOUT or HDHITTESTINFO pointers, and receives HDN_ notifications
 * whose NMHEADER points at an HDITEMA.
 */
#pragma once

#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/gdi/ImageLists.h"

// "SysHeader32": a row of column titles whose dividers the user drags to size the columns.
// Dragging a divider reports HDN_BEGINTRACK (TRUE refuses), HDN_TRACK while it moves,
// HDN_ENDTRACK, then the width change as HDN_ITEMCHANGING (TRUE refuses) and HDN_ITEMCHANGED;
// HDS_FULLDRAG applies the width while dragging instead of at the end.

inline constexpr const char* WC_HEADERA = "SysHeader32";

constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HOTTRACK = 0x0004;
constexpr DWORD HDS_HIDDEN = 0x0008;
constexpr DWORD HDS_DRAGDROP = 0x0040;
constexpr DWORD HDS_FULLDRAG = 0x0080;
constexpr DWORD HDS_FLAT = 0x0200;

constexpr UINT HDI_WIDTH = 0x0001;
// HDI_HEIGHT is the same bit as HDI_WIDTH, because both select the single cxy field of HDITEM.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_BITMAP = 0x0010;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_ORDER = 0x0080;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
// The two low bits hold the alignment, so fmt & HDF_JUSTIFYMASK yields HDF_LEFT (0), HDF_RIGHT (1)
// or HDF_CENTER (2); the other HDF_ bits are independent flags.
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_RTLREADING = 0x0004;
constexpr int HDF_SORTDOWN = 0x0200;
constexpr int HDF_SORTUP = 0x0400;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
constexpr int HDF_BITMAP = 0x2000;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_INSERTITEMA = HDM_FIRST + 1;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_GETITEMA = HDM_FIRST + 3;
constexpr UINT HDM_SETITEMA = HDM_FIRST + 4;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;
constexpr UINT HDM_INSERTITEM = HDM_INSERTITEMA;
constexpr UINT HDM_GETITEM = HDM_GETITEMA;
constexpr UINT HDM_SETITEM = HDM_SETITEMA;

// The mask bits (HDI_) say which of the following fields a message reads or fills. pszText with
// cchTextMax gives the text buffer and its size when reading an item back.
struct HDITEMA {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
    UINT type;
    void* pvFilter;
};
// Has the same layout as HDITEMA, but with wide-character text; the HDITEM alias picks the ANSI
// form.
struct HDITEMW {
    UINT mask;
    int cxy;
    WCHAR* pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
    UINT type;
    void* pvFilter;
};
using HDITEM = HDITEMA;

// For HDM_LAYOUT: prc is the area the header must fit into, and pwpos receives the position and
// size the header should take.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;
// For HDM_HITTEST, pt is filled in by the caller; flags (HHT_ bits) and iItem come back from the
// control.
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};

// 0U - 300U wraps to the unsigned form of -300, and each notification subtracts from it. For
// example, HDN_ITEMCHANGINGA is -300 and HDN_TRACKA is -308, both seen as UINT.
constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_ITEMCHANGINGA = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGEDA = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
constexpr UINT HDN_ITEMDBLCLICKA = HDN_FIRST - 3;
constexpr UINT HDN_DIVIDERDBLCLICKA = HDN_FIRST - 5;
constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
constexpr UINT HDN_ITEMCHANGING = HDN_ITEMCHANGINGA;
constexpr UINT HDN_ITEMCHANGED = HDN_ITEMCHANGEDA;
constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKA;
constexpr UINT HDN_ITEMDBLCLICK = HDN_ITEMDBLCLICKA;
constexpr UINT HDN_DIVIDERDBLCLICK = HDN_DIVIDERDBLCLICKA;
constexpr UINT HDN_BEGINTRACK = HDN_BEGINTRACKA;
constexpr UINT HDN_ENDTRACK = HDN_ENDTRACKA;
constexpr UINT HDN_TRACK = HDN_TRACKA;

// iItem is the header item concerned, iButton the mouse button involved, and pitem, when set, the
// item's details described by its mask.
struct NMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMA* pitem;
};
using NMHEADER = NMHEADERA;

// WM_DRAWITEM's CtlType for an owner-drawn header item (HDF_OWNERDRAW).
constexpr UINT ODT_HEADER = 100;

// Registers the class (once, from any thread).
void RegisterHeaderClass();
