#pragma once
#include <QString>
#include <QWidget>

namespace Invx_JbzlGL {

// A control named for the entity binding (column + "W").
template <class W> W* NamedControl(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace Invx_JbzlGL
