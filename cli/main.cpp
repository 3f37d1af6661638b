// velbrina-draw: draws a file at random from a folder, for scripts.
#include "cli/DrawRun.h"
#include "platform/system/text/Translation.h"

int main(int argc, char** argv) {
    // Every text of one run is in one language: the one the locale asks for.
    LoadProgramTexts();
    return ExitStatus(RunDrawCommand(argc, argv, stdout, stderr));
}
