#include "VnQuery.h"
#include <QFile>
#include <QString>

class QWidget;
class TDBAction;

// The report library's print entry: appends "report<TAB>rows<TAB>Sa_AutoNum"
// to the file named by VN_FAKE_PRINT_LOG and reports success.
extern "C" Q_DECL_EXPORT int ShowPrnList(QWidget*, TDBAction*, TVnQuery* data, const QString* reportName) {
    QFile log(qEnvironmentVariable("VN_FAKE_PRINT_LOG"));
    if (!data || !reportName || !log.open(QIODevice::Append))
        return -1;
    data->First();
    const QString line = *reportName + u'\t' + QString::number(data->RecordCount()) + u'\t' +
                         data->FieldByName(QStringLiteral("Sa_AutoNum")).AsString() + u'\n';
    log.write(line.toUtf8());
    return 1;
}
