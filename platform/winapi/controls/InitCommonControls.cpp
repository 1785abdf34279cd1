/*
 * Brings up every built-in control in one call. InitCommonControls registers each window class,
 * from buttons and scroll bars through lists, headers and date controls to tooltips, and installs
 * the button, scroll-bar and caption themes. Each theme is installed right after the class it
 * draws, or after the classes that come before it. The result of RegisterTooltipsClass is
 * discarded, so a failure there is not reported to the caller.
 */
#include "platform/winapi/controls/ButtonTheme.h"
#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/controls/DateTimePick.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/controls/ListView.h"
#include "platform/winapi/controls/MonthCal.h"
#include "platform/winapi/controls/ProgressBar.h"
#include "platform/winapi/controls/RichEdit.h"
#include "platform/winapi/controls/StatusBar.h"
#include "platform/winapi/controls/TabControl.h"
#include "platform/winapi/controls/Tooltips.h"
#include "platform/winapi/controls/TrackBar.h"
#include "platform/winapi/controls/UpDown.h"
#include "platform/winapi/theme/CaptionTheme.h"
#include "platform/winapi/theme/ScrollBarTheme.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/ScrollBarControl.h"

// The shown headers declare only the header and list-box registrations as once-only, whatever the
// number of calls; nothing in this function itself stops the calls from running again.
void InitCommonControls()
{
    RegisterButtonClass();
    winapi_controls::detail::InstallButtonTheme();
    RegisterScrollBarClass();
    InstallScrollBarTheme();
    InstallCaptionTheme();
    RegisterEditClass();
    RegisterRichEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterStatusBarClass();
    RegisterTabControlClass();
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterTrackBarClass();
    RegisterProgressBarClass();
    RegisterUpDownClass();
    RegisterMonthCalClass();
    RegisterDateTimePickClass();
    (void)RegisterTooltipsClass();
}
