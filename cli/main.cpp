// velbrina-draw: draws a file at random from a folder, for scripts.
#include "cli/DrawRun.h"
#include "platform/system/text/CodeSet.h"
#include "platform/system/text/Translation.h"

int main(int argc, char** argv) {
    // Every text of one run is in one language: the one the locale asks for,
    // or English where the terminal's code set could not show the Japanese.
    LoadProgramTexts(LocaleShowsJapanese());
    return ExitStatus(RunDrawCommand(argc, argv, stdout, stderr));
}
