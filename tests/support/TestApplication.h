#pragma once
// The one application object of a test program, made on first use and never
// destroyed: what Qt makes up on the way (QTest's keyboard, the bus
// connection, static objects of a test) may outlive it at exit, and a
// destroyed application under them crashes the program as it ends.

#include "platform/window/QtTexts.h"
#include "support/TempTree.h"

#include <QApplication>
#include <cstdlib>

// XDG_RUNTIME_DIR points at a folder of this test program's own before the
// application is made: the clipboard lock kept there is never held by other
// tests or a desktop session on the same machine, and Qt makes no runtime
// folder of its own in /tmp. The folder goes at exit. Qt's own texts are
// Japanese, as the program shows them in the C locale that the tests run in.
inline QApplication& TestApplication() {
    static CTempTree runtime;
    static bool bPrivate = setenv("XDG_RUNTIME_DIR", runtime.Root().c_str(), 1) == 0;
    EXPECT_TRUE(bPrivate);
    static int argc = 1;
    static char name[] = "velbrina-test";
    static char* argv[] = {name, nullptr};
    static QApplication* pApplication = [] {
        auto* pApp = new QApplication(argc, argv);
        LoadQtTexts("ja");
        return pApp;
    }();
    return *pApplication;
}
