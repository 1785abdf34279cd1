/*
 * Registers the standard control, component and graphic classes with the class library. It first
 * initialises the common controls, then passes a fixed list of class descriptors to one
 * RegisterClasses call. After that it calls the register functions that other units expose for
 * labels, panels, splitters, images, shapes, menus, image lists, the icon graphic and the media
 * player.
 */
#include "platform/classlib/forms/StandardClasses.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/MPlayer.h"
#include "platform/classlib/forms/Mask.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsHeader.h"
#include "platform/classlib/forms/comctrls/ComCtrlsListView.h"
#include "platform/classlib/forms/comctrls/ComCtrlsProgressBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsStatusBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTrackBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsUpDown.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsShapes.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsSplitter.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsScrollBar.h"
#include "platform/winapi/controls/CommCtrl.h"

void RegisterStandardClasses()
{
    // This comes first because several of the listed classes (status bar, tabs, header, list view,
    // track bar, progress bar, up-down, calendar, date-time picker) wrap common-control windows,
    // and this call readies their window classes.
    InitCommonControls();
    // One call takes the whole list, and each entry is a class's static descriptor. A new control
    // class joins by adding its StaticClass() here and including its header above.
    RegisterClasses({TButton::StaticClass(),      TCheckBox::StaticClass(),      TRadioButton::StaticClass(),
                     TGroupBox::StaticClass(),    TBitBtn::StaticClass(),        TSpeedButton::StaticClass(),
                     TScrollBar::StaticClass(),   TEdit::StaticClass(),          TMemo::StaticClass(),
                     TMaskEdit::StaticClass(),    TRichEdit::StaticClass(),      TListBox::StaticClass(),
                     TComboBox::StaticClass(),    TStatusBar::StaticClass(),     TTabControl::StaticClass(),
                     TPageControl::StaticClass(), TTabSheet::StaticClass(),      THeaderControl::StaticClass(),
                     TListView::StaticClass(),    TTrackBar::StaticClass(),      TProgressBar::StaticClass(),
                     TUpDown::StaticClass(),      TMonthCalendar::StaticClass(), TDateTimePicker::StaticClass(),
                     TTimer::StaticClass()});
    // These units register their own classes through their own functions, which may each cover
    // several classes. They run after the list above.
    RegisterLabelClasses();
    RegisterPanelClasses();
    RegisterSplitterClasses();
    RegisterImageClasses();
    RegisterShapeClasses();
    RegisterMenuClasses();
    RegisterImageListClasses();
    RegisterIconGraphic();
    RegisterMediaPlayerClasses();
}
