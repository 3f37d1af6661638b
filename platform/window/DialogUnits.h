#pragma once
// The font of a dialog and the dialog units that its template is measured in.
// Internal to the window layer.

#include <QFont>
#include <QRect>

// The template's face at its point size. A face that this system lacks is
// stood in for by the nearest one it has: "ＭＳ Ｐゴシック" by "MS PGothic", then by
// IPAPGothic, its proportional Japanese counterpart here.
QFont DialogFont(const char* pszFace, int nPointSize);

// A horizontal dialog unit is a quarter of the font's average width of the 52
// letters A-Z and a-z, a vertical one an eighth of its height.
class CDialogUnits {
  public:
    explicit CDialogUnits(const QFont& font);
    int X(int nUnits) const;
    int Y(int nUnits) const;
    QRect Rect(int x, int y, int cx, int cy) const;

  private:
    int m_nBaseX;
    int m_nBaseY;
};
