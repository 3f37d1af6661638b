#include "app/CommandLine.h"

#include "platform/system/WinTypes.h"

#include <filesystem>
#include <string_view>
#include <system_error>

const char APP_HELP[] =
    "usage: velbrina [FOLDER]\n"
    "Draws a file at random from a folder, in a window.\n"
    "\n"
    "  FOLDER     show this folder in the folder field, over the stored one\n"
    "  -h, --help print this text\n"
    "  --version  print the version\n"
    "\n"
    "Settings: velbrina.ini beside the executable when it is there; for a copy run\n"
    "from the folder it was installed to, $XDG_CONFIG_HOME/velbrina/velbrina.ini\n"
    "(~/.config/velbrina/velbrina.ini); otherwise velbrina.ini beside the executable.\n";

bool ParseAppArguments(int argc, const char* const* argv, AppArguments& args,
                       std::string& strError) {
    bool bOptions = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (bOptions && arg == "--") {
            bOptions = false;
        } else if (bOptions && (arg == "-h" || arg == "--help")) {
            args.bHelp = true;
            return true;
        } else if (bOptions && arg == "--version") {
            args.bVersion = true;
            return true;
        } else if (bOptions && arg.size() > 1 && arg.front() == '-') {
            strError = "unknown option '" + std::string(arg) + "'";
            return false;
        } else if (args.bFolder) {
            strError = "only one FOLDER may be given, '" + std::string(arg) + "' is a second one";
            return false;
        } else {
            args.bFolder = true;
            args.strFolder = arg;
        }
    }
    return true;
}

std::string AbsoluteFolder(const std::string& strFolder) {
    std::string strPath;
    if (strFolder.empty() || strFolder.front() != PATH_SEPARATOR) {
        std::error_code error;
        strPath = std::filesystem::current_path(error).string();
        // The root ends in its separator; each part below brings its own.
        if (!strPath.empty() && strPath.back() == PATH_SEPARATOR)
            strPath.pop_back();
    }
    std::size_t nStart = 0;
    while (nStart <= strFolder.size()) {
        std::size_t nEnd = strFolder.find(PATH_SEPARATOR, nStart);
        if (nEnd == std::string::npos)
            nEnd = strFolder.size();
        const std::string_view part(strFolder.data() + nStart, nEnd - nStart);
        if (!part.empty() && part != ".") {
            strPath += PATH_SEPARATOR;
            strPath += part;
        }
        nStart = nEnd + 1;
    }
    return strPath.empty() ? std::string(1, PATH_SEPARATOR) : strPath;
}
