/*
 * Chooses the font a dialog is laid out in and converts template measures into pixels by that
 * font's metrics. The font must be settled first: CDialogUnits reads its letter widths and height
 * once, in the constructor, and a later font change does not reach it.
 */
#include "platform/window/DialogUnits.h"

#include "platform/system/text/Translation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cstring>

namespace {

// n * numerator / denominator, rounded half away from zero.
int MulDiv(int n, int numerator, int denominator) {
    // 7 units at base 6 over 4 give 42 + 2 = 44, so 11 for 10.5; -7 gives -11. The product is 64
    // bits wide so that it cannot overflow before the division.
    const long long product = static_cast<long long>(n) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

QFont DialogFont(const char* pszFace, int nPointSize) {
    if (!SourceTextsShown())
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString face = QString::fromUtf8(pszFace != nullptr ? pszFace : "");
    QStringList families{face};
    // fontconfig maps unknown names to a Latin face, so the stand-ins are
    // named here, in the order they are asked for.
    if (face == QString::fromUtf8("ＭＳ Ｐゴシック") || face == QLatin1String("MS PGothic"))
        families << QStringLiteral("MS PGothic") << QStringLiteral("IPAPGothic");
    families.removeDuplicates();
    QFont font;
    font.setFamilies(families);
    font.setPointSize(nPointSize);
    return font;
}

void SetApplicationFont(const DialogTemplate& dialog) {
    QApplication::setFont(DialogFont(dialog.pszFont, dialog.wPointSize));
}

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int nLettersWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Average letter width, rounded: a total of 338 gives (13 + 1) / 2 = 7, one of 312 gives 6.
    m_nBaseX = (nLettersWidth / 26 + 1) / 2;
    m_nBaseY = metrics.height();
}

int CDialogUnits::X(int nUnits) const {
    return MulDiv(nUnits, m_nBaseX, 4);
}

int CDialogUnits::Y(int nUnits) const {
    return MulDiv(nUnits, m_nBaseY, 8);
}

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const {
    return QRect(X(x), Y(y), X(cx), Y(cy));
}
