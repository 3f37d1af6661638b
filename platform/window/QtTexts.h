#pragma once
// Qt's own texts (the buttons of message boxes, the folder chooser) from Qt's
// catalogues, in the language of the program's texts, so that one window never
// mixes two languages.

#include <string>

// Installs Qt's catalogue for the language ("ja", "en"...) into the running
// application, in place of the one installed before; false when Qt has none
// for it, and Qt's texts stay in English.
bool LoadQtTexts(const std::string& strLanguage);
