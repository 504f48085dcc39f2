#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;
class TVnGridQuery;

// Cells lined up under the columns of a table view: the x range of a
// column in this widget's coordinates, following scrolling and moves.
class TGridColumnStrip : public QWidget {
public:
    TGridColumnStrip(QTableView* view, QWidget* parent);
    // x and width of a model column in this widget; width 0 when hidden.
    QRect cellRect(int column) const;
    int viewportLeft() const;
    int viewportRight() const;

protected:
    QTableView* m_view;
};

// The footer row: the sums of the summed columns, red and bold on the
// window colour. Sums are asked for after the rows have been painted.
class TGridFooter : public TGridColumnStrip {
public:
    TGridFooter(QTableView* view, QWidget* parent);
    void setQuery(TVnGridQuery* query) { m_query = query; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TVnGridQuery> m_query;
    bool m_scheduled = false;
};

// The filter row: one edit per column; Enter in any of them applies what
// the whole row shows, so a box cleared without Enter is not left behind.
class TGridFilterRow : public TGridColumnStrip {
public:
    // Texts of every column; gives the columns whose text was not usable.
    using Apply = std::function<QList<int>(const QStringList& texts)>;
    TGridFilterRow(QTableView* view, QWidget* parent, Apply apply);
    // Rebuilds the edits for the current columns, keeping their texts.
    void rebuild(const QStringList& texts);
    void relayout();
    QLineEdit* edit(int column) const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyAll();
    Apply m_apply;
    QList<QLineEdit*> m_edits;
};
