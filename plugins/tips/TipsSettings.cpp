/*
 * Reads the reminder list and the column sizes from the settings ini, computes the auto layout,
 * and writes its two sizes back under [CS], all without widgets.
 */
#include "TipsSettings.h"
#include "IniInfo.h"
#include <algorithm>
#include <cmath>

namespace Std_TipsGL {

namespace {
const QString kCs = QStringLiteral("CS");

// Delphi's Round: halves to the even neighbour (the default rounding mode).
int roundHalfEven(double value) {
    // std::nearbyint uses the current rounding mode, by default nearest with ties to even: 364.5
    // gives 364 and 190.5 gives 190.
    return int(std::nearbyint(value));
}
} // namespace

TTipsSettings ReadTipsSettings(const QString& iniPath) {
    TTipsSettings settings;
    // Missing keys fall back to 488 and 208, the same as the struct defaults.
    settings.columnWidth = IniInfo::ReadInteger(iniPath, kCs, QStringLiteral("LWidth"), 488);
    settings.boxHeight = IniInfo::ReadInteger(iniPath, kCs, QStringLiteral("GBHeight"), 208);
    for (const auto& [name, column] : IniInfo::ReadSectionValues(iniPath, QStringLiteral("TipsData"))) {
        TTipsBox box;
        box.name = name;
        // Compared exactly, so "r" or an empty value puts the box in the left column.
        box.right = column == QLatin1String("R");
        box.sql = IniInfo::ReadString(iniPath, QStringLiteral("TDSql"), name).trimmed();
        settings.boxes.append(box);
    }
    return settings;
}

TTipsAutoLayout AutoLayout(int areaWidth, int areaHeight, int leftCount, int rightCount, int storedHeight) {
    TTipsAutoLayout layout;
    // Each column gets half the width less 18: 800 gives 400 - 18 = 382.
    layout.columnWidth = roundHalfEven(areaWidth / 2.0 - 18);
    const int fuller = std::max(leftCount, rightCount);
    // The fuller column shares the height less 28: 628 with three left boxes gives 600 / 3 = 200.
    layout.boxHeight = fuller > 0 ? roundHalfEven((areaHeight - 28) / double(fuller)) : storedHeight;
    return layout;
}

void SaveAutoLayout(const QString& iniPath, const TTipsAutoLayout& layout) {
    IniInfo::WriteString(iniPath, kCs, QStringLiteral("LWidth"), QString::number(layout.columnWidth));
    IniInfo::WriteString(iniPath, kCs, QStringLiteral("GBHeight"), QString::number(layout.boxHeight));
}

} // namespace Std_TipsGL
