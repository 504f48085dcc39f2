// A stand-in report library whose exports answer 77: placed in a program
// home, it shows whether the bridges load code from there.
#include <QtGlobal>

class QWidget;
class QString;
class TDBAction;
class TVnQuery;

extern "C" Q_DECL_EXPORT int ShowPrnList(QWidget*, TDBAction*, TVnQuery*, const QString*) {
    return 77;
}
extern "C" Q_DECL_EXPORT int ShowPrnWidthNoForm(QWidget*, TDBAction*, TVnQuery*, const QString*, bool) {
    return 77;
}
extern "C" Q_DECL_EXPORT int ShowTjbbList(QWidget*, TDBAction*, const QString*) {
    return 77;
}
