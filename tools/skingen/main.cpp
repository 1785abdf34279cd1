// skingen: draws our own skin (its bitmaps and INI) and the program's fallback bitmap resources.

#include "tools/skingen/lib/SkinArt.h"
#include "tools/skingen/lib/SkinPreview.h"

#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr const char* Usage = "usage: skingen <skin folder> <resource folder> [--preview <file.bmp>]\n"
                              "  writes the skin's INI and bitmaps into <skin folder> (pack it with skinpack),\n"
                              "  the bitmap resources LUMORAMENU, TRACK and TRACKVERT into <resource folder>,\n"
                              "  and optionally a mock-up of a skinned window for looking at the result\n";

} // namespace

int main(int argc, char** argv)
{
    // With exactly five arguments the third must be "--preview"; any other count than three, or
    // five without that flag, prints the usage and exits with 2.
    const bool preview = argc == 5 && std::string(argv[3]) == "--preview";
    if (argc != 3 && !preview) {
        std::cerr << Usage;
        return 2;
    }
    try {
        TSkinBuilder skin;
        GenerateSkin(skin);
        skin.WriteTo(argv[1], SkinIniName);
        // The resources get their own builder, so the preview below is drawn from the skin's art
        // alone.
        TSkinBuilder resources;
        GenerateResources(resources);
        resources.WriteTo(argv[2], "");
        // The preview is drawn after both folders are written, so a failure here still leaves them
        // on disk but exits with 1.
        if (preview)
            RenderPreview(skin)->SaveToFile(argv[4]);
    } catch (const std::exception& error) {
        // Only errors derived from std::exception are reported here; each ends the run with exit
        // code 1.
        std::cerr << "skingen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
