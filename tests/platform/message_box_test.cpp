/*
 * Opens message boxes through MessageBoxA and AfxMessageBox and checks both the value returned and
 * what the box looked like. Every test first hands AnswerNextBox an answer and a SeenBox, and only
 * then makes the call, because the call gives its result once the box has been answered. The
 * answer clicks or types while the box is open, and the SeenBox keeps the box's properties for the
 * checks that follow. Language and application font outlast a test, so the tests that change them
 * set them back at their end.
 */
#include "platform/window/DialogUnits.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WidgetHandle.h"
#include "platform/window/WinApp.h"
#include "support/Language.h"
#include "support/SeenMessageBox.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Presses a key in the active box. The button that the key answers is pressed
// after a short animation; a key that answers nothing would leave the box open,
// so it is closed late with no answer, which no row expects.
void PressKey(QMessageBox* box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Alt with a letter goes through the shortcuts, which only the active window gets.
    box->activateWindow();
    // This is a failure that does not return: the key and the closing timer below must still
    // follow, or the box would stay open and the call that opened it would never come back.
    if (!QTest::qWaitForWindowActive(box))
        ADD_FAILURE() << "the box did not become the active window";
    QTest::keyClick(box, key, modifiers);
    // The box is the timer's context, so Qt drops the callback if the box is destroyed within the
    // five seconds, and a key that worked reports nothing late.
    QTimer::singleShot(5000, box, [box] {
        ADD_FAILURE() << "the key answered nothing";
        box->done(0);
    });
}

// No is the default here, so a row that expects IDYES cannot pass by the default button being
// taken; its click or key must have reached Yes.
TEST(message_box_test, warning_box_asks_yes_or_no_with_no_as_default) {
    TestApplication();
    QWidget owner;
    // The handle stands for the owner widget in the call below, which is how the box comes to have
    // &owner as its parent. Its message handler does nothing.
    CWidgetHandle handle(&owner, [](UINT, WPARAM, LPARAM) {});
    struct Row {
        const char* pszAnswer;
        std::function<void(QMessageBox*)> answer;
        int nResult;
    } rows[] = {
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, IDYES},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, IDNO},
        {"Enter takes the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
         IDNO},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, IDNO},
        {"Y key", [](QMessageBox* box) { PressKey(box, Qt::Key_Y); }, IDYES},
        {"N key", [](QMessageBox* box) { PressKey(box, Qt::Key_N); }, IDNO},
        {"Alt+Y", [](QMessageBox* box) { PressKey(box, Qt::Key_Y, Qt::AltModifier); }, IDYES},
        {"Alt+N", [](QMessageBox* box) { PressKey(box, Qt::Key_N, Qt::AltModifier); }, IDNO},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszAnswer);
        SeenBox seen;
        AnswerNextBox(seen, row.answer);
        // A path may look like markup; it must be shown as it is.
        int nResult =
            MessageBoxA(handle.Handle(), "/tmp/<b>x</b>.exe\n\xE8\xA1\xA8",
                        "\xE7\xA2\xBA\xE8\xAA\x8D", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        // The checks below read what was recorded from an open box, so they mean nothing if none
        // was seen.
        ASSERT_TRUE(seen.bShown);
        EXPECT_EQ(nResult, row.nResult);
        EXPECT_EQ(seen.parent, &owner);
        // The bytes E8 A1 A8 come back as the single character 表, so the narrow text is read as
        // UTF-8.
        EXPECT_EQ(seen.strText, QStringLiteral("/tmp/<b>x</b>.exe\n表"));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.strTitle, QStringLiteral("確認"));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, QMessageBox::No);
        // The letter after & is the access key, which the Alt+Y and Alt+N rows rely on.
        EXPECT_EQ(seen.buttonTexts[QMessageBox::Yes], QStringLiteral("はい(&Y)"));
        EXPECT_EQ(seen.buttonTexts[QMessageBox::No], QStringLiteral("いいえ(&N)"));
    }
}

// The buttons are Qt's, in the language of Qt's catalogue; their access keys
// answer in each.
TEST(message_box_test, buttons_speak_the_language_of_the_texts) {
    TestApplication();
    struct Row {
        const char* pszLanguage;
        const char* pszYes;
        const char* pszNo;
    } rows[] = {{"ja", "はい(&Y)", "いいえ(&N)"}, {"en", "&Yes", "&No"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszLanguage);
        ShowTextsIn(row.pszLanguage);
        SeenBox seen;
        // Y is the access key of both はい(&Y) and &Yes. As MB_DEFBUTTON2 makes No the default,
        // IDYES can only come from the key.
        AnswerNextBox(seen, [](QMessageBox* box) { PressKey(box, Qt::Key_Y); });
        EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO | MB_DEFBUTTON2), IDYES);
        EXPECT_EQ(seen.buttonTexts[QMessageBox::Yes], QString::fromUtf8(row.pszYes));
        EXPECT_EQ(seen.buttonTexts[QMessageBox::No], QString::fromUtf8(row.pszNo));
        // An answer serves one box, so the second box gets its own answer and its own record.
        SeenBox seenOk;
        AnswerNextBox(seenOk, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OK), IDOK);
        EXPECT_EQ(seenOk.buttonTexts[QMessageBox::Ok], QStringLiteral("OK"));
    }
    // Other tests expect Japanese button texts without choosing a language themselves.
    ShowTextsIn("ja");
}

// A message box and a menu, windows that no template describes, take the
// dialogs' face of the language: the template's Japanese one, or the desktop's
// for a translation; so does every control inside them.
TEST(message_box_test, boxes_and_menus_take_the_dialogs_face_of_the_language) {
    TestApplication();
    DialogTemplate dialog{};
    dialog.pszFont = "ＭＳ Ｐゴシック";
    dialog.wPointSize = 9;
    // Taken before SetApplicationFont changes anything. QFontInfo gives the family really used,
    // which can differ from the one asked for.
    const QString desktop =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    // If the desktop used this face too, both rows would expect the same family and the test could
    // not tell them apart.
    ASSERT_NE(desktop, "IPAPGothic");
    for (const auto& [pszLanguage, family] :
         {std::pair{"ja", QStringLiteral("IPAPGothic")}, {"en", desktop}}) {
        SCOPED_TRACE(pszLanguage);
        ShowTextsIn(pszLanguage);
        // Called after the language is chosen, since the same template must give a different face
        // in each round.
        SetApplicationFont(dialog);
        QStringList faces;
        SeenBox seen;
        // The fonts are read inside the answer, while the box and its children still exist; the
        // click comes last because it ends the box.
        AnswerNextBox(seen, [&faces](QMessageBox* box) {
            for (QWidget* pWidget : box->findChildren<QWidget*>())
                faces << QFontInfo(pWidget->font()).family();
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO | MB_ICONWARNING), IDYES);
        // Without this, an empty list would pass the next check as 0 equal to 0.
        EXPECT_GT(faces.size(), 3);
        // filter() keeps the names that contain the family, so equal sizes mean that no widget has
        // another face.
        EXPECT_EQ(faces.filter(family).size(), faces.size()) << faces.join(", ").toStdString();
        QMenu menu;
        menu.addAction(QStringLiteral("m"));
        EXPECT_EQ(QFontInfo(menu.font()).family(), family);
    }
    ShowTextsIn("ja");
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// With neither MB_DEFBUTTON2 nor an icon flag, Return gives Yes and the box has no icon.
TEST(message_box_test, first_button_is_default_unless_the_second_is_asked_for) {
    TestApplication();
    SeenBox seen;
    AnswerNextBox(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDYES);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.parent, nullptr);
}

TEST(message_box_test, app_box_has_no_owner_and_the_program_name_as_caption) {
    TestApplication();
    SeenBox seen;
    AnswerNextBox(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(AfxMessageBox("\xE3\x83\xA1\xE3\x83\xA2\xE3\x83\xAA\xE4\xB8\x8D\xE8\xB6\xB3"), IDOK);
    ASSERT_TRUE(seen.bShown);
    EXPECT_EQ(seen.parent, nullptr);
    // No CWinApp exists in this test, so the caption is the name of the test program.
    EXPECT_EQ(seen.strTitle, QStringLiteral("message_box_test"));
    EXPECT_EQ(seen.strText, QStringLiteral("メモリ不足"));
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.buttonTexts[QMessageBox::Ok], QStringLiteral("OK"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST(message_box_test, app_box_is_captioned_with_the_name_the_application_gives) {
    TestApplication();
    // The object is not passed to AfxMessageBox; that it exists during the call is enough to
    // change the caption.
    CWinApp app("Velbrina");
    SeenBox seen;
    AnswerNextBox(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(AfxMessageBox("t"), IDOK);
    EXPECT_EQ(seen.strTitle, QStringLiteral("Velbrina"));
}

TEST(message_box_test, unsupported_buttons_show_nothing) {
    TestApplication();
    SeenBox seen;
    // Should a box open after all, this closes it, so the test fails instead of hanging.
    AnswerNextBox(seen, [](QMessageBox* box) { box->close(); });
    const UINT MB_OKCANCEL = 1;
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OKCANCEL), 0);
    // Lets queued events run before the check, so that a box opened late would count as well.
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen.bShown);
}

} // namespace
