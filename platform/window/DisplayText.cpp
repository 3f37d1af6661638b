/*
 * Decodes bytes in the locale's encoding into QStrings, and encodes QStrings back again.
 */
#include "platform/window/DisplayText.h"

QString DisplayText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string BytesFromDisplay(const QString& text) {
    return text.toLocal8Bit().toStdString();
}
