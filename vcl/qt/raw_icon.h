// The program's window icon, made from raw pixels compiled into its resources.
//
// A folder holds one file for each size: "<side>x<side>.argb", side×side pixels of
// premultiplied ARGB32 in the machine's byte order, nothing else. Reading them needs no image
// reader, so no image-format plugin and no icon-engine plugin is loaded at start; and a size
// becomes a pixmap only when the desktop asks for it (X11 asks for every size, a title bar for
// one, the offscreen platform for none).
#pragma once

#include <QIcon>
#include <QString>

// The icon of every well-formed file in folder; a null icon when there is none.
QIcon RawPixelIcon(const QString& folder);
