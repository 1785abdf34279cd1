// Text throughput of the GDI: glyphs per second for the short strings dialogs are made of, drawn
// into a window-sized surface, set against a plain memcpy of that surface ("vs_memcpy" is how many
// surface copies one screenful of text costs).
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Surface.h"
#include "platform/winapi/gdi/SurfaceDC.h"
#include "platform/winapi/gdi/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The same 424 x 374 as the form in the frame benchmark, so one surface copy costs what copying
// that window would.
constexpr int Width = 424;
constexpr int Height = 374;

const std::vector<std::string>& UiStrings()
{
    // clang-format off
    static const std::vector<std::string> strings = {
        "Connected", "Signal strength: 4", "Phone book", "New message", "Received 12.5 KB",
        "Sent 3.2 KB", "Duration 00:12:45", "Dial", "Hang up", "Settings...", "&OK", "Cancel",
        "Call log", "Missed calls (2)", "USB MODEM", "Speed 153.6 kbps", "Name", "Number",
        "Group", "Delete selected entries?", "Installing driver", "Please wait", "Finish",
        "Browse..."};
    // clang-format on
    return strings;
}

// Bytes are counted as glyphs, since every string is single-byte ASCII; the '&' in "&OK" counts
// too, because TextOutA draws it literally.
std::size_t GlyphCount()
{
    std::size_t count = 0;
    for (const std::string& text : UiStrings())
        count += text.size();
    return count;
}

double MemcpySeconds()
{
    // 424 × 374 = 158,576 pixels at 4 bytes each, about 634 KB per copy.
    std::vector<std::uint32_t> from(Width * Height, 0x00D4D0C8), to(Width * Height);
    constexpr int Rounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    // DoNotOptimize and ClobberMemory keep the 2000 copies from being merged or removed, so the
    // mean reflects real copies.
    for (int i = 0; i < Rounds; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / Rounds;
}

class TextSurface {
public:
    TextSurface(const char* face, int height, int escapement = 0)
        : m_surface(std::make_shared<Surface>(Width, Height)), m_dc(CreateSurfaceDC(m_surface, POINT{0, 0}, nullptr))
    {
        m_surface->Fill(0xFFD4D0C8);
        // A negative height asks for that character height instead of cell height; escapement and
        // orientation are in tenths of a degree, so 900 turns the text 90 degrees.
        m_font = CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        // The font that was selected before is kept so that the destructor can put it back before
        // deleting this font, because a font must not be deleted while it is still selected.
        m_previous = SelectObject(m_dc, m_font);
        // TRANSPARENT writes only the glyph pixels and leaves the background fill under them.
        SetBkMode(m_dc, TRANSPARENT);
    }
    ~TextSurface()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
        DeleteSurfaceDC(m_dc);
    }
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;

    [[nodiscard]] HDC Dc() const { return m_dc; }

private:
    std::shared_ptr<Surface> m_surface;
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_previous;
};

using Clock = std::chrono::steady_clock;

void ReportAgainstMemcpy(benchmark::State& state, std::size_t glyphsPerPass, Clock::time_point start)
{
    // Wall time from the caller's start, taken before the loop, to now; vs_memcpy is seconds per
    // pass over seconds per copy, so 1.2 ms per pass against 0.1 ms per copy gives 12.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * glyphsPerPass));
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * glyphsPerPass), benchmark::Counter::kIsRate);
    // MemcpySeconds runs afresh at each report, after the text benchmark has finished.
    state.counters["vs_memcpy"] = seconds / static_cast<double>(state.iterations()) / MemcpySeconds();
}

void BM_TextOut(benchmark::State& state)
{
    TextSurface surface("Tahoma", -11);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        int y = 2;
        for (const std::string& text : UiStrings()) {
            TextOutA(surface.Dc(), 4, y, text.c_str(), static_cast<int>(text.size()));
            // 24 strings 15 pixels apart from y = 2 put the last one at y = 347, inside the
            // 374-pixel surface.
            y += 15;
        }
    }
    ReportAgainstMemcpy(state, GlyphCount(), start);
}
BENCHMARK(BM_TextOut);

void BM_TextOutRotated(benchmark::State& state)
{
    TextSurface surface("Arial", -11, 900);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        int x = 14;
        for (const std::string& text : UiStrings()) {
            // Rotated text runs upward from y = 360; columns 17 pixels apart from x = 14 put the
            // 24th at x = 405, inside the 424-pixel width.
            TextOutA(surface.Dc(), x, 360, text.c_str(), static_cast<int>(text.size()));
            x += 17;
        }
    }
    ReportAgainstMemcpy(state, GlyphCount(), start);
}
BENCHMARK(BM_TextOutRotated);

void BM_DrawTextWordBreak(benchmark::State& state)
{
    TextSurface surface("MS Sans Serif", -11);
    std::string paragraph;
    for (const std::string& text : UiStrings())
        paragraph += text + " ";
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        // The rectangle is rebuilt on each pass; its 196-pixel width forces the paragraph to wrap,
        // and DT_NOPREFIX keeps '&' a literal character.
        RECT rect{4, 4, 200, 370};
        DrawTextA(surface.Dc(), paragraph.c_str(), -1, &rect, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }
    // The glyph count here is the paragraph's byte count, including the space after each string.
    ReportAgainstMemcpy(state, paragraph.size(), start);
}
BENCHMARK(BM_DrawTextWordBreak);

void BM_TextExtent(benchmark::State& state)
{
    TextSurface surface("Tahoma", -11);
    for (auto _ : state)
        for (const std::string& text : UiStrings()) {
            SIZE size{};
            GetTextExtentPoint32A(surface.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
            benchmark::DoNotOptimize(size);
        }
    // No timestamp is taken here, so this benchmark reports items per second only and no
    // vs_memcpy.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * GlyphCount()));
}
BENCHMARK(BM_TextExtent);

} // namespace
