#pragma once

#include "Value.h"

#include <QString>

// The pieces the complementary sheets build their fixed-column lines from. A Null value reads
// as nothing everywhere: a line never fails on a missing value.
namespace CImpCompTexto {

// n times the character; n blanks.
QString repite(QChar c, int n);
QString blancos(int n);
// The text right-aligned in width blanks; a longer text whole.
QString alinea(const QString &texto, int width);
// The first or last n characters; a shorter text whole, not padded.
QString primeros(const QString &texto, int n);
QString ultimos(const QString &texto, int n);
// The value as text ("" for a Null), numbers in their plain regional form ("1234,5").
QString texto(const Value &v);
// A number with the mask "0000": an integer zero-filled to four digits; any other text as
// it stands.
QString cuatroDigitos(const Value &v);
// A number with "#,##0" and the given decimals ("1.234,50"); "" for a Null.
QString conMiles(const Value &v, int decimales);
// A number with "0" and the given decimals, no grouping ("0,2500"); "" for a Null.
QString sinMiles(const Value &v, int decimales);

} // namespace CImpCompTexto
