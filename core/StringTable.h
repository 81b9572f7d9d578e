#pragma once

#include <QString>

// Captions and fixed texts of the program by number, loaded once from the resource
// ":/zel/strings.tsv" (number, tab, text; "\r" and "\n" in a text stand for a carriage
// return and a line feed).
namespace StringTable {

// The text of a number; the empty text when the table lacks it.
QString text(int number);
bool contains(int number);

} // namespace StringTable
