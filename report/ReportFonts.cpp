/*
 * Turns a template font into a QFont whose family list is the template's family (宋体 when blank)
 * followed by two CJK families. On first use it registers Qt substitutions so that the Windows
 * Chinese family names, when not installed, resolve to those CJK families. ToQFont calls
 * installSubstitutes every time, and a static flag makes the registration run once per process.
 */
#include "ReportFonts.h"
#include <QFontDatabase>
#include <QStringList>

namespace VnReport::ReportFonts {

namespace {

const QString kSerifCjk = QStringLiteral("Noto Serif CJK SC");
const QString kSansCjk = QStringLiteral("Noto Sans CJK SC");

// The one place that maps the Windows Chinese families to installed ones.
void installSubstitutes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList serif{QStringLiteral("宋体"),        QStringLiteral("SimSun"),
                            QStringLiteral("新宋体"),      QStringLiteral("NSimSun"),
                            QStringLiteral("仿宋"),        QStringLiteral("FangSong"),
                            QStringLiteral("仿宋_GB2312"), QStringLiteral("楷体"),
                            QStringLiteral("KaiTi"),       QStringLiteral("楷体_GB2312")};
    const QStringList sans{QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("微软雅黑"),
                           QStringLiteral("Microsoft YaHei")};
    // Serif-style names try the serif CJK family first, then sans; the sans names below reverse
    // that order, and installed families get no substitution.
    for (const QString& family : serif)
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitutions(family, {kSerifCjk, kSansCjk});
    for (const QString& family : sans)
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitutions(family, {kSansCjk, kSerifCjk});
}

} // namespace

QFont ToQFont(const TReportFont& font, double pointSize) {
    installSubstitutes();
    QFont f;
    // Western families (Arial, Tahoma) lack Chinese glyphs: the Chinese
    // family behind them keeps the text readable.
    f.setFamilies({font.name.isEmpty() ? QStringLiteral("宋体") : font.name, kSerifCjk, kSansCjk});
    // An override wins only when positive, then the template size, else 9: pointSize -1 with
    // sizePt 0 gives 9 pt.
    f.setPointSizeF(pointSize > 0 ? pointSize : (font.sizePt > 0 ? font.sizePt : 9));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

} // namespace VnReport::ReportFonts
