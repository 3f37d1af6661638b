#pragma once
// Narrow texts are bytes in the locale's code set; Qt shows QStrings. These two
// are the only crossings. A control that is handed bytes keeps those bytes and
// shows the decoded form, so names that do not decode cleanly still round-trip.

#include "platform/system/text/Translation.h"

#include <QString>
#include <string>

QString DisplayText(const std::string& bytes);
std::string BytesFromDisplay(const QString& text);

// A control's text as it reads without its access key's mark: an "&" marks
// the key and is not shown, "&&" shows one "&".
QString WithoutAccessKeyMark(const QString& text);

// A text of the window layer's own, written in UTF-8 in its source whatever the
// locale's code set.
inline QString Utf8Text(const char* pszText) {
    return QString::fromUtf8(pszText);
}

// A text of the program's catalogue, in the language of the program's texts.
inline QString TranslatedText(const char* pszSource) {
    return Utf8Text(TranslateText(pszSource));
}
