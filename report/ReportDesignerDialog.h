#pragma once
#include "ReportData.h"
#include "ReportDesignModel.h"
#include <QDialog>
#include <optional>

class QAction;
class QActionGroup;
class QMenuBar;
class QToolBar;

namespace VnReport {

class TReportDesignCanvas;
class TReportPropertyPanel;

// The designer window on one template file. Modal through ShowReportDesigner.
class VNREPORT_EXPORT TReportDesignerDialog : public QDialog {
    Q_OBJECT
public:
    TReportDesignerDialog(const QString& path, const TReportTemplate& report,
                          const QList<TReportDataSet>& sample, QWidget* parent = nullptr);

    TReportDesignModel& Model() { return m_model; }
    TReportDesignCanvas* Canvas() const { return m_canvas; }
    // True once the template was written.
    bool Saved() const { return m_saved; }

    // Writes the template (after the right check); false with the reason told.
    bool Save();
    // The edited template rendered over the sample, in the preview window.
    void Preview();
    // A new object of `type` on `band`; a picture first asks for its file.
    // The new object is selected; -1 when nothing was added.
    int PlaceObject(int band, ObjectType type, const QPointF& atInBand);
    int AddBand(BandType type);
    // The selected object, else the selected band; false when nothing was selected.
    bool DeleteSelection();

    // Whether reports may be designed: with a logged-in session the user
    // needs the right "报表设计" (told when missing); without one nobody is stopped.
    static bool MayDesign();

public slots:
    void reject() override;

private:
    void buildMenus(QMenuBar* menuBar, QToolBar* toolBar);
    void insertToolChosen(QAction* action);
    void selectionChanged();
    void modelEdited();
    void updateCaption();
    // When the template was changed: asks to save; false when the window stays.
    bool confirmClose();

    QString m_path;
    QList<TReportDataSet> m_sample;
    TReportDesignModel m_model;
    TReportDesignCanvas* m_canvas = nullptr;
    TReportPropertyPanel* m_panel = nullptr;
    QActionGroup* m_insertTools = nullptr;
    bool m_saved = false;
};

} // namespace VnReport
