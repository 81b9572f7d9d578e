#pragma once

#include <QString>

// Captions and fixed texts of the program by number, loaded once from the resource
// ":/zel/strings.tsv" (number, tab, text; "\r" and "\n" in a text stand for a carriage
// return and a line feed).
namespace StringTable {

// The text of a number; the empty text when the table lacks it, after telling the handler
// of missing numbers.
QString text(int number);
bool contains(int number);

// Told of every number asked for that the table lacks. The program has none and shows the
// empty text; the tests install one that fails the test that asked. Gives the handler it
// replaces.
using Falta = void (*)(int number);
Falta alFaltar(Falta handler);

} // namespace StringTable
