#pragma once
// Switches a test program's texts, the program's and Qt's, to one language, as
// the program does at its start when the locale asks for it.

#include "platform/system/text/Translation.h"
#include "platform/window/QtTexts.h"

#include <gtest/gtest.h>
#include <string>

// "ja": the source texts, which the tests' locale (C.UTF-8) asks for; any
// other: the build's catalogue of that language.
inline void ShowTextsIn(const std::string& strLanguage) {
    if (strLanguage == "ja")
        EXPECT_EQ(LoadProgramTexts(), "ja");
    else
        EXPECT_TRUE(LoadTranslation(std::string(VELBRINA_TRANSLATIONS_DIR) + "/velbrina_" +
                                    strLanguage + ".qm"));
    EXPECT_TRUE(LoadQtTexts(strLanguage));
}
