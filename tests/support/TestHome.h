#pragma once
#include <QString>
#include <QTemporaryDir>

// A temporary program home for one test: sets IniInfo's home and a private
// key file, and restores nothing else (each test process owns its home).
class TestHome {
public:
    TestHome();
    QString path() const { return m_dir.path() + "/"; }
    QString file(const QString& relative) const { return path() + relative; }
    // Copies the shipped installation data (dist/) into the home.
    void copyDist() const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};
