// The cost of the skinned frame: a 424 x 374 form with 30 controls, from its creation to its
// first skinned paint (the skin read from its package included), and one full repaint, each
// beside the same form unskinned, on the headless screen.

#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The values double as benchmark arguments: Arg(Skinned) passes 1, and state.range(0) is cast back
// to this enum.
enum Skinning { Unskinned = 0, Skinned = 1 };

const std::string SkinFile = std::string(MODEM_SOURCE_DIR) + "/assets/skin/modem.skn";

// The packed skin, read from disk once.
TMemoryStream& PackedSkin()
{
    // Read from disk on the first call and kept for the process, so every skinned form loads from
    // this same stream instead of from the file.
    static TMemoryStream packed = [] {
        TMemoryStream stream;
        TFileStream file(SkinFile, fmOpenRead);
        stream.CopyFrom(file, file.Size());
        return stream;
    }();
    return packed;
}

template <class C>
void Place(TForm& form, int left, int top, int width, int height)
{
    // Owner and parent are both the form, so the control is drawn inside it with bounds relative
    // to the form's client area.
    auto* control = new C(&form);
    control->SetParent(&form);
    control->SetBounds(left, top, width, height);
}

// Three columns of ten: buttons, edits, check boxes.
std::unique_ptr<TForm> MakeForm(Skinning skinning)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 424, 374);
    form->SetCaption("Skinned form");
    for (int row = 0; row < 10; ++row) {
        // Rows are 32 pixels apart starting at y = 8: row 9 starts at 296, and its 25-pixel button
        // ends at 321, inside the 374-pixel form.
        const int top = 8 + row * 32;
        Place<TButton>(*form, 8, top, 120, 25);
        Place<TEdit>(*form, 140, top, 120, 21);
        Place<TCheckBox>(*form, 272, top, 120, 20);
    }
    if (skinning == Skinned) {
        // The skin component is owned by the form; the result of the load is ignored, and
        // activating it starts the skinning that FirstPaintDone waits for.
        auto* data = new TSkinData(form.get());
        (void)data->LoadSkinFromStream(PackedSkin());
        data->SetActive(true);
    }
    return form;
}

bool FirstPaintDone(TForm& form, Skinning skinning)
{
    // An unskinned form has nothing more to wait for once its messages have been pumped.
    if (skinning == Unskinned)
        return true;
    const TWinSkinForm* skinner = SkinManager() ? SkinManager()->FindFormSkinner(form.Handle()) : nullptr;
    // Done only once a skinner exists for this window and has reached Running; before that, or
    // with no skin manager at all, the loop keeps pumping.
    return skinner && skinner->Lifecycle() == TWinSkinForm::Running;
}

void ShowAndPaint(TForm& form, Skinning skinning)
{
    form.Show();
    // Messages are pumped at least once, so even the unskinned form handles its show and paint
    // messages inside the timed region.
    do
        Application->ProcessMessages();
    while (!FirstPaintDone(form, skinning));
}

void CreateToFirstPaint(benchmark::State& state)
{
    (void)SelectHeadlessDisplay();
    FakeClock clock;
    const auto skinning = static_cast<Skinning>(state.range(0));
    for (auto _ : state) {
        auto form = MakeForm(skinning);
        ShowAndPaint(*form, skinning);
        // Teardown is left out of the timing: the skin manager is freed before the form, and
        // messages left by the destruction are pumped so that the next pass starts clean.
        state.PauseTiming();
        FreeSkinManager();
        form.reset();
        Application->ProcessMessages();
        state.ResumeTiming();
    }
    state.SetLabel(skinning == Skinned ? "skinned" : "unskinned");
}
BENCHMARK(CreateToFirstPaint)->Arg(Unskinned)->Arg(Skinned)->Unit(benchmark::kMillisecond);

void FullRepaint(benchmark::State& state)
{
    (void)SelectHeadlessDisplay();
    FakeClock clock;
    const auto skinning = static_cast<Skinning>(state.range(0));
    auto form = MakeForm(skinning);
    ShowAndPaint(*form, skinning);
    const HWND window = form->Handle();
    // The form is built and painted once before the loop, so only the forced repaint of the frame,
    // background and every child is timed.
    for (auto _ : state)
        (void)RedrawWindow(window, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    state.SetLabel(skinning == Skinned ? "skinned" : "unskinned");
    FreeSkinManager();
    form.reset();
    Application->ProcessMessages();
}
BENCHMARK(FullRepaint)->Arg(Unskinned)->Arg(Skinned)->Unit(benchmark::kMillisecond);

} // namespace
