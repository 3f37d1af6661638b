#pragma once
// Requests to the desktop's file manager over the session bus, through the
// org.freedesktop.FileManager1 interface.

#include <QString>
#include <functional>
#include <string>

// Why a request went no further: the file manager answered with an error (a
// method it does not offer, an item it could not show), or none could be
// reached (no session bus, no file manager on it, no answer within 5 s).
enum class FileManagerFailure { Refused, Unreachable };

// Calls the interface's method (ShowItems, ShowFolders, ShowItemProperties)
// with the one URI and the startup id (StartupId.h), and returns at once.
// onFailure runs on this thread when the request went no further: at once
// without a session bus, later from the event loop otherwise.
void AskFileManager(const QString& strMethod, const std::string& strUri,
                    const std::string& strStartupId,
                    std::function<void(FileManagerFailure)> onFailure);
