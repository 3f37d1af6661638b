#pragma once
// The program's texts in the user's language. The sources hold them in
// Japanese; a catalogue built by Qt's translation tools from res/'s .ts files
// gives another language's texts. Both programs read the catalogue with this
// reader, so the window and velbrina-draw always agree, and velbrina-draw
// needs no Qt for it.

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the catalogue; it stays the source text. lupdate reads the
// marker (as QT_TRANSLATE_NOOP), so that the context groups the texts for the
// translator. A lookup goes by the source text alone, unless it names the
// context: a text that two contexts translate differently ("オプション" as a
// dialog's title and as a group of the main window's) is looked up with its
// context.
#define TRANSLATABLE(context, text) text

// The language that the environment asks for, as the name of the catalogue in
// strFolder that serves it ("en" for velbrina_en.qm), or "" for the source
// texts. LANGUAGE (a list, first choice first) is consulted, unless the locale
// that LC_ALL, LC_MESSAGES or LANG (the first set) names is C or POSIX: scripts
// that set LC_ALL=C get the source texts whatever their session's LANGUAGE.
// Japanese, C, POSIX (C.UTF-8 too) and an unset locale give "". When neither
// LANGUAGE nor the locale names a language that has a catalogue, or is
// Japanese, the texts are English ("en"), if its catalogue is there. Where
// the source texts could not be shown (bSourceShown false: a terminal whose
// code set lacks Japanese), English stands in for them too.
std::string ChooseLanguage(const std::string& strFolder, bool bSourceShown = true);

// Where the catalogues lie, relative to the running executable's folder as the
// install puts them (../share/velbrina/translations); the build tree has them
// in the same place relative to its programs.
std::string TranslationsFolder();

// Replaces the process's catalogue with the one in the file; false (and no
// catalogue) when the file cannot be read or is no catalogue. Called before
// any other thread looks texts up.
bool LoadTranslation(const std::string& strPath);

// Chooses and loads the catalogue that the environment asks for, or drops the
// one loaded before when it asks for the source texts; returns the language of
// the texts shown from now on ("ja" for the source texts). bSourceShown as for
// ChooseLanguage.
std::string LoadProgramTexts(bool bSourceShown = true);

// Whether the texts shown are the source texts: no catalogue is loaded.
bool SourceTextsShown();

// The translation of a source text, or the text itself when the catalogue has
// none (or no catalogue is loaded). UTF-8; valid until the next load.
const char* TranslateText(const char* pszSource);
// The translation that the context gives the source text, else as above.
const char* TranslateText(const char* pszContext, const char* pszSource);

// The translation of a text that holds %1, %2 and so on, each replaced by its
// argument in one pass (an argument's own "%2" stays as it is).
std::string TranslateFormat(const char* pszSource, std::initializer_list<std::string_view> args);
