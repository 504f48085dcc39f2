#pragma once
#include "RecordingMessageService.h"
#include "TestDatabase.h"
#include "TestHome.h"
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

// A temporary home with the shipped settings and a database on one engine
// (with the demo data when asked); messages are recorded.
class DialogFixture {
public:
    explicit DialogFixture(SqlDialect::Engine engine, bool demo = false) {
        home.copyDist();
        m_db = std::make_unique<TestDatabase>(engine);
        if (m_db->ok())
            m_db->install(demo);
    }
    bool ok() const { return m_db && m_db->ok(); }
    TDBAction& db() { return m_db->db(); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return db().ScalarQuery(sql, params).Value();
    }

    TestHome home;
    RecordingMessageService messages;

private:
    std::unique_ptr<TestDatabase> m_db;
};

// Runs `act` on the next modal dialog once it is shown (tests never block
// on exec()); `shown` tells whether one appeared. The watch ends with `owner`.
inline void OnNextModal(QObject* owner, const std::function<void(QWidget*)>& act, bool* shown = nullptr) {
    if (shown)
        *shown = false;
    auto* timer = new QTimer(owner);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        if (shown)
            *shown = true;
        act(modal);
    });
    timer->start();
}
