/*
 * Gives each test a fresh temporary program home and points IniInfo and the key-file variable at
 * it. Tests can then fill the home with the shipped dist/ tree or with single files.
 */
#include "TestHome.h"
#include "IniInfo.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TestHome::TestHome() {
    IniInfo::SetHome(m_dir.path());
    // The key file is only named here, not created. It lies inside the temporary directory, so it
    // disappears with the home.
    qputenv("VNDESK_KEYFILE", QFile::encodeName(m_dir.path() + "/.key/secret.key"));
}

void TestHome::copyDist() const {
    const QString src = QString::fromLocal8Bit(qgetenv("VNDESK_SOURCE_DIR")) + "/dist";
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // `path()` ends in "/", so appending the path relative to dist/ mirrors the source tree
        // inside the home.
        const QString to = path() + QDir(src).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // `QFile::copy` does not overwrite, so files already written to the home keep their
        // content.
        QFile::copy(from, to);
    }
}

void TestHome::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString to = path() + relative;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile f(to);
    // Opening with WriteOnly truncates an existing file. A failed open is silently ignored.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
