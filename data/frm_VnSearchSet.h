#pragma once
#include "VnDbExport.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

// "查询设置": reorders the search fields of one field-list section and
// stores the module's "默认查询" switch (partial matching by default).
class VNDB_EXPORT TfrmVnSearchSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVnSearchSet(QWidget* parent = nullptr);

    // The section being edited; set before the dialog is shown.
    QString sItemTmp;
    // The search definition file; empty for Config/Search.ini.
    QString IniFileName;

    QListWidget* lbItem;
    QListWidget* lbValue; // hidden, parallel to lbItem
    QCheckBox* cbMh;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnTop;
    QPushButton* btnBottom;

    // Display names in the order shown.
    QStringList Items() const;

public slots:
    void MoveUp();
    void MoveDown();
    void MoveTop();
    void MoveBottom();
    void Save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void moveTo(int from, int to);
    QString iniFile() const;
    bool m_loaded = false;
};

// Shows the settings dialog for `section`, then refills `combo` with the
// fields in the order shown when the dialog closed (also after "取消", which
// writes nothing) and selects the first.
VNDB_EXPORT void RunSearchSet(const QString& section, QComboBox* combo, const QString& iniFile = QString());
