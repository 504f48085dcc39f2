/*
 * Holds six fixed colour schemes and turns each into a Qt palette and a style sheet. It also
 * applies one scheme to the whole application and locates the navigation icon files. stored() is
 * the single lookup that every skin function uses, and it maps any out-of-range index to the
 * default. fill() substitutes a scheme's colours into the style sheet template. Apply records the
 * chosen index in g_current, which Active, Current and CurrentItem read.
 */
#include "VnWinSkin.h"
#include "IniInfo.h"
#include <QApplication>
#include <QHash>
#include <QStyleFactory>

namespace {

// -1 means no skin has been applied yet; Apply only ever stores an index within 0 to Count-1.
int g_current = -1;

const TSkinItem& stored(int index) {
    static const TSkinItem items[TSkinStore::Count] = {
        {"风格1", "#dfe8f6", "#ffffff", "#1b2a3d", "#d4e1f4", "#3d6db5", "#c9dcf6", "#8fb2e3", "#3d6db5",
         "#ffffff", "#7d9fd0"},
        {"风格2", "#eceef1", "#ffffff", "#22262b", "#e2e5ea", "#6f7c8d", "#f6f7f9", "#c5cbd4", "#646d7a",
         "#ffffff", "#a4acb8"},
        {"风格3", "#eef2e2", "#fbfcf6", "#283018", "#e2e9cc", "#6b8a34", "#e6edcf", "#b4c689", "#5f7d2c",
         "#ffffff", "#a3b57a"},
        {"风格4", "#e6eff9", "#ffffff", "#15253a", "#dbe8f7", "#3a86d6", "#eef5fd", "#b9d3f1", "#2e6db4",
         "#ffffff", "#99bbe3"},
        {"风格5", "#3b3f45", "#2b2e33", "#e8e8e8", "#4a4f57", "#4f8fd9", "#555b64", "#33373d", "#1f2226",
         "#f0f0f0", "#23262a"},
        {"风格6", "#fbf1e6", "#fffaf4", "#3a2616", "#f6e2cc", "#d7782c", "#fde8d0", "#f2b67a", "#c0601a",
         "#ffffff", "#e0a56c"},
    };
    // Any bad index gives DefaultIndex; for example stored(-1) and stored(6) both return entry 3.
    return items[(index >= 0 && index < TSkinStore::Count) ? index : TSkinStore::DefaultIndex];
}

// Widgets of the main window are addressed by object name (nbMain, pcMain,
// sbMain, pnPic); everything else gets the general rules.
const char* const StyleTemplate = R"(
QWidget { color: {text}; }
QMainWindow, QDialog { background: {window}; }
QToolTip { color: {text}; background: {base}; border: 1px solid {border}; }
QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QDateTimeEdit, QTextEdit, QPlainTextEdit {
    background: {base}; border: 1px solid {border}; border-radius: 2px; padding: 2px 3px;
    selection-background-color: {highlight}; }
QLineEdit:focus, QComboBox:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid {header}; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {navTop}, stop:1 {button});
    border: 1px solid {border}; border-radius: 3px; padding: 4px 14px; }
QPushButton:hover { border: 1px solid {header}; }
QPushButton:pressed { background: {navBottom}; }
QToolBar { background: {button}; border: none; spacing: 2px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }
QToolButton:hover { border: 1px solid {border}; background: {navTop}; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {navTop}, stop:1 {button});
    border: none; border-right: 1px solid {border}; border-bottom: 1px solid {border}; padding: 3px; }
QTableView, QTreeView, QListView { background: {base}; alternate-background-color: {window};
    gridline-color: {border}; selection-background-color: {highlight}; selection-color: #ffffff; }
QGroupBox { border: 1px solid {border}; border-radius: 3px; margin-top: 1.3em; padding-top: 2px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 3px; }
QMenu { background: {base}; border: 1px solid {border}; }
QMenu::item:selected { background: {highlight}; color: #ffffff; }
QSplitter::handle { background: {border}; }
#pnPic { background: {header}; }
#nbMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {navTop}, stop:1 {navBottom});
    border-right: 1px solid {border}; }
#nbMain #nbHeader { background: {header}; color: {headerText}; font-weight: bold; padding: 4px 6px; }
#nbMain #nbHeader QLabel, #nbMain #nbHeader QToolButton { color: {headerText}; border: none; }
#nbMain #nbHeader QToolButton { font-size: 11pt; font-weight: bold; padding: 0 5px; }
#nbMain #nbHeader QToolButton:hover { background: rgba(255, 255, 255, 0.22); border: 1px solid {headerText}; }
#nbMain #nbItems { background: transparent; border: none; }
#nbMain #nbItems::item { border-radius: 3px; padding: 2px; }
#nbMain #nbItems::item:hover { background: {navTop}; border: 1px solid {border}; }
#nbMain #nbItems::item:selected { background: {highlight}; color: #ffffff; }
#nbMain QToolButton#nbGroupButton { text-align: left; padding: 4px 6px; border: none;
    border-top: 1px solid {border};
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {navTop}, stop:1 {button}); }
#nbMain QToolButton#nbGroupButton:hover { background: {navBottom}; }
#nbMain QToolButton#nbGroupButton:checked { background: {header}; color: {headerText}; }
#nbMain #nbOverflow { border-top: 1px solid {border}; background: {button}; }
#pcMain::pane { border: 1px solid {border}; background: {window}; top: -1px; }
#pcMain QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {navTop}, stop:1 {navBottom});
    border: 1px solid {border}; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px;
    padding: 4px 8px; margin-right: 2px; }
#pcMain QTabBar::tab:selected { background: {header}; color: {headerText}; }
#pcMain #lbWelcome { color: {header}; font-size: 22pt; font-weight: bold; }
#sbMain { background: {button}; border-top: 1px solid {border}; }
#sbMain QLabel { padding: 0 4px; }
)";

// Each "{name}" placeholder is replaced by that colour's "#rrggbb" text from QColor::name(); for
// example "{border}" becomes the skin's border colour.
QString fill(const TSkinItem& s) {
    const QHash<QString, QColor> colours = {
        {"window", s.window},         {"base", s.base},     {"text", s.text},           {"button", s.button},
        {"highlight", s.highlight},   {"navTop", s.navTop}, {"navBottom", s.navBottom}, {"header", s.header},
        {"headerText", s.headerText}, {"border", s.border},
    };
    QString sheet = QString::fromUtf8(StyleTemplate);
    // The braces make each placeholder exact, so "{header}" never matches inside "{headerText}",
    // and the hash's iteration order does not matter.
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        sheet.replace("{" + it.key() + "}", it.value().name());
    return sheet;
}

} // namespace

QStringList TSkinStore::Names() {
    // Names are in table order, so position i in this list is the index to pass to Item, Palette
    // and Apply.
    QStringList names;
    for (int i = 0; i < Count; ++i)
        names.append(stored(i).name);
    return names;
}

TSkinItem TSkinStore::Item(int index) {
    return stored(index);
}

QString TSkinStore::StyleSheet(int index) {
    // The sheet is built anew on every call; nothing is cached.
    return fill(stored(index));
}

QPalette TSkinStore::Palette(int index) {
    const TSkinItem& s = stored(index);
    // Starts from a default palette; roles not set below keep their default colours.
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.text);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::AlternateBase, s.window);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.text);
    p.setColor(QPalette::ToolTipBase, s.base);
    p.setColor(QPalette::ToolTipText, s.text);
    // Placeholder text and the disabled colours below use the border colour, so inactive text
    // looks faded in every skin.
    p.setColor(QPalette::PlaceholderText, s.border);
    p.setColor(QPalette::Highlight, s.highlight);
    // Selected text is white in every skin, matching selection-color in the style sheet.
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, s.border);
    // darker(130) divides the colour's value by 1.3, so the Dark role is a deeper shade of the
    // border.
    p.setColor(QPalette::Dark, s.border.darker(130));
    p.setColor(QPalette::Disabled, QPalette::Text, s.border);
    p.setColor(QPalette::Disabled, QPalette::WindowText, s.border);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, s.border);
    return p;
}

void TSkinData::Apply(int index) {
    // Normalised before it is stored, so after the first call g_current is always a valid index.
    if (index < 0 || index >= TSkinStore::Count)
        index = TSkinStore::DefaultIndex;
    // Stored before the application check, so Current reports the choice even in a program without
    // a QApplication, where nothing visible changes.
    g_current = index;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // The style is set before the palette so that the skin's palette is the one left in force; if
    // Fusion cannot be created, the current style stays.
    if (QStyle* fusion = QStyleFactory::create("Fusion"))
        QApplication::setStyle(fusion);
    QApplication::setPalette(TSkinStore::Palette(index));
    // Set on the application, so the sheet reaches every widget, including module frames, on top
    // of the palette.
    app->setStyleSheet(TSkinStore::StyleSheet(index));
}

bool TSkinData::Active() {
    return g_current >= 0;
}

int TSkinData::Current() {
    return g_current;
}

TSkinItem TSkinData::CurrentItem() {
    // Before any Apply, g_current is -1, so this returns the default skin.
    return stored(g_current);
}

// For example, index 7 with large false gives SysPath() + "NavIcons/16/07.png"; numbers are
// zero-padded to two digits.
QString TNavIcons::FileName(int index, bool large) {
    return IniInfo::SysPath() + (large ? "NavIcons/32/" : "NavIcons/16/") +
           QString::number(index).rightJustified(2, '0') + ".png";
}

QPixmap TNavIcons::Large(int index) {
    // An out-of-range index gives a null pixmap without touching the disk; a missing file also
    // gives a null pixmap.
    return (index >= 0 && index < Count) ? QPixmap(FileName(index, true)) : QPixmap();
}

QPixmap TNavIcons::Small(int index) {
    return (index >= 0 && index < Count) ? QPixmap(FileName(index, false)) : QPixmap();
}

QIcon TNavIcons::Icon(int index) {
    QIcon icon;
    const QPixmap large = Large(index);
    const QPixmap small = Small(index);
    // Only the pixmaps that loaded are added; if neither loaded, the icon is null.
    if (!large.isNull())
        icon.addPixmap(large);
    if (!small.isNull())
        icon.addPixmap(small);
    return icon;
}
