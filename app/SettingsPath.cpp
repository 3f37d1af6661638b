/*
 * Picks the settings file's path by asking the file system in a fixed order, so the answer can
 * change between runs.
 */
#include "app/SettingsPath.h"

#include "platform/system/base/WinTypes.h"
#include "platform/system/files/BaseFolders.h"
#include "platform/system/listing/FileAttributes.h"

namespace {

constexpr char kFileName[] = "velbrina.ini";

} // namespace

std::string SettingsPathFor(const std::string& strExeFolder, const char* pszInstalledBinFolder) {
    const std::string strBeside = strExeFolder + kFileName;
    if (GetFileAttributesA(strBeside.c_str()) != INVALID_FILE_ATTRIBUTES)
        return strBeside;
    // The installed folder is passed over even when the user may write there, so the write test is
    // not asked for it.
    if (!IsSameFile(strExeFolder.c_str(), pszInstalledBinFolder) &&
        UserMayMakeFilesIn(strExeFolder.c_str()))
        return strBeside;
    const std::string strFolder = ProgramFolderIn(BaseFolder::Config);
    // With no home at all, beside the executable is the one place left.
    return strFolder.empty() ? strBeside : strFolder + PATH_SEPARATOR + kFileName;
}
