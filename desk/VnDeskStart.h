#pragma once

class QApplication;

// The program from its arguments to the end of the main window: home
// (--home DIR, else VNDESK_HOME, else the executable's folder), message
// service, connection test, session, login dialog, main window. Returns the
// process exit code. No main window is made without a successful login.
int RunVnDesk(QApplication& app);
