#pragma once
// The font of a dialog and the dialog units that its template is measured in.
// Internal to the window layer.

#include "platform/system/resources/Resources.h"

#include <QFont>
#include <QRect>

// The font a template's dialog is laid out in, in the language of the texts
// shown. The Japanese texts keep the template's face at its point size; a face
// that this system lacks is stood in for by the nearest one it has: "ＭＳ Ｐゴシック"
// by "MS PGothic", then by IPAPGothic, its proportional Japanese counterpart
// here. A translation lays out in the desktop's own user-interface font, as a
// translated template names its own language's face.
QFont DialogFont(const char* pszFace, int nPointSize);

// Gives the windows that no template describes (menus, message boxes, the
// properties window, Qt's own dialogs) the font of the template's dialogs, so
// that no window mixes two faces.
void SetApplicationFont(const DialogTemplate& dialog);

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
