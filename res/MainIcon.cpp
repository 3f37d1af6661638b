// The program's icon: a dark red stick that reaches from the upper left down
// into a yellow box in the lower right, both outlined in grey, on a bright
// green ground. Two images in the standard 16-colour palette, with no
// transparent pixel.

#include "res/ProgramResources.h"
#include "res/Resource.h"

namespace {

const char* const kLargeImage[] = {"32 32 16 1",
                                   "0 c #000000",
                                   "1 c #800000",
                                   "2 c #008000",
                                   "3 c #808000",
                                   "4 c #000080",
                                   "5 c #800080",
                                   "6 c #008080",
                                   "7 c #C0C0C0",
                                   "8 c #808080",
                                   "9 c #FF0000",
                                   "a c #00FF00",
                                   "b c #FFFF00",
                                   "c c #0000FF",
                                   "d c #FF00FF",
                                   "e c #00FFFF",
                                   "f c #FFFFFF",
                                   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "aa888aaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "a81118aaaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "a811118aaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "a8111118aaaaaaaaaaaaaaaaaaaaaaaa",
                                   "aa8111118aaaaaaaaaaaaaaaaaaaaaaa",
                                   "aaa8111118aaaaaaaaaaaaaaaaaaaaaa",
                                   "aaaa8111118aaaaaaaaaaaaaaaaaaaaa",
                                   "aaaaa8111118aaaaaaaaaaaaaaaaaaaa",
                                   "aaaaaa8111118aaaaaaaaaaaaaaaaaaa",
                                   "aaaaaaa8111118aaaaaaaaaaaaaaaaaa",
                                   "aaaaaaaa8111118aaaaaaaaaaaaaaaaa",
                                   "aaaaaaaaa8111118aaaaaaaaaaaaaaaa",
                                   "aaaaaaaaaa8111118aaaaaaaaaaaaaaa",
                                   "aaaaaaaaaaa8111118aaaaaaaaaaaaaa",
                                   "aaaaaaaaaaaa818888888888888888aa",
                                   "aaaaaaaaaaaaa88bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8bbbbbbbbbbbbbb8aa",
                                   "aaaaaaaaaaaaaa8888888888888888aa",
                                   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};

const char* const kSmallImage[] = {
    "16 16 16 1",       "0 c #000000",      "1 c #800000",      "2 c #008000",
    "3 c #808000",      "4 c #000080",      "5 c #800080",      "6 c #008080",
    "7 c #C0C0C0",      "8 c #808080",      "9 c #FF0000",      "a c #00FF00",
    "b c #FFFF00",      "c c #0000FF",      "d c #FF00FF",      "e c #00FFFF",
    "f c #FFFFFF",      "a88aaaaaaaaaaaaa", "8118aaaaaaaaaaaa", "81118aaaaaaaaaaa",
    "a81118aaaaaaaaaa", "aa81118aaaaaaaaa", "aaa81118aaaaaaaa", "aaaa81118aaaaaaa",
    "aaaaa81118aaaaaa", "aaaaaa888888888a", "aaaaaaa8bbbbbb8a", "aaaaaaa8bbbbbb8a",
    "aaaaaaa8bbbbbb8a", "aaaaaaa8bbbbbb8a", "aaaaaaa8bbbbbb8a", "aaaaaaa88888888a",
    "aaaaaaaaaaaaaaaa"};

const char* const* const kImages[] = {kLargeImage, kSmallImage};

} // namespace

const IconResource g_mainIcon = {IDR_MAINFRAME, kImages};
