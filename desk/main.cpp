// VnDesk: the stock and sales program.
#include "VnDeskStart.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("VnDesk");
    return RunVnDesk(app);
}
