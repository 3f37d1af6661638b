/*
 * Opens the properties window on paths in a temporary tree and checks its labels, button and
 * modality. The call under test returns only success or failure, so the tests find the dialog
 * among the children of the owner they passed in. Each test calls TestApplication() before it
 * makes a widget, since Qt allows no QWidget without a QApplication.
 */
#include "platform/desktop/PropertiesWindow.h"
#include "support/TempTree.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each label's text, in the window's order.
QStringList Texts(QDialog* window) {
    QStringList texts;
    // The search is recursive and returns field names and values alike, so callers look a text up
    // by its content, not by its position.
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(properties_window_test, shows_the_file_over_its_owner) {
    TestApplication();
    CTempTree tree;
    // The name holds markup, which a label that guessed rich text would not show as written. The
    // content is five letters and a newline, hence the 6 bytes expected below.
    tree.File("sub/a <b>.txt", "hello\n");
    // Set outright, because the mode of a new file depends on the umask; 0640 must come out as
    // -rw-r-----.
    ASSERT_EQ(chmod(tree.Path("sub/a <b>.txt").c_str(), 0640), 0);
    QWidget owner;
    ASSERT_TRUE(ShowPropertiesWindow(&owner, tree.Path("sub/a <b>.txt")));
    auto windows = owner.findChildren<QDialog*>();
    ASSERT_EQ(windows.size(), 1);
    QDialog* window = windows.front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal()) << "the main window must stay usable";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("a <b>.txt のプロパティ"));
    QStringList texts = Texts(window);
    for (const QString& expected :
         {QStringLiteral("a <b>.txt"), QString::fromStdString(tree.Path("sub")),
          QStringLiteral("6 バイト"), QStringLiteral("-rw-r----- (0640)")})
        EXPECT_TRUE(texts.contains(expected))
            << expected.toStdString() << " in " << texts.join('|').toStdString();
    // Only the MIME name in brackets is fixed here; the wording around it is left open.
    EXPECT_FALSE(texts.filter(QStringLiteral("(text/plain)")).isEmpty())
        << texts.join('|').toStdString();
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("a <b>.txt")) {
            // text() returns the raw string whatever the format, so finding the name above does
            // not prove that it is drawn literally.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
}

// Every text of the window's own is Japanese, whatever Qt's language: the
// labels in their order, and the button that closes it.
TEST(properties_window_test, labels_and_button_are_japanese) {
    TestApplication();
    CTempTree tree;
    tree.File("a.txt", "x");
    QWidget owner;
    ASSERT_TRUE(ShowPropertiesWindow(&owner, tree.Path("a.txt")));
    auto* window = owner.findChild<QDialog*>();
    ASSERT_NE(window, nullptr);
    auto* form = window->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    for (int nRow = 0; nRow < form->rowCount(); ++nRow) {
        auto* label = qobject_cast<QLabel*>(form->itemAt(nRow, QFormLayout::LabelRole)->widget());
        // A widget of another type leaves a marker in its place, so the comparison below fails
        // with the row visible.
        labels << (label ? label->text() : QStringLiteral("(no label)"));
    }
    // One joined string checks the texts, their number and their order together.
    EXPECT_EQ(labels.join('|').toStdString(),
              "名前:|場所:|種類:|サイズ:|更新日時:|アクセス日時:|状態変更日時:|アクセス許可:");
    auto buttons = window->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text().toStdString(), "閉じる");
    // click() runs directly connected slots before it returns, so no event loop is needed before
    // the next check.
    buttons.front()->click();
    EXPECT_TRUE(window->isHidden()) << "the button must close the window";
}

TEST(properties_window_test, folder_path_is_named_by_its_last_part) {
    TestApplication();
    CTempTree tree;
    tree.Folder("music/b");
    QWidget owner;
    // After the trailing slash the last part is empty, yet the name must still be "b" and the
    // place "music".
    ASSERT_TRUE(ShowPropertiesWindow(&owner, tree.Path("music/b/")));
    QStringList texts = Texts(owner.findChild<QDialog*>());
    EXPECT_TRUE(texts.contains(QStringLiteral("b")));
    EXPECT_TRUE(texts.contains(QString::fromStdString(tree.Path("music"))));
    EXPECT_TRUE(texts.contains(QStringLiteral("フォルダ")));
}

TEST(properties_window_test, a_path_that_names_nothing_shows_nothing) {
    TestApplication();
    CTempTree tree;
    QWidget owner;
    EXPECT_FALSE(ShowPropertiesWindow(&owner, tree.Path("gone.txt")));
    EXPECT_FALSE(ShowPropertiesWindow(&owner, ""));
    // A refused call must not leave a hidden dialog behind under the owner either.
    EXPECT_TRUE(owner.findChildren<QDialog*>().isEmpty());
}

} // namespace
