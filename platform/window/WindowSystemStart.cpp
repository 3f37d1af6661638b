#include "platform/window/WindowSystemStart.h"

#include "platform/system/text/CodeSet.h"
#include "platform/system/text/Translation.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char kNoDisplay[] =
    TRANSLATABLE("WinApp", "ウィンドウを開けません: グラフィカルなセッション (X11 か Wayland) "
                           "の中で起動してください");

// A message of Qt's, kept whole until the application stands.
struct HeldMessage {
    QtMsgType type;
    std::string strFile;
    int nLine;
    std::string strFunction;
    std::string strCategory;
    QString text;
};

std::vector<HeldMessage> g_held;
// Qt's own handler, unless the program installed another.
QtMessageHandler g_usualHandler = nullptr;

// Qt's fatal message while it starts is the one that ends it for want of a
// platform it can open; the warnings before it (the display that could not be
// reached) would only repeat that.
void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "velbrina: %s\n", InLocaleCodeSet(TranslateText(kNoDisplay)).c_str());
        std::_Exit(1);
    }
    g_held.push_back({type, context.file ? context.file : "", context.line,
                      context.function ? context.function : "",
                      context.category ? context.category : "", text});
}

} // namespace

std::unique_ptr<QApplication> StartWindowSystem(int& argc, char** argv) {
    g_usualHandler = qInstallMessageHandler(HoldWhileStarting);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_usualHandler);
    for (const HeldMessage& message : g_held) {
        const QMessageLogContext context(message.strFile.c_str(), message.nLine,
                                         message.strFunction.c_str(), message.strCategory.c_str());
        g_usualHandler(message.type, context, message.text);
    }
    g_held.clear();
    return application;
}
