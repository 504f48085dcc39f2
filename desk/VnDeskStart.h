#pragma once

class QApplication;
class QCoreApplication;

// The program from its arguments to the end of the main window: home
// (--home DIR, else VNDESK_HOME, else the executable's folder), message
// service, connection test, session, login dialog, main window. Returns the
// process exit code. No main window is made without a successful login.
int RunVnDesk(QApplication& app);

// Qt's own texts (file, print and colour dialogs, standard buttons) in
// Chinese, and the Chinese locale for the calendar's month and day names.
// False when the translations are not installed: Qt's dialogs then stay in
// English and nothing else changes.
bool InstallQtChineseTranslations(QCoreApplication& app);
