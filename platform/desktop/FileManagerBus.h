#pragma once
// Requests to the desktop's file manager over the session bus, through the
// org.freedesktop.FileManager1 interface.

#include <QString>
#include <functional>
#include <string>

// Calls the interface's method (ShowFolders, ShowItemProperties...) with the one
// URI and an empty startup id, and returns at once. onFailure runs on this
// thread when no file manager takes the request: at once without a session bus,
// later from the event loop on an error answer (none on the bus, for instance)
// or when no answer has come within 5 s.
void AskFileManager(const QString& strMethod, const std::string& strUri,
                    std::function<void()> onFailure);
