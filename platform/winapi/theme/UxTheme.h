#pragma once

#include "platform/winapi/gdi/WinGdi.h"
#include "platform/winapi/kernel/WinError.h"
#include "platform/winapi/kernel/WinTypes.h"
#include "platform/winapi/user/WinUser.h"

// The visual-styles theme service of uxtheme: the themed looks of the standard controls' parts,
// in the states they take, for controls that draw themselves. The looks are our own, drawn by
// code: rounded parts with gradient faces in one of three colour schemes, blue ("NORMALCOLOR"),
// olive ("HOMESTEAD") and silver ("METALLIC").
//
// Whether a style is on, and in which scheme, is the user's choice (VisualStyleSetting.h: the
// environment's MODEM_VISUAL_STYLES and MODEM_VISUAL_STYLES_SCHEME); the classic look is the
// default. While it is off, IsThemeActive answers FALSE and OpenThemeData no theme, so every
// control takes its classic branch.
//
// Theme handles come from a handle table: a closed or made-up handle fails with E_HANDLE. A
// handle draws in the style in force when it draws; like Win32's, it should be reopened after
// WM_THEMECHANGED, because a switch to the classic look leaves nothing to draw with.

struct HTHEME__;
using HTHEME = HTHEME__*;
using LPCWSTR = const wchar_t*;

[[nodiscard]] BOOL IsThemeActive();
// Active for this program: the same as IsThemeActive (no program is left out of the style).
[[nodiscard]] BOOL IsAppThemed();

// The theme of the first class of the semicolon-separated list that the style knows ("BUTTON",
// "EDIT", "COMBOBOX", "PROGRESS", "HEADER", "SPIN", "TOOLBAR", "TAB", "SCROLLBAR", "TRACKBAR",
// "STATUS", "WINDOW"), or null: no style is on, or no class is known.
[[nodiscard]] HTHEME OpenThemeData(HWND hwnd, LPCWSTR pszClassList);
HRESULT CloseThemeData(HTHEME hTheme);

// Draws the part in the state over pRect, clipped to pClipRect when one is given. E_INVALIDARG
// for a part or state the class does not have.
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                            const RECT* pClipRect);
// Paints what the parent of hwnd shows under prc (its whole client area when null), in the
// child's coordinates of hdc: the parent gets WM_ERASEBKGND and WM_PRINTCLIENT with hdc moved to
// its own origin.
HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const RECT* prc);

enum THEMESIZE { TS_MIN, TS_TRUE, TS_DRAW };
// The part's size: its smallest, its natural, or (TS_DRAW) what it takes of prc.
HRESULT GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* prc, THEMESIZE eSize,
                         SIZE* psz);
// A colour the part in the state is drawn with: TMT_BORDERCOLOR, TMT_FILLCOLOR or
// TMT_TEXTCOLOR. E_INVALIDARG for another.
HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor);
// DrawText of the text in the part's text colour for the state, on a clear background
// (dwTextFlags are DrawText's flags; dwTextFlags2 is reserved).
HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                      DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect);

// Not Win32's: what the display settings do when the user picks another look. Stores the
// choice (on or off, and the colour scheme's name, VisualStyleSetting.h), then sends
// WM_THEMECHANGED to every top-level window of the calling thread and to each of their
// descendants (posts it to the windows of other threads), recalculates their frames and repaints
// them whole. The windows are told also when nothing changed, as the display settings do.
void SwitchVisualStyle(BOOL active, LPCSTR colorName);

// Property ids of GetThemeColor.
constexpr int TMT_BORDERCOLOR = 3801;
constexpr int TMT_FILLCOLOR = 3802;
constexpr int TMT_TEXTCOLOR = 3803;

// "BUTTON"
constexpr int BP_PUSHBUTTON = 1;
constexpr int BP_RADIOBUTTON = 2;
constexpr int BP_CHECKBOX = 3;
constexpr int BP_GROUPBOX = 4;
constexpr int PBS_NORMAL = 1;
constexpr int PBS_HOT = 2;
constexpr int PBS_PRESSED = 3;
constexpr int PBS_DISABLED = 4;
constexpr int PBS_DEFAULTED = 5;
// The check box's states run in columns of four (normal, hot, pressed, disabled): unchecked,
// checked, mixed.
constexpr int CBS_UNCHECKEDNORMAL = 1;
constexpr int CBS_UNCHECKEDHOT = 2;
constexpr int CBS_UNCHECKEDPRESSED = 3;
constexpr int CBS_UNCHECKEDDISABLED = 4;
constexpr int CBS_CHECKEDNORMAL = 5;
constexpr int CBS_CHECKEDHOT = 6;
constexpr int CBS_CHECKEDPRESSED = 7;
constexpr int CBS_CHECKEDDISABLED = 8;
constexpr int CBS_MIXEDNORMAL = 9;
constexpr int CBS_MIXEDHOT = 10;
constexpr int CBS_MIXEDPRESSED = 11;
constexpr int CBS_MIXEDDISABLED = 12;
// The radio button's states likewise: unchecked, checked.
constexpr int RBS_UNCHECKEDNORMAL = 1;
constexpr int RBS_UNCHECKEDHOT = 2;
constexpr int RBS_UNCHECKEDPRESSED = 3;
constexpr int RBS_UNCHECKEDDISABLED = 4;
constexpr int RBS_CHECKEDNORMAL = 5;
constexpr int RBS_CHECKEDHOT = 6;
constexpr int RBS_CHECKEDPRESSED = 7;
constexpr int RBS_CHECKEDDISABLED = 8;
constexpr int GBS_NORMAL = 1;
constexpr int GBS_DISABLED = 2;

// "STATUS": a pane of a status bar, the last pane (the one beside the gripper) and the gripper
// itself (one state each, 1).
constexpr int SP_PANE = 1;
constexpr int SP_GRIPPERPANE = 2;
constexpr int SP_GRIPPER = 3;

// "WINDOW": the caption bar, the frame's sides and the caption's buttons. The caption and the
// frame are active or inactive (a caption also disabled); the buttons are normal, hot, pushed,
// disabled or, on an inactive window's caption, inactive.
constexpr int WP_CAPTION = 1;
constexpr int WP_FRAMELEFT = 7;
constexpr int WP_FRAMERIGHT = 8;
constexpr int WP_FRAMEBOTTOM = 9;
constexpr int WP_MINBUTTON = 15;
constexpr int WP_MAXBUTTON = 17;
constexpr int WP_CLOSEBUTTON = 18;
constexpr int WP_RESTOREBUTTON = 21;
constexpr int WP_HELPBUTTON = 23;
constexpr int CS_ACTIVE = 1;
constexpr int CS_INACTIVE = 2;
constexpr int CS_DISABLED = 3;
constexpr int FS_ACTIVE = 1;
constexpr int FS_INACTIVE = 2;
constexpr int CBS_NORMAL = 1;
constexpr int CBS_HOT = 2;
constexpr int CBS_PUSHED = 3;
constexpr int CBS_DISABLED = 4;
constexpr int CBS_INACTIVE = 5;

// "COMBOBOX"
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int CBXS_NORMAL = 1;
constexpr int CBXS_HOT = 2;
constexpr int CBXS_PRESSED = 3;
constexpr int CBXS_DISABLED = 4;

// "EDIT": the field and its border.
constexpr int EP_EDITTEXT = 1;
constexpr int ETS_NORMAL = 1;
constexpr int ETS_HOT = 2;
constexpr int ETS_SELECTED = 3;
constexpr int ETS_DISABLED = 4;
constexpr int ETS_FOCUSED = 5;
constexpr int ETS_READONLY = 6;

// "PROGRESS": the frames of a horizontal and a vertical bar and their chunks (one state, 1).
constexpr int PP_BAR = 1;
constexpr int PP_BARVERT = 2;
constexpr int PP_CHUNK = 3;
constexpr int PP_CHUNKVERT = 4;

// "HEADER": one item of a header control (or a grid's fixed cell).
constexpr int HP_HEADERITEM = 1;
constexpr int HIS_NORMAL = 1;
constexpr int HIS_HOT = 2;
constexpr int HIS_PRESSED = 3;

// "SPIN": the two arrow buttons of an up-down control.
constexpr int SPNP_UP = 1;
constexpr int SPNP_DOWN = 2;
constexpr int UPS_NORMAL = 1;
constexpr int UPS_HOT = 2;
constexpr int UPS_PRESSED = 3;
constexpr int UPS_DISABLED = 4;
constexpr int DNS_NORMAL = 1;
constexpr int DNS_HOT = 2;
constexpr int DNS_PRESSED = 3;
constexpr int DNS_DISABLED = 4;

// "TOOLBAR": a tool-bar button, which shows no border until it is hot, pressed or checked.
constexpr int TP_BUTTON = 1;
constexpr int TS_NORMAL = 1;
constexpr int TS_HOT = 2;
constexpr int TS_PRESSED = 3;
constexpr int TS_DISABLED = 4;
constexpr int TS_CHECKED = 5;

// "TAB": the tabs of a tab control and the pane under them. A tab at the control's left edge (or
// right edge, or filling the row) has its own part; the TOPTABITEM parts are the tabs of the row
// next to the pane. The selected tab stands forward and its foot joins the pane.
constexpr int TABP_TABITEM = 1;
constexpr int TABP_TABITEMLEFTEDGE = 2;
constexpr int TABP_TABITEMRIGHTEDGE = 3;
constexpr int TABP_TABITEMBOTHEDGE = 4;
constexpr int TABP_TOPTABITEM = 5;
constexpr int TABP_TOPTABITEMLEFTEDGE = 6;
constexpr int TABP_TOPTABITEMRIGHTEDGE = 7;
constexpr int TABP_TOPTABITEMBOTHEDGE = 8;
constexpr int TABP_PANE = 9;
constexpr int TABP_BODY = 10;
constexpr int TIS_NORMAL = 1;
constexpr int TIS_HOT = 2;
constexpr int TIS_SELECTED = 3;
constexpr int TIS_DISABLED = 4;
constexpr int TIS_FOCUSED = 5;

// "SCROLLBAR": the arrow buttons (four states, normal, hot, pressed, disabled, for each of up,
// down, left and right), the thumb and its gripper, and the track on each side of the thumb.
constexpr int SBP_ARROWBTN = 1;
constexpr int SBP_THUMBBTNHORZ = 2;
constexpr int SBP_THUMBBTNVERT = 3;
constexpr int SBP_LOWERTRACKHORZ = 4;
constexpr int SBP_UPPERTRACKHORZ = 5;
constexpr int SBP_LOWERTRACKVERT = 6;
constexpr int SBP_UPPERTRACKVERT = 7;
constexpr int SBP_GRIPPERHORZ = 8;
constexpr int SBP_GRIPPERVERT = 9;
constexpr int ABS_UPNORMAL = 1;
constexpr int ABS_UPHOT = 2;
constexpr int ABS_UPPRESSED = 3;
constexpr int ABS_UPDISABLED = 4;
constexpr int ABS_DOWNNORMAL = 5;
constexpr int ABS_DOWNHOT = 6;
constexpr int ABS_DOWNPRESSED = 7;
constexpr int ABS_DOWNDISABLED = 8;
constexpr int ABS_LEFTNORMAL = 9;
constexpr int ABS_LEFTHOT = 10;
constexpr int ABS_LEFTPRESSED = 11;
constexpr int ABS_LEFTDISABLED = 12;
constexpr int ABS_RIGHTNORMAL = 13;
constexpr int ABS_RIGHTHOT = 14;
constexpr int ABS_RIGHTPRESSED = 15;
constexpr int ABS_RIGHTDISABLED = 16;
constexpr int SCRBS_NORMAL = 1;
constexpr int SCRBS_HOT = 2;
constexpr int SCRBS_PRESSED = 3;
constexpr int SCRBS_DISABLED = 4;

// "TRACKBAR": the channel (one state, 1) and the thumb, plain or pointing at one-sided tick
// marks; every thumb has the same five states.
constexpr int TKP_TRACK = 1;
constexpr int TKP_TRACKVERT = 2;
constexpr int TKP_THUMB = 3;
constexpr int TKP_THUMBBOTTOM = 4;
constexpr int TKP_THUMBTOP = 5;
constexpr int TKP_THUMBVERT = 6;
constexpr int TKP_THUMBLEFT = 7;
constexpr int TKP_THUMBRIGHT = 8;
constexpr int TKS_NORMAL = 1;
constexpr int TUS_NORMAL = 1;
constexpr int TUS_HOT = 2;
constexpr int TUS_PRESSED = 3;
constexpr int TUS_FOCUSED = 4;
constexpr int TUS_DISABLED = 5;
