/*
 * Reads the program's arguments and turns folder names into absolute paths. ParseAppArguments only
 * sorts the arguments and checks their combination; it does not look at the disk, and the folder
 * stays as typed. AbsoluteFolder and FolderOfFile do the path work later: make the path absolute,
 * clean its separators, then shorten ".." if the disk confirms the result.
 */
#include "app/CommandLine.h"

#include "engine/SearchKey.h"
#include "platform/system/base/WinTypes.h"
#include "platform/system/listing/FileAttributes.h"
#include "platform/system/text/FileUri.h"
#include "platform/system/text/PathFolder.h"

#include <string_view>

// The settings paragraph restates the order that SettingsPathFor follows, so a change to either
// needs the other changed too.
const char APP_HELP[] =
    "usage: velbrina [--draw] [FOLDER]\n"
    "       velbrina --search-service\n"
    "Draws a file at random from a folder, in a window.\n"
    "\n"
    "  FOLDER     show this folder in the folder field, over the stored one;\n"
    "             a file stands for the folder that holds it\n"
    "  --draw     draw a file at once, as the button does, from FOLDER or else\n"
    "             the stored folder\n"
    "  --         end the options: a FOLDER may begin with -\n"
    "  --search-service\n"
    "             serve the desktop's search (GNOME Shell, KRunner) on the session\n"
    "             bus, with no window, until idle for a minute\n"
    "  -h, --help print this text\n"
    "  --version  print the version\n"
    "\n"
    "Settings: velbrina.ini beside the executable when it is there; for a copy run\n"
    "from the folder it was installed to, $XDG_CONFIG_HOME/velbrina/velbrina.ini\n"
    "(~/.config/velbrina/velbrina.ini); otherwise velbrina.ini beside the executable.\n";

// Flags are only ever set here, not cleared, so args should come in freshly constructed. On a
// false return it may already hold what was read before the bad argument.
bool ParseAppArguments(int argc, const char* const* argv, AppArguments& args,
                       std::string& strError) {
    bool bOptions = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" ends the options: "-- --draw" gives a folder named "--draw", and a
        // second "--" is itself taken as the folder.
        if (bOptions && arg == "--") {
            bOptions = false;
        } else if (bOptions && (arg == "-h" || arg == "--help")) {
            args.bHelp = true;
            // Returns at once, so later arguments go unchecked: "--help --bogus" succeeds, while
            // "--bogus --help" fails at its first argument.
            return true;
        } else if (bOptions && arg == "--draw") {
            args.bDraw = true;
        } else if (bOptions && arg == "--search-service") {
            args.bSearchService = true;
        } else if (bOptions && arg == "--version") {
            args.bVersion = true;
            // A lone "-" is too short to be an option and falls through to the folder branches.
            return true;
        } else if (bOptions && arg.size() > 1 && arg.front() == '-') {
            strError = "unknown option '" + std::string(arg) + "'";
            // The flag is tested rather than the text, since an empty argument also counts as a
            // FOLDER.
            return false;
        } else if (args.bFolder) {
            strError = "only one FOLDER may be given, '" + std::string(arg) + "' is a second one";
            return false;
        } else {
            args.bFolder = true;
            args.strFolder = arg;
        }
    }
    // Checked after the loop, so that the order of the arguments does not matter.
    if (args.bSearchService && (args.bDraw || args.bFolder)) {
        strError = "--search-service opens no window: it takes neither --draw nor a FOLDER";
        return false;
    }
    return true;
}

namespace {

// The path without its "." parts and doubled or trailing separators.
std::string WithoutDots(const std::string& strPath) {
    // Expects an absolute path, as each kept part gets a separator in front: with '/', "/a//./b/"
    // becomes "/a/b". Parts named ".." are kept. When no part is left, as for "/" or "/.", the
    // result is the root.
    std::string strClean;
    std::size_t nStart = 0;
    while (nStart <= strPath.size()) {
        std::size_t nEnd = strPath.find(PATH_SEPARATOR, nStart);
        if (nEnd == std::string::npos)
            nEnd = strPath.size();
        const std::string_view part(strPath.data() + nStart, nEnd - nStart);
        if (!part.empty() && part != ".") {
            strClean += PATH_SEPARATOR;
            strClean += part;
        }
        nStart = nEnd + 1;
    }
    return strClean.empty() ? std::string(1, PATH_SEPARATOR) : strClean;
}

} // namespace

std::string AbsoluteFolder(const std::string& strFolder) {
    // The empty text names the current folder, as "." does.
    const std::string strPath = WithoutDots(AbsolutePath(strFolder.empty() ? "." : strFolder));
    // "a/.." is shortened only where it still names the same folder: through a
    // link, ".." leads to the link target's parent, not to the link's.
    const std::string strShort = NormalFolderPath(strPath);
    if (strShort != strPath && IsSameFile(strShort.c_str(), strPath.c_str()))
        return strShort;
    return strPath;
}

std::string FolderOfFile(const std::string& strFile) {
    // Absolute first, so that a name without a separator gives the current
    // folder rather than nothing.
    return AbsoluteFolder(FolderOf(AbsolutePath(strFile)));
}
