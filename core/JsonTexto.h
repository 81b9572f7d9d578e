#pragma once

class QByteArray;
class QString;

// JSON text written as QJsonDocument's compact form writes it, byte for byte, without building
// the document: a downloaded table or a big request would copy every cell twice through
// QJsonArray.
namespace JsonTexto {

// Appends `text` as a JSON string: the short escapes, \u00xx for the other control characters,
// UTF-8 for the rest, and \uxxxx for a surrogate without its pair.
void agregaCadena(QByteArray &out, const QString &text);

} // namespace JsonTexto
