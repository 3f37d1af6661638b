#pragma once
// What a drop handle names. Internal to the window layer.

#include "platform/window/Drop.h"

#include <QByteArray>
#include <string>
#include <vector>

struct HDROP__ {
    std::vector<std::string> files;
};

// The local paths of the file URLs of a text/uri-list, in order, as bytes:
// the percent-encoding is undone byte for byte, so a name that is not valid
// UTF-8 arrives unchanged. Other URLs, URLs whose path holds "%00", and
// comment lines are left out.
std::vector<std::string> LocalFilesFromUriList(const QByteArray& uriList);
