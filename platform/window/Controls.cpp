#include "platform/window/Controls.h"

#include "platform/system/messages/WindowMessages.h"
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "platform/window/AccessibleNames.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/DisplayText.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/StatusText.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <climits>

namespace {

// The text a static control shows for its text: without SS_NOPREFIX an "&"
// marks the access key and is not shown.
QString StaticDisplayText(const QString& text, bool bNoPrefix) {
    return bNoPrefix ? text : WithoutAccessKeyMark(text);
}

class CEditNative final : public CNativeWindow {
  public:
    CEditNative(CWnd* pWnd, QLineEdit* pEdit) : CNativeWindow(pWnd, pEdit), m_pEdit(pEdit) {}

  protected:
    QString ShownText() const override { return m_pEdit->text(); }
    void Show(const QString& text) override {
        m_pEdit->setText(text);
        // As on Windows, a set text is shown from its start.
        m_pEdit->setCursorPosition(0);
    }

  private:
    QLineEdit* m_pEdit;
};

class CButtonNative final : public CNativeWindow {
  public:
    CButtonNative(CWnd* pWnd, QAbstractButton* pButton)
        : CNativeWindow(pWnd, pButton), m_pButton(pButton) {}

    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (!m_pButton->isCheckable())
            return CNativeWindow::DefaultProcessing(message, wParam, lParam);
        if (message == BM_GETCHECK)
            return m_pButton->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        if (message == BM_SETCHECK) {
            // The program's own setting is no click, as on the first
            // platform: its handlers set boxes that have handlers of their own.
            const QSignalBlocker noClick(m_pButton);
            m_pButton->setChecked(wParam != 0);
            return 0;
        }
        return CNativeWindow::DefaultProcessing(message, wParam, lParam);
    }

  protected:
    QString ShownText() const override { return m_text; }
    void Show(const QString& text) override {
        m_text = text;
        m_pButton->setText(text);
        if (m_pButton->isCheckable())
            return;
        // A push button too narrow for its text shows an ellipsis in its
        // place, as a short face; the whole text stays what a screen reader
        // and the tooltip say, and its access key still clicks the button.
        const QString whole = WithoutAccessKeyMark(text);
        const int nMargin =
            m_pButton->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_pButton);
        const bool bFits = QFontMetrics(m_pButton->font()).horizontalAdvance(whole) + 2 * nMargin <=
                           m_pButton->width();
        m_pButton->setAccessibleName(bFits ? QString() : whole);
        m_pButton->setToolTip(bFits ? QString() : whole);
        if (!bFits) {
            m_pButton->setText(QStringLiteral("…"));
            m_pButton->setShortcut(QKeySequence::mnemonic(text));
        }
    }

  private:
    QAbstractButton* m_pButton;
    QString m_text;
};

class CGroupBoxNative final : public CNativeWindow {
  public:
    CGroupBoxNative(CWnd* pWnd, QGroupBox* pBox) : CNativeWindow(pWnd, pBox), m_pBox(pBox) {}

  protected:
    QString ShownText() const override { return m_pBox->title(); }
    void Show(const QString& text) override { m_pBox->setTitle(text); }

  private:
    QGroupBox* m_pBox;
};

class CStaticNative final : public CNativeWindow {
  public:
    CStaticNative(CWnd* pWnd, QLabel* pLabel, bool bNoPrefix, bool bIcon)
        : CNativeWindow(pWnd, pLabel), m_pLabel(pLabel), m_bNoPrefix(bNoPrefix), m_bIcon(bIcon) {}

    void SetTextAfter(const QString& first, const std::string& bytes) {
        m_first = first;
        SetText(bytes);
        m_first.clear();
    }

  protected:
    QString ShownText() const override { return m_text; }
    void Show(const QString& text) override {
        m_text = text;
        if (m_bIcon)
            return;
        // A label that names a field gives it its access key, as Qt's labels
        // do for their buddies; any other shows its text without the marks.
        ShowLabelText(m_pLabel,
                      m_pLabel->buddy() != nullptr && !m_bNoPrefix
                          ? text
                          : StaticDisplayText(text, m_bNoPrefix),
                      m_first);
    }

  private:
    QLabel* m_pLabel;
    bool m_bNoPrefix;
    bool m_bIcon;
    QString m_text;
    // What a screen reader hears before the text being set, if anything.
    QString m_first;
};

class CComboNative final : public CNativeWindow {
  public:
    CComboNative(CWnd* pWnd, QComboBox* pCombo) : CNativeWindow(pWnd, pCombo), m_pCombo(pCombo) {}

    // A list-only box gives its selected item, whose bytes are kept with it.
    std::string Text() const override {
        if (m_pCombo->isEditable())
            return CNativeWindow::Text();
        const int nIndex = m_pCombo->currentIndex();
        return nIndex < 0 ? std::string() : m_pCombo->itemData(nIndex).toByteArray().toStdString();
    }

    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case CB_ADDSTRING:
            return AddString(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        case CB_SETCURSEL: {
            const int nIndex = static_cast<int>(wParam);
            if (nIndex >= 0 && nIndex < m_pCombo->count()) {
                m_pCombo->setCurrentIndex(nIndex);
                return nIndex;
            }
            m_pCombo->setCurrentIndex(-1);
            return CB_ERR;
        }
        case CB_GETCURSEL:
            return m_pCombo->currentIndex() < 0 ? CB_ERR : m_pCombo->currentIndex();
        default:
            return CNativeWindow::DefaultProcessing(message, wParam, lParam);
        }
    }

  protected:
    QString ShownText() const override {
        return m_pCombo->isEditable() ? m_pCombo->lineEdit()->text() : m_pCombo->currentText();
    }
    void Show(const QString& text) override {
        if (m_pCombo->isEditable()) {
            m_pCombo->setEditText(text);
            m_pCombo->lineEdit()->setCursorPosition(0);
        }
    }

  private:
    // Qt selects the first item added to an empty box, and shows it in the
    // edit field; here an added item changes neither the selection nor the
    // edit text.
    LRESULT AddString(const char* pszText) {
        const int nSelected = m_pCombo->currentIndex();
        const QString editText = m_pCombo->isEditable() ? m_pCombo->lineEdit()->text() : QString();
        m_pCombo->addItem(DisplayText(pszText), QByteArray(pszText));
        WidenList();
        if (nSelected < 0)
            m_pCombo->setCurrentIndex(-1);
        if (m_pCombo->isEditable())
            m_pCombo->setEditText(editText);
        return m_pCombo->count() - 1;
    }

    // The box keeps its template's width, and an item may be wider: the list
    // drops down as wide as its longest item, so that none is cut short.
    void WidenList() {
        QAbstractItemView* pView = m_pCombo->view();
        int nWidth = 0;
        for (int i = 0; i < m_pCombo->count(); ++i)
            nWidth = std::max(nWidth, pView->sizeHintForIndex(pView->model()->index(i, 0)).width());
        nWidth += 2 * pView->frameWidth();
        if (m_pCombo->count() > m_pCombo->maxVisibleItems())
            nWidth += pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pView);
        pView->setMinimumWidth(nWidth);
    }

    QComboBox* m_pCombo;
};

// A list of items, one selected or none; each item shows its text decoded.
class CListNative final : public CNativeWindow {
  public:
    CListNative(CWnd* pWnd, QListWidget* pList) : CNativeWindow(pWnd, pList), m_pList(pList) {}

    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) override {
        const int nIndex = static_cast<int>(wParam);
        switch (message) {
        case LB_ADDSTRING:
            m_pList->addItem(DisplayText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""));
            return m_pList->count() - 1;
        case LB_DELETESTRING:
            if (nIndex < 0 || nIndex >= m_pList->count())
                return LB_ERR;
            delete m_pList->takeItem(nIndex);
            return m_pList->count();
        case LB_SETCURSEL:
            m_pList->setCurrentRow(nIndex >= 0 && nIndex < m_pList->count() ? nIndex : -1);
            return m_pList->currentRow() < 0 ? LB_ERR : m_pList->currentRow();
        case LB_GETCURSEL:
            return m_pList->currentRow() < 0 || !m_pList->currentItem()->isSelected()
                       ? LB_ERR
                       : m_pList->currentRow();
        default:
            return CNativeWindow::DefaultProcessing(message, wParam, lParam);
        }
    }

  protected:
    // A list has no text of its own, as on the first platform.
    QString ShownText() const override { return QString(); }
    void Show(const QString&) override {}

  private:
    QListWidget* m_pList;
};

// Windows edit fields take no text drops; a drop there is the dialog's.
void RefuseDrops(QLineEdit* pEdit) {
    pEdit->setAcceptDrops(false);
}

QWidget* MakeButton(const DialogItem& item, QWidget* pParent, CWnd* pWnd,
                    std::unique_ptr<CNativeWindow>& pNative) {
    switch (item.dwStyle & BS_TYPEMASK) {
    case BS_GROUPBOX: {
        auto* pBox = new QGroupBox(pParent);
        // A frame over its neighbours: clicks and right clicks go through it.
        pBox->setAttribute(Qt::WA_TransparentForMouseEvents);
        pBox->setFocusPolicy(Qt::NoFocus);
        // The caption sits on the frame's top line, which runs through the
        // middle of the caption, as the templates were laid out for.
        const int nHalfLine = QFontMetrics(pParent->font()).height() / 2;
        pBox->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                           "QGroupBox::title { subcontrol-origin: margin;"
                           " left: %2px; padding: 0 2px; }")
                .arg(nHalfLine)
                .arg(nHalfLine / 2 + 2));
        pNative = std::make_unique<CGroupBoxNative>(pWnd, pBox);
        return pBox;
    }
    case BS_AUTOCHECKBOX: {
        auto* pCheck = new QCheckBox(pParent);
        pNative = std::make_unique<CButtonNative>(pWnd, pCheck);
        return pCheck;
    }
    default: {
        auto* pButton = new QPushButton(pParent);
        // A push button with the focus takes Enter for itself; otherwise
        // Enter clicks the default button.
        pButton->setAutoDefault(true);
        pButton->setDefault((item.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        pNative = std::make_unique<CButtonNative>(pWnd, pButton);
        return pButton;
    }
    }
}

QWidget* MakeStatic(const DialogItem& item, QWidget* pParent, CWnd* pWnd,
                    std::unique_ptr<CNativeWindow>& pNative) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setFocusPolicy(Qt::NoFocus);
    const bool bIcon = (item.dwStyle & SS_TYPEMASK) == SS_ICON;
    if (bIcon) {
        HICON hIcon = LoadIconA(AfxGetResourceHandle(), item.nIconId);
        if (hIcon != nullptr)
            pLabel->setPixmap(hIcon->large);
    } else {
        // Texts are never markup; SS_LEFT text wraps at word breaks.
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pLabel->setWordWrap((item.dwStyle & SS_TYPEMASK) == SS_LEFT);
        if ((item.pszText == nullptr || *item.pszText == '\0') && (item.dwStyle & WS_VISIBLE) != 0)
            MarkStatusLine(pLabel);
    }
    pNative =
        std::make_unique<CStaticNative>(pWnd, pLabel, (item.dwStyle & SS_NOPREFIX) != 0, bIcon);
    return pLabel;
}

QWidget* MakeEdit(const DialogItem& item, QWidget* pParent, CWnd* pWnd,
                  std::unique_ptr<CNativeWindow>& pNative) {
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setFrame((item.dwStyle & WS_BORDER) != 0);
    pEdit->setReadOnly((item.dwStyle & ES_READONLY) != 0);
    // A text the program sets is never cut; QLineEdit's default would cut it
    // at 32767 characters.
    pEdit->setMaxLength(INT_MAX);
    RefuseDrops(pEdit);
    pNative = std::make_unique<CEditNative>(pWnd, pEdit);
    return pEdit;
}

QWidget* MakeCombo(const DialogItem& item, QWidget* pParent, CWnd* pWnd,
                   std::unique_ptr<CNativeWindow>& pNative) {
    auto* pCombo = new QComboBox(pParent);
    if ((item.dwStyle & CBS_TYPEMASK) == CBS_DROPDOWN) {
        pCombo->setEditable(true);
        // What the user types stays as typed: no completion from the list
        // and no new items from Enter.
        pCombo->setCompleter(nullptr);
        pCombo->setInsertPolicy(QComboBox::NoInsert);
        pCombo->lineEdit()->setMaxLength(INT_MAX);
        RefuseDrops(pCombo->lineEdit());
    }
    pNative = std::make_unique<CComboNative>(pWnd, pCombo);
    return pCombo;
}

} // namespace

std::unique_ptr<CWnd> CreateControl(const DialogItem& item, const char* pszContext, CWnd* pDialog,
                                    QWidget* pDialogWidget, const CDialogUnits& units) {
    auto pWnd = std::make_unique<CWnd>();
    std::unique_ptr<CNativeWindow> pNative;
    QWidget* pWidget = nullptr;
    QRect geometry = units.Rect(item.nX, item.nY, item.nWidth, item.nHeight);
    switch (item.nClass) {
    case ControlClass::Button:
        pWidget = MakeButton(item, pDialogWidget, pWnd.get(), pNative);
        break;
    case ControlClass::Static:
        pWidget = MakeStatic(item, pDialogWidget, pWnd.get(), pNative);
        // An icon control takes the size of its icon.
        if ((item.dwStyle & SS_TYPEMASK) == SS_ICON)
            geometry.setSize(QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
        break;
    case ControlClass::Edit:
        pWidget = MakeEdit(item, pDialogWidget, pWnd.get(), pNative);
        break;
    case ControlClass::ListBox: {
        auto* pList = new QListWidget(pDialogWidget);
        pList->setSelectionMode(QAbstractItemView::SingleSelection);
        pNative = std::make_unique<CListNative>(pWnd.get(), pList);
        pWidget = pList;
        break;
    }
    case ControlClass::ComboBox: {
        pWidget = MakeCombo(item, pDialogWidget, pWnd.get(), pNative);
        // The template's height includes the drop-down list; the box itself
        // is as tall as one line of its font, with its frame.
        const int nLineHeight = QFontMetrics(pDialogWidget->font()).height();
        const int nListHeight = geometry.height() - (nLineHeight + 8);
        geometry.setHeight(nLineHeight + 8);
        static_cast<QComboBox*>(pWidget)->setMaxVisibleItems(
            std::max(1, nListHeight / (nLineHeight + 2)));
        break;
    }
    }
    pWidget->setGeometry(geometry);
    pWidget->setEnabled((item.dwStyle & WS_DISABLED) == 0);
    if (pWidget->focusPolicy() != Qt::NoFocus)
        pWidget->setFocusPolicy((item.dwStyle & WS_TABSTOP) != 0 ? Qt::StrongFocus
                                                                 : Qt::ClickFocus);
    pWidget->setVisible((item.dwStyle & WS_VISIBLE) != 0);

    CNativeWindow* pControl = pNative.get();
    AttachNative(pWnd.get(), std::move(pNative));
    pControl->SetText(TranslateText(pszContext, item.pszText != nullptr ? item.pszText : ""));

    const int nId = item.nId;
    const HWND hWndControl = pControl->Handle();
    auto notify = [pDialog, nId, hWndControl](WORD wCode) {
        pDialog->WindowProc(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nId), wCode),
                            reinterpret_cast<LPARAM>(hWndControl));
    };
    // A check box tells of every change of its state as its click, however
    // the change came: a click, the space bar, a screen reader's toggle (which
    // makes no click) or another program setting it; BM_SETCHECK excepted.
    if (auto* pCheck = qobject_cast<QCheckBox*>(pWidget))
        QObject::connect(pCheck, &QAbstractButton::toggled, pCheck,
                         [notify] { notify(BN_CLICKED); });
    else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        QObject::connect(pButton, &QAbstractButton::clicked, pButton,
                         [notify] { notify(BN_CLICKED); });
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        QObject::connect(pEdit, &QLineEdit::textChanged, pEdit, [notify] { notify(EN_CHANGE); });
    return pWnd;
}

void SetStatusTextAfter(CWnd* pStatus, const char* pszFirst, const char* pszText) {
    auto* pNative = dynamic_cast<CStaticNative*>(NativeOf(pStatus));
    if (pNative == nullptr) {
        pStatus->SetWindowTextA(pszText);
        return;
    }
    pNative->SetTextAfter(DisplayText(pszFirst), pszText);
}
