// The program's catalogues: which one the locale chooses, that the reader
// gives what Qt's own translator gives, and that every text of the resources
// has its English.
#include "platform/system/resources/WindowStyles.h"
#include "platform/system/text/Translation.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kFolder = VELBRINA_TRANSLATIONS_DIR;
const std::string kEnglish = kFolder + "/velbrina_en.qm";

struct Message {
    QString context;
    QString source;
    QString translation;
};

QString Unescaped(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The messages of the English .ts file, as a translator wrote them.
std::vector<Message> EnglishMessages() {
    QFile file(QStringLiteral(VELBRINA_TS_DIR "/velbrina_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<Message> messages;
    static const QRegularExpression context(QStringLiteral("<context>(.*?)</context>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression name(QStringLiteral("<name>(.*?)</name>"));
    static const QRegularExpression message(
        QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (const auto& block : context.globalMatch(text)) {
        const QString strContext = name.match(block.captured(1)).captured(1);
        for (const auto& found : message.globalMatch(block.captured(1)))
            messages.push_back(
                {strContext, Unescaped(found.captured(1)), Unescaped(found.captured(2))});
    }
    return messages;
}

class ScopedEnvironment {
  public:
    ScopedEnvironment() {
        for (const char* pszName : kNames)
            ::unsetenv(pszName);
    }
    ~ScopedEnvironment() {
        for (const char* pszName : kNames)
            ::unsetenv(pszName);
    }

  private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST(translation_test, the_locale_chooses_the_catalogue) {
    struct Row {
        const char* pszLanguage; // LANGUAGE
        const char* pszAll;      // LC_ALL
        const char* pszMessages; // LC_MESSAGES
        const char* pszLang;     // LANG
        const char* pszChosen;   // "" for the source texts
    } rows[] = {
        {nullptr, nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, nullptr, "C", ""},
        {nullptr, nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", ""},
        {nullptr, nullptr, nullptr, "ja_JP.SJIS", ""},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en_GB.ISO-8859-1@euro", "en"},
        {nullptr, nullptr, nullptr, "en", "en"},
        // No catalogue: English, which such a user reads more likely than Japanese.
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "ja", ""},
        {nullptr, nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "en"},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ""},
        {nullptr, "en_US.UTF-8", "C", "C", "en"},
        // An empty variable counts as unset.
        {"", "", "", "en_US.UTF-8", "en"},
        {"en", nullptr, nullptr, "ja_JP.UTF-8", "en"},
        {"ja", nullptr, nullptr, "en_US.UTF-8", ""},
        {"de:en_US:ja", nullptr, nullptr, "de_DE.UTF-8", "en"},
        {"de:ja:en", nullptr, nullptr, "de_DE.UTF-8", ""},
        {"de", nullptr, nullptr, "en_US.UTF-8", "en"},
        // A list with no language of ours leaves the choice to the locale.
        {"de:fr", nullptr, nullptr, "ja_JP.UTF-8", ""},
        {"de:fr", nullptr, nullptr, "fr_FR.UTF-8", "en"},
        // A script's LC_ALL=C holds against the session's LANGUAGE.
        {"en", "C", nullptr, "en_US.UTF-8", ""},
        {"en", nullptr, nullptr, nullptr, ""},
    };
    for (const Row& row : rows) {
        ScopedEnvironment clean;
        const std::pair<const char*, const char*> settings[] = {{"LANGUAGE", row.pszLanguage},
                                                                {"LC_ALL", row.pszAll},
                                                                {"LC_MESSAGES", row.pszMessages},
                                                                {"LANG", row.pszLang}};
        std::string strTrace;
        for (const auto& [pszName, pszValue] : settings) {
            if (pszValue == nullptr)
                continue;
            ::setenv(pszName, pszValue, 1);
            strTrace += std::string(pszName) + "=" + pszValue + " ";
        }
        EXPECT_EQ(ChooseLanguage(kFolder), row.pszChosen) << strTrace;
    }
    // Without the English catalogue the fallback is the source texts.
    ScopedEnvironment clean;
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(ChooseLanguage(kFolder + "/none"), "");
    // Where the source texts cannot be shown, English stands in for them, and
    // only then.
    for (const char* pszLang : {"C", "ja_JP.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
        ::setenv("LANG", pszLang, 1);
        EXPECT_EQ(ChooseLanguage(kFolder, false), "en") << pszLang;
    }
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(ChooseLanguage(kFolder + "/none", false), "");
}

// The reader and Qt's QTranslator read the built catalogue alike, and it holds
// the .ts file's every message, by its context and source text, and by its
// source text alone where no other context translates that text differently.
TEST(translation_test, the_reader_gives_what_qt_gives_for_every_message) {
    int argc = 1;
    char name[] = "translation_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString::fromStdString(kEnglish)));
    ASSERT_TRUE(LoadTranslation(kEnglish));
    const std::vector<Message> messages = EnglishMessages();
    EXPECT_GT(messages.size(), 50u);
    for (const Message& message : messages) {
        SCOPED_TRACE(message.source.toStdString());
        EXPECT_FALSE(message.translation.isEmpty());
        EXPECT_EQ(translator.translate(message.context.toUtf8().constData(),
                                       message.source.toUtf8().constData()),
                  message.translation);
        EXPECT_EQ(QString::fromUtf8(TranslateText(message.context.toUtf8().constData(),
                                                  message.source.toUtf8().constData())),
                  message.translation);
        const bool bOneTranslation =
            std::all_of(messages.begin(), messages.end(), [&](const Message& other) {
                return other.source != message.source || other.translation == message.translation;
            });
        if (bOneTranslation) {
            EXPECT_EQ(QString::fromUtf8(TranslateText(message.source.toUtf8().constData())),
                      message.translation);
        }
    }
    // The one text that two contexts translate apart: a group of the main
    // window and the title of the options dialog.
    EXPECT_STREQ(TranslateText("MainDialog", "オプション"), "Files");
    EXPECT_STREQ(TranslateText("OptionsDialog", "オプション"), "Options");
    // A context that the catalogue lacks finds the text by its source.
    EXPECT_STREQ(TranslateText("Elsewhere", "ファイルを引く"), "&Draw a File");
    EXPECT_EQ(LoadProgramTexts(), "ja");
}

// Every text of the templates, their lists and the string table that is not
// plain ASCII (the wildcard lists, "OK", the version line) is a text of the
// source language and must have its English.
TEST(translation_test, every_text_of_the_resources_has_its_english) {
    ASSERT_TRUE(LoadTranslation(kEnglish));
    std::vector<const char*> texts;
    const ResourceModule& module = *ProgramResources();
    for (const DialogTemplate& dialog : module.dialogs) {
        texts.push_back(dialog.pszCaption);
        for (const DialogItem& item : dialog.items)
            texts.push_back(item.pszText);
    }
    for (const DialogInit& init : module.dialogInits)
        for (const DialogInitEntry& entry : init.entries)
            texts.push_back(entry.pszText);
    for (const StringResource& string : module.strings)
        texts.push_back(string.pszText);
    int nSource = 0;
    for (const char* pszText : texts) {
        if (pszText == nullptr)
            continue;
        const std::string strText = pszText;
        const bool bAscii =
            std::all_of(strText.begin(), strText.end(), [](char c) { return (c & 0x80) == 0; });
        // The one plain ASCII text with English of its own: the version line,
        // whose English has a blank before the number.
        if (bAscii && strText.starts_with("Velbrina Version")) {
            EXPECT_EQ(TranslateText(pszText), "Velbrina Version " + strText.substr(16));
            continue;
        }
        if (bAscii) {
            EXPECT_STREQ(TranslateText(pszText), pszText);
            continue;
        }
        ++nSource;
        const std::string strEnglish = TranslateText(pszText);
        EXPECT_NE(strEnglish, strText) << "no English for " << strText;
        // Latin letters and typographic marks ("…"), no Japanese character.
        const QString english = QString::fromStdString(strEnglish);
        EXPECT_TRUE(std::all_of(english.begin(), english.end(),
                                [](QChar c) { return c.unicode() < 0x3000; }))
            << strText << " -> " << strEnglish;
    }
    EXPECT_GT(nSource, 15);
    EXPECT_EQ(LoadProgramTexts(), "ja");
}

// Titles in English take title case (as KDE's guidelines ask): the windows'
// captions, the group boxes, the push buttons and the items of the action
// list; every word begins with a capital but articles, short conjunctions and
// short prepositions inside the title.
TEST(translation_test, english_titles_and_actions_are_in_title_case) {
    ASSERT_TRUE(LoadTranslation(kEnglish));
    static const QRegularExpression smallWord(
        QStringLiteral("^(a|an|the|and|but|or|nor|for|so|yet|as|at|by|in|into|of|on|to|up|"
                       "from|with)$"));
    auto expectTitleCase = [](const char* pszSource) {
        QString english = QString::fromUtf8(TranslateText(pszSource));
        english.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const QStringList words =
            english.split(QRegularExpression(QStringLiteral("[\\s/]+")), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString& word = words[i];
            const bool bInside = i > 0 && i + 1 < words.size();
            if (!word[0].isLetter() || (bInside && smallWord.match(word).hasMatch()))
                continue;
            EXPECT_TRUE(word[0].isUpper()) << pszSource << " -> " << english.toStdString();
        }
    };
    const ResourceModule& module = *ProgramResources();
    int nTitles = 0;
    for (const DialogTemplate& dialog : module.dialogs) {
        expectTitleCase(dialog.pszCaption);
        for (const DialogItem& item : dialog.items) {
            // Kind 0 is a push button.
            const DWORD dwType = item.dwStyle & BS_TYPEMASK;
            if (item.nClass == ControlClass::Button &&
                (dwType == BS_GROUPBOX || dwType <= BS_DEFPUSHBUTTON)) {
                expectTitleCase(item.pszText);
                ++nTitles;
            }
        }
    }
    for (const DialogInit& init : module.dialogInits)
        for (const DialogInitEntry& entry : init.entries)
            if (entry.nIdc == IDC_ACTION) {
                expectTitleCase(entry.pszText);
                ++nTitles;
            }
    EXPECT_GT(nTitles, 15);
    EXPECT_EQ(LoadProgramTexts(), "ja");
}

TEST(translation_test, a_broken_catalogue_leaves_the_source_texts) {
    CTempTree tree;
    std::ifstream in(kEnglish, std::ios::binary);
    const std::string strWhole{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    ASSERT_GT(strWhole.size(), 40u);
    struct Row {
        const char* pszName;
        std::string strBytes;
    } rows[] = {
        {"empty", ""},
        {"not a catalogue", "[WindowData]\nObjectPath=/\n"},
        {"cut inside a message", strWhole.substr(0, strWhole.size() / 2)},
        {"cut inside a block header", strWhole.substr(0, 18)},
    };
    const char kSource[] = "ファイルを引く";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        ASSERT_TRUE(LoadTranslation(kEnglish));
        ASSERT_STRNE(TranslateText(kSource), kSource);
        tree.File("broken.qm", row.strBytes);
        EXPECT_FALSE(LoadTranslation(tree.Path("broken.qm")));
        EXPECT_STREQ(TranslateText(kSource), kSource);
    }
    EXPECT_FALSE(LoadTranslation(tree.Path("missing.qm")));
}

// A catalogue loaded before stays no longer than the locale asks for it.
TEST(translation_test, the_source_texts_replace_a_catalogue_loaded_before) {
    ScopedEnvironment clean;
    ::setenv("LC_ALL", "C", 1);
    const char kSource[] = "ファイルを引く";
    ASSERT_TRUE(LoadTranslation(kEnglish));
    ASSERT_STRNE(TranslateText(kSource), kSource);
    EXPECT_EQ(LoadProgramTexts(), "ja");
    EXPECT_STREQ(TranslateText(kSource), kSource);
}

TEST(translation_test, arguments_fill_the_places_of_the_translation) {
    ASSERT_TRUE(LoadTranslation(kEnglish));
    EXPECT_EQ(TranslateFormat("%1のファイルを発見、処理時間%2ミリ秒。", {"120", "35"}),
              "Files found: 120 in 35 ms. ");
    // An argument that holds a place of its own is not filled again.
    EXPECT_EQ(TranslateFormat("%1 はフォルダではありません", {"'%1%2'"}), "'%1%2' is not a folder");
    EXPECT_EQ(LoadProgramTexts(), "ja");
    EXPECT_EQ(TranslateFormat("%1のファイルを発見、処理時間%2ミリ秒。", {"7", "0"}),
              "7のファイルを発見、処理時間0ミリ秒。");
    // A place without an argument, and a lone % at the end, stay as they are.
    EXPECT_EQ(TranslateFormat("%1 %2 100%", {"a"}), "a %2 100%");
}

} // namespace
