// Run under an X server of its own (tests/e2e/actions_clipboard_x11.sh): the
// transfers put data on the real clipboard, and xclip, in another process,
// reads every form of it while this program still owns the clipboard.

#include "actions/ClipboardTransfers.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What xclip reads under the target. The event loop keeps running meanwhile:
// this program must answer xclip's request. A target that is not offered
// gives nothing (xclip then fails).
std::string ReadTarget(const char* pszTarget, bool bOffered = true) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), QString::fromLatin1(pszTarget)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        << "xclip did not end";
    if (bOffered) {
        EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    }
    return xclip.readAllStandardOutput().toStdString();
}

std::string PercentDecoded(const std::string& strUri) {
    std::string strBytes;
    for (std::size_t i = 0; i < strUri.size(); ++i) {
        if (strUri[i] == '%' && i + 2 < strUri.size()) {
            strBytes += static_cast<char>(std::stoi(strUri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            strBytes += strUri[i];
        }
    }
    return strBytes;
}

TEST(clipboard_x11_test, another_program_reads_the_path_as_text) {
    TestApplication();
    const std::string strPath = "/m\xC3\xBAsica/a b \xE8\xA1\xA8.mp3";
    ASSERT_TRUE(CopyTextToClipboard(nullptr, strPath.c_str()));
    EXPECT_EQ(ReadTarget("UTF8_STRING"), strPath);
    EXPECT_EQ(ReadTarget("text/plain"), strPath);

    // A name that is no UTF-8 keeps its bytes.
    const std::string strBytes = "/x/\x95\x5C\xFF.mp3";
    ASSERT_TRUE(CopyTextToClipboard(nullptr, strBytes.c_str()));
    EXPECT_EQ(ReadTarget("text/plain"), strBytes);
}

TEST(clipboard_x11_test, another_program_reads_the_file_list_in_every_form_byte_for_byte) {
    TestApplication();
    const std::vector<std::string> paths = {"/music/a b.mp3", "/x/\xFF%#.txt"};
    CStringArray files;
    for (int i = 0; i < 2; ++i)
        files.SetAtGrow(i, CString(paths[static_cast<std::size_t>(i)]));
    const std::string strUris = "file:///music/a%20b.mp3\nfile:///x/%FF%25%23.txt";
    struct Row {
        const char* pszName;
        DWORD dwEffect;
        const char* pszGnomeAction;
        const char* pszKde;
    } rows[] = {
        {"copy", DROPEFFECT_COPY, "copy", "0"},
        {"cut", DROPEFFECT_MOVE, "cut", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        PutFilesOnClipboard(nullptr, &files, row.dwEffect);

        const std::string strTargets = ReadTarget("TARGETS");
        for (const char* pszTarget :
             {"text/uri-list", "x-special/gnome-copied-files", "application/x-kde-cutselection"})
            EXPECT_NE(strTargets.find(pszTarget), std::string::npos) << pszTarget << " in\n"
                                                                     << strTargets;
        // No name of another system's formats reaches other programs.
        for (const char* pszForeign : {"CF_HDROP", "Preferred DropEffect"}) {
            EXPECT_EQ(strTargets.find(pszForeign), std::string::npos) << pszForeign << " in\n"
                                                                      << strTargets;
            EXPECT_EQ(ReadTarget(pszForeign, false), "") << pszForeign;
        }
        // A paste into a text field must take nothing (it used to get a
        // half-decoded URL): no text form is offered, nor given when asked for.
        for (const char* pszTextTarget : {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING",
                                          "STRING", "TEXT", "COMPOUND_TEXT", "text/x-moz-url"}) {
            EXPECT_EQ(("\n" + strTargets).find(std::string("\n") + pszTextTarget + "\n"),
                      std::string::npos)
                << pszTextTarget << " in\n"
                << strTargets;
            EXPECT_EQ(ReadTarget(pszTextTarget, false), "") << pszTextTarget;
        }

        const std::string strUriList = ReadTarget("text/uri-list");
        EXPECT_EQ(strUriList, "file:///music/a%20b.mp3\r\nfile:///x/%FF%25%23.txt\r\n");
        EXPECT_EQ(PercentDecoded(strUriList),
                  "file://" + paths[0] + "\r\nfile://" + paths[1] + "\r\n");
        EXPECT_EQ(ReadTarget("x-special/gnome-copied-files"),
                  row.pszGnomeAction + ("\n" + strUris));
        EXPECT_EQ(ReadTarget("application/x-kde-cutselection"), row.pszKde);
    }
}

} // namespace
