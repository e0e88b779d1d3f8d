#pragma once

#include <QString>

namespace vb {

// A text with carriage return and line feed pairs as a Qt label or text box
// shows it: one line break each.
inline QString ShownText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace vb
