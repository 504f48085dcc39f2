#pragma once
#include <QList>
#include <QString>

// What the reminders dashboard shows, read from Config/TipsData.ini:
// [TipsData] name=L|R (file order), [TDSql] name=SELECT..., [CS] LWidth,
// GBHeight. No widgets, so the rules are tested on their own.
namespace Std_TipsGL {

struct TTipsBox {
    QString name;
    bool right = false; // only "R" puts a box into the right column
    QString sql;        // empty: the box shows an empty grid
};

struct TTipsSettings {
    QList<TTipsBox> boxes;
    int columnWidth = 488;
    int boxHeight = 208;
};

TTipsSettings ReadTipsSettings(const QString& iniPath);

// "自动布局": two columns sharing the visible width, boxes sharing the height
// of the fuller column (halves to even). Without reminders the box height
// stays `storedHeight` (there is nothing to divide by).
struct TTipsAutoLayout {
    int columnWidth = 0;
    int boxHeight = 0;
};
TTipsAutoLayout AutoLayout(int areaWidth, int areaHeight, int leftCount, int rightCount, int storedHeight);
void SaveAutoLayout(const QString& iniPath, const TTipsAutoLayout& layout);

} // namespace Std_TipsGL
