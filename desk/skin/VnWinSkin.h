#pragma once
#include "VnWinSkinExport.h"
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The colours of one stored skin.
struct TSkinItem {
    QString name;      // "风格1" ... "风格6"
    QColor window;     // window and panel background
    QColor base;       // edit and list background
    QColor text;       // text on window and base
    QColor button;     // buttons and tool bars
    QColor highlight;  // selection
    QColor navTop;     // navigation bar and tab gradient, top
    QColor navBottom;  // and bottom
    QColor header;     // group headers, active tab, status bar
    QColor headerText; // text on header
    QColor border;     // frames and separators
};

// The six stored skins; index = the user's MySkinId (0-5).
class VNWINSKIN_EXPORT TSkinStore {
public:
    TSkinStore() = delete;
    static constexpr int Count = 6;
    static constexpr int DefaultIndex = 3;
    static QStringList Names();
    // Out-of-range indexes give the default skin.
    static TSkinItem Item(int index);
    static QString StyleSheet(int index);
    static QPalette Palette(int index);
};

// The skin in force for the whole application: a Qt style sheet plus a
// palette on the Fusion style, so dialogs and module frames follow it.
class VNWINSKIN_EXPORT TSkinData {
public:
    TSkinData() = delete;
    // Applies the stored skin `index` (out of range: the default) to the
    // running application and makes it the active skin.
    static void Apply(int index);
    static bool Active();
    static int Current();
    static TSkinItem CurrentItem();
};

// The 88 navigation icons (numbers 0-87), 32x32 and 16x16, shipped in
// Sys/NavIcons/32 and Sys/NavIcons/16 of the program home. A missing file
// gives an empty picture.
class VNWINSKIN_EXPORT TNavIcons {
public:
    TNavIcons() = delete;
    static constexpr int Count = 88;
    static QString FileName(int index, bool large);
    static QPixmap Large(int index);
    static QPixmap Small(int index);
    // Both sizes in one icon.
    static QIcon Icon(int index);
};
