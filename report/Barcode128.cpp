/*
 * Encodes printable ASCII text as Code 128 set B. Symbols frames the character values with start
 * B, the checksum and stop; Widths looks each value up in the width table; Modules expands the
 * widths into one character per module; and Image paints the modules as black columns between
 * quiet zones. Each step yields empty output for unencodable text, so an empty string or a
 * character outside 32..126 ends as a null image.
 */
#include "Barcode128.h"

namespace VnReport::Barcode128 {

namespace {

const int kStartB = 104;
const int kStop = 106;
// Blank modules on each side of the bars, counted into the image width.
const int kQuietModules = 10;

// Bar, space, bar, space, bar, space widths of each symbol value.
const char* const kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Empty text is refused as well as any character outside printable ASCII.
bool encodable(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return !text.isEmpty();
}

} // namespace

QString Widths(int value) {
    // Values outside 0..106 give an empty string, so Modules adds nothing for them.
    if (value < 0 || value > kStop)
        return {};
    return QString::fromLatin1(kWidths[value]);
}

// Example: "A" has value 65 − 32 = 33, so the sum is 104 + 33 × 1 = 137 and the check value 137
// mod 103 = 34.
int Checksum(const QString& text) {
    int sum = kStartB;
    for (int i = 0; i < text.size(); ++i)
        sum += (text.at(i).unicode() - 32) * (i + 1);
    return sum % 103;
}

QList<int> Symbols(const QString& text) {
    if (!encodable(text))
        return {};
    // For "A" this gives 104, 33, 34, 106.
    QList<int> symbols{kStartB};
    for (const QChar c : text)
        symbols << c.unicode() - 32;
    symbols << Checksum(text) << kStop;
    return symbols;
}

QString Modules(const QString& text) {
    QString modules;
    for (const int symbol : Symbols(text)) {
        const QString widths = Widths(symbol);
        // Even positions are bars and odd ones spaces: a width 3 at position 0 adds "111", at
        // position 1 adds "000".
        for (int i = 0; i < widths.size(); ++i)
            modules += QString(widths.at(i).digitValue(), i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return modules;
}

QImage Image(const QString& text, int moduleWidth, int height) {
    const QString modules = Modules(text);
    if (modules.isEmpty() || moduleWidth < 1 || height < 1)
        return {};
    // Width is (modules + 2 × 10 quiet modules) × moduleWidth pixels; each bar is shifted right
    // past the left quiet zone.
    QImage image((modules.size() + 2 * kQuietModules) * moduleWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int m = 0; m < modules.size(); ++m) {
        if (modules.at(m) != QLatin1Char('1'))
            continue;
        const int x0 = (kQuietModules + m) * moduleWidth;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x0 + moduleWidth; ++x)
                image.setPixel(x, y, qRgb(0, 0, 0));
    }
    return image;
}

} // namespace VnReport::Barcode128
