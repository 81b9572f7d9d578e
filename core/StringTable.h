#pragma once

#include <QString>

// Captions and fixed texts of the program by number, loaded once from the resource
// ":/zel/strings.tsv" (number, tab, text; "\n" in a text stands for a line break).
namespace StringTable {

// The text of a number; the empty text when the table lacks it.
QString text(int number);
bool contains(int number);

} // namespace StringTable
