// velbrina-draw: draws a file at random from a folder, for scripts.
#include "cli/DrawCommand.h"

int main(int argc, char** argv) {
    return ExitStatus(RunDrawCommand(argc, argv, stdout, stderr));
}
