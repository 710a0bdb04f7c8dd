/*
 * Loads a compiled-in picture from :/pictures/; empty bytes for an empty or missing name.
 */
#include "platform/ui/kit.h"

#include <QFile>

namespace platform {

Bytes PictureResource(const Text& name) {
    QFile file(":/pictures/" + QString::fromStdString(name));
    if (name.empty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace platform
