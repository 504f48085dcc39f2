/*
 * A frame's hint is kept as a dynamic property; a null frame reads as empty and ignores writes.
 */
#include "Sdiintf.h"
#include <QVariant>

namespace {
constexpr char HintProperty[] = "hint";
}

QString FrameHint(const QObject* frame) {
    return frame ? frame->property(HintProperty).toString() : QString();
}

void SetFrameHint(QObject* frame, const QString& hint) {
    if (frame)
        frame->setProperty(HintProperty, hint);
}
