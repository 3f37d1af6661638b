/*
 * Converts between locale bytes and Qt's strings, and strips access key marks for display.
 */
#include "platform/window/DisplayText.h"

QString DisplayText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string BytesFromDisplay(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

QString WithoutAccessKeyMark(const QString& text) {
    QString shown;
    // "&Cut && Paste&" gives "Cut & Paste": a mark yields the character after it, and a final one
    // is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        shown += text[i];
    }
    return shown;
}
