#pragma once
// On X11, Qt offers a "text/uri-list" also as "text/plain" and
// "text/x-moz-url", so that a paste of a copied file into a text field would
// take its URL. While the clipboard holds a file list, the requests for the
// clipboard's targets are answered here with exactly the formats placed, and a
// request for any text form of the data is refused: a text paste gives
// nothing, and file managers find their formats as before. Without an X11
// connection (Wayland, offscreen) this does nothing.

#include <QStringList>

// The formats of the file list now on the clipboard, or none when the
// clipboard holds no file list of ours. For the user-interface thread.
void OfferOnlyTheseFormats(const QStringList& formats);
