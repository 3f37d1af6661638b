/*
 * Loads Qt's base catalogue for a language into a single translator owned by the application.
 */
#include "platform/window/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool LoadQtTexts(const std::string& strLanguage) {
    // One translator per application, made with it and gone with it.
    static QPointer<QTranslator> s_pTranslator;
    QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp == nullptr)
        return false;
    // The QPointer turns null when the application deletes its translator, so a later application
    // gets a new one.
    if (s_pTranslator.isNull()) {
        s_pTranslator = new QTranslator(pApp);
        QCoreApplication::installTranslator(s_pTranslator);
    }
    return s_pTranslator->load(QStringLiteral("qtbase_") + QString::fromStdString(strLanguage),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
