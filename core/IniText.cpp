/*
 * Reads, edits and writes INI text in one of two readings: Settings refuses constructs that
 * QSettings reads otherwise than written, Literal takes values as they stand. parse() splits the
 * bytes into lines and classify() gives each a kind, or a problem that empties the document.
 * Lookups and edits work on that list of lines, and text() joins each line with its own ending, so
 * untouched lines come out byte for byte. readFile() and writeFile() carry the bytes from and to
 * disk and report failures through errno and a Spanish text.
 */
#include "IniText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace Ini {
namespace {

// What both readings trim around names and values ("\v" and "\f" are not among it for
// QSettings).
bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c)
{
    // Folds ASCII letters only, so the result does not depend on the locale and the bytes of a
    // UTF-8 sequence pass unchanged: "É" and "é" stay different names.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool has(std::string_view text, std::string_view any)
{
    return text.find_first_of(any) != std::string_view::npos;
}

} // namespace

std::string normalizedPath(std::string_view path)
{
    std::string out;
    while (true) {
        // When no backslash is left, min() turns npos into the end of the text, so the last part
        // takes the same path as the others.
        const std::size_t end = std::min(path.find('\\'), path.size());
        const std::string_view part = trimmed(path.substr(0, end));
        if (!part.empty()) {
            if (!out.empty())
                out += '\\';
            out += part;
        }
        if (end == path.size())
            return out;
        path.remove_prefix(end + 1);
    }
}

namespace {

// The first byte that does not belong to UTF-8 text; npos when there is none.
std::size_t notUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        // The smallest code point that needs this many bytes. It catches overlong forms: C0 80
        // decodes to 0, which is below 0x80, and is refused.
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            return i;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            // A sequence cut off by the end of the text is reported at its lead byte, as the other
            // broken sequences are.
            if (i + k >= text.size())
                return i;
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (d & 0x3F);
        }
        // Besides overlong forms, this refuses the surrogates D800 to DFFF and anything above
        // 10FFFF, none of which UTF-8 may encode.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += more + 1;
    }
    return std::string_view::npos;
}

// QSettings reads "@Type(...)" as a value of that type ("@@" is the escape of a leading "@").
bool typeMark(std::string_view value)
{
    if (value.size() < 2 || value.front() != '@')
        return false;
    // Skips the letters after "@" and looks for a parenthesis: "@Size(" is a mark and so is "@(",
    // while "@home" is plain text.
    std::size_t i = 1;
    while (i < value.size() && std::isalpha(static_cast<unsigned char>(value[i])))
        ++i;
    return i < value.size() && value[i] == '(';
}

// The value as QSettings reads it, for the text a person writes as it reads: the text as it
// stands, or in one pair of quotes; "\\" and "\"" stand for "\" and quotes in both, and a
// leading "@@" for "@". These are the format's own escapes, the ones QSettings writes. Anything
// else it reads otherwise than written: nullopt, with *why.
std::optional<std::string> settingsValue(std::string_view raw, std::string *why)
{
    // Writes through `why` without a check, so the caller has to pass a valid pointer.
    const auto refuse = [why](const char *text) {
        *why = text;
        return std::nullopt;
    };
    const bool quoted = !raw.empty() && raw.front() == '"';
    std::string out;
    bool closed = false;
    for (std::size_t i = quoted ? 1 : 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\') {
            if (i + 1 == raw.size() || (raw[i + 1] != '\\' && raw[i + 1] != '"'))
                return refuse("una \"\\\" que no va antes de otra \"\\\" o de comillas se lee "
                              "como escape (escriba \"\\\\\" por cada \"\\\")");
            // Takes the escaped character and steps over it, so that the second half of "\\" is
            // not read as the start of another escape.
            out += raw[++i];
        } else if (c == '"') {
            // A bare quote may only be the very last character of a value that opened with one:
            // "a"b is refused at its second quote.
            if (!quoted || i + 1 != raw.size())
                return refuse("las comillas que no encierran todo el valor se quitan al leerlo "
                              "(escriba \\\" por cada comilla del valor)");
            closed = true;
        } else if (!quoted && c == ',') {
            return refuse("una coma fuera de comillas la parte en una lista (escriba el valor "
                          "entre comillas)");
        } else if (!quoted && c == ';') {
            return refuse("un punto y coma fuera de comillas empieza un comentario (escriba el "
                          "valor entre comillas)");
        } else {
            out += c;
        }
    }
    if (quoted && !closed)
        return refuse("las comillas que no encierran todo el valor se quitan al leerlo "
                      "(escriba \\\" por cada comilla del valor)");
    // Tested on the unescaped text, so the rule holds inside quotes too: "@@Size(1)" gives
    // "@Size(1)", with one "@" dropped.
    if (out.starts_with("@@"))
        return out.substr(1);
    if (typeMark(out))
        return refuse("una \"@\" al comienzo se lee como marca de tipo (escriba \"@@\")");
    return out;
}

// What QSettings writes for the text, read back by settingsValue as it was.
std::string settingsText(std::string_view value)
{
    // Doubles a leading "@" even where no type mark would follow, since settingsValue() drops one
    // of the two. The value @a,b is written as "@@a,b" with its quotes and reads back as @a,b.
    std::string out = value.starts_with('@') ? "@" : "";
    for (const char c : value) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    // A comma or semicolon outside quotes would be refused on reading, and blanks at the edges
    // would be trimmed by classify().
    const bool quoted = value.find_first_of(",;") != std::string_view::npos ||
                        (!value.empty() && (blank(value.front()) || blank(value.back())));
    return quoted ? '"' + out + '"' : out;
}

} // namespace

std::string describe(const Problem &problem, std::string_view file)
{
    std::string text = "En \"" + std::string(file) + "\"";
    if (problem.line > 0)
        text += ", línea " + std::to_string(problem.line);
    if (!problem.name.empty()) {
        text += ", la configuración \"" + problem.name + "\"";
        if (!problem.section.empty())
            text += " de la sección [" + problem.section + "]";
        text += " no se lee tal como está escrita: ";
    } else if (problem.header) {
        text += ", la sección [" + problem.section + "] no se lee tal como está escrita: ";
    } else {
        if (!problem.section.empty())
            text += " (sección [" + problem.section + "])";
        text += ": ";
    }
    return text + problem.why + ".";
}

bool Document::sameSection(std::string_view a, std::string_view b) const
{
    // "Run" and "RUN" are one section in the Literal reading and two in the Settings reading.
    if (m_reading == Reading::Literal)
        return sameName(a, b);
    // QSettings keeps the names of sections with their case; "General" holds the values before
    // the first section.
    const auto group = [](std::string_view s) { return sameName(s, "General") ? "" : s; };
    return group(a) == group(b);
}

// Reads one line, without its ending, as it would stand inside `section`. A refusal gives nullopt
// and fills `problem` if there is one. The document itself is not changed, which lets setValue()
// and insert() try out lines they have just built.
std::optional<Document::Line> Document::classify(std::string_view whole,
                                                  const std::string &section,
                                                  Problem *problem) const
{
    const auto refuse = [&](std::string sec, std::string name, std::string why,
                            bool header = false) {
        if (problem)
            *problem = Problem{0, std::move(sec), std::move(name), std::move(why), header};
        return std::nullopt;
    };
    const bool settings = m_reading == Reading::Settings;
    Line line;
    line.text = std::string(whole);
    const std::string_view t = trimmed(whole);
    if (t.empty())
        return line;
    // QSettings takes a "#" line for a name, or for an error when it has no "=".
    if (t.front() == ';' || (!settings && t.front() == '#')) {
        // Comments leave here, ahead of the control character check, which therefore does not
        // apply to them.
        line.kind = Kind::Comment;
        return line;
    }
    // QSettings trims some control characters where it keeps others, and drops a byte order
    // mark wherever it stands.
    if (settings && (std::any_of(whole.begin(), whole.end(),
                                 [](char c) { return (unsigned char)c < 0x20 && c != '\t'; }) ||
                     whole.find("\xEF\xBB\xBF") != std::string_view::npos))
        return refuse(section, {}, "lleva un carácter de control o una marca de orden de bytes");
    if (t.front() == '[') {
        // Settings ends the name at the first "]", so a comment may follow it. Literal needs the
        // "]" as the last character, which lets the name contain one: "[a]b]" names the section
        // "a]b", while "[x] ; note" is refused.
        const std::size_t close = settings ? t.find(']') : (t.back() == ']' ? t.size() - 1 : t.npos);
        if (close == std::string_view::npos)
            return refuse(std::string(t.substr(1)), {}, "le falta el \"]\" que cierra su nombre",
                          true);
        const std::string name(trimmed(t.substr(1, close - 1)));
        const std::string_view rest = trimmed(t.substr(close + 1));
        if (!rest.empty() && rest.front() != ';')
            return refuse(name, {}, "lleva texto después del \"]\"", true);
        if (name.empty())
            return refuse({}, {}, "no tiene nombre", true);
        if (settings && has(name, "%\\/[]\";"))
            return refuse(name, {}, "su nombre lleva \"%\", \"\\\", \"/\", corchetes, comillas o "
                                    "\";\", que se leen de otro modo",
                          true);
        if (!settings && normalizedPath(name) != name)
            return refuse(name, {}, "la clave tiene partes vacías o con blancos en los bordes",
                          true);
        line.kind = Kind::Section;
        line.section = name;
        return line;
    }
    // Only Settings allows values ahead of the first header; they carry an empty section name,
    // which sameSection() equates with "General".
    if (!settings && section.empty())
        return refuse({}, std::string(trimmed(t.substr(0, t.find('=')))),
                      "no está dentro de ninguna sección");
    // The first "=" divides the line, so "a=b=c" has the name "a" and the value "b=c".
    const std::size_t equals = t.find('=');
    if (equals == std::string_view::npos)
        return refuse(section, {},
                      "la línea no es una sección, un comentario ni \"nombre=valor\"");
    const std::string name(trimmed(t.substr(0, equals)));
    const std::string_view raw = trimmed(t.substr(equals + 1));
    if (name.empty())
        return refuse(section, {}, "un valor no tiene nombre");
    if (settings) {
        if (has(name, "%\\/\";"))
            return refuse(section, name, "su nombre lleva \"%\", \"\\\", \"/\", comillas o \";\", "
                                         "que se leen de otro modo");
        std::string why;
        std::optional<std::string> value = settingsValue(raw, &why);
        if (!value)
            return refuse(section, name, std::move(why));
        line.value = std::move(*value);
    } else {
        line.value = std::string(raw);
    }
    line.kind = Kind::Value;
    line.section = section;
    line.name = name;
    return line;
}

// Replaces the whole content of the document. It stops at the first line it cannot accept, leaves
// the reason in m_problem and returns false.
bool Document::parse(std::string_view bytes)
{
    m_lines.clear();
    m_problem.reset();
    const auto fail = [this](Problem problem) {
        // The lines already read are dropped, so a failed document answers lookups as an empty one
        // and not with half a file.
        m_lines.clear();
        m_problem = std::move(problem);
        return false;
    };
    if (m_reading == Reading::Settings) {
        if (const std::size_t bad = notUtf8(bytes); bad != std::string_view::npos)
            return fail({int(std::count(bytes.begin(), bytes.begin() + long(bad), '\n')) + 1, {},
                         {}, "no es texto UTF-8"});
    }
    std::string section;
    // Where each section and each value was first written, to tell one written twice.
    std::map<std::string, int> seenSections;
    std::map<std::pair<std::string, std::string>, int> seenValues;
    int number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t newline = bytes.find('\n');
        std::string_view text = bytes.substr(0, newline);
        // Takes the line feed away with the line. A text ending in "\n" therefore produces no
        // extra empty line, and a last line without one ends the loop.
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
        Line line;
        std::string end = newline == std::string_view::npos ? "" : "\n";
        // The carriage return moves from the text to the ending, so classify() does not see it and
        // text() can restore files that mix both endings.
        if (!end.empty() && !text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            end = "\r\n";
        }
        // QSettings ends a line at a lone carriage return as well.
        if (m_reading == Reading::Settings && text.find('\r') != std::string_view::npos)
            return fail({number, section, {}, "lleva un retorno de carro dentro de la línea"});
        Problem problem;
        std::optional<Line> read = classify(text, section, &problem);
        if (!read) {
            // classify() sees a single line and cannot know its number.
            problem.line = number;
            return fail(std::move(problem));
        }
        read->end = std::move(end);
        if (read->kind == Kind::Section) {
            section = read->section;
            // A repeated header is refused only in the Literal reading. Settings lets a section
            // continue further down, and there only a repeated value is an error.
            const std::string key = m_reading == Reading::Literal ? lowered(section) : section;
            const auto [first, added] = seenSections.emplace(key, number);
            if (!added && m_reading == Reading::Literal)
                return fail({number, section, {},
                             "está escrita dos veces (también en la línea " +
                                 std::to_string(first->second) + ")",
                             true});
        } else if (read->kind == Kind::Value) {
            std::string group = m_reading == Reading::Literal ? lowered(section) : section;
            // Folds "General" into the unnamed section, as sameSection() does: "a=1" before the
            // first header and "A=2" under [general] count as the same value written twice.
            if (m_reading == Reading::Settings && sameName(group, "General"))
                group.clear();
            const auto [first, added] = seenValues.emplace(
                std::make_pair(std::move(group), lowered(read->name)), number);
            if (!added)
                return fail({number, section, read->name,
                             "está escrita dos veces (también en la línea " +
                                 std::to_string(first->second) + ")"});
        }
        m_lines.push_back(std::move(*read));
    }
    return true;
}

// An absent value gives nullopt and "name=" gives an empty text, so callers can tell the two
// apart. The first match is enough because parse() refuses duplicates.
std::optional<std::string> Document::value(std::string_view section, std::string_view name) const
{
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Value && sameSection(line.section, section) &&
            sameName(line.name, name))
            return line.value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Document::values(std::string_view section) const
{
    // Keeps the order of the lines and gathers values from every place where a repeated section
    // continues.
    std::vector<std::pair<std::string, std::string>> out;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Value && sameSection(line.section, section))
            out.emplace_back(line.name, line.value);
    }
    return out;
}

bool Document::hasSection(std::string_view section) const
{
    // Looks for header lines only: values that stand before the first header do not make "General"
    // count as present.
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &line) {
        return line.kind == Kind::Section && sameSection(line.section, section);
    });
}

std::vector<std::string> Document::sections() const
{
    std::vector<std::string> out;
    for (const Line &line : m_lines) {
        // A section that appears again is listed once, with the spelling and position of its first
        // header.
        if (line.kind == Kind::Section &&
            std::none_of(out.begin(), out.end(),
                         [&](const std::string &s) { return sameSection(s, line.section); }))
            out.push_back(line.section);
    }
    return out;
}

std::string Document::lineEnd() const
{
    // The first ending found decides for added lines, so a file with "\r\n" endings gets them on
    // new lines as well.
    for (const Line &line : m_lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}

std::size_t Document::endOfSection(std::size_t header) const
{
    // Gives the index of the next header of any section, or the number of lines when this is the
    // last one.
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

void Document::insert(std::size_t at, std::string text, const std::string &section)
{
    const std::string end = lineEnd();
    // A last line without an ending receives one first; otherwise adding "b=2" after "a=1" would
    // produce the single line "a=1b=2".
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = end;
    Line line;
    // A text that classify() refuses is still stored, but without kind, section or name of its
    // own, so value lookups do not find it.
    if (std::optional<Line> read = classify(text, section, nullptr))
        line = std::move(*read);
    else
        line.text = std::move(text);
    line.end = end;
    m_lines.insert(m_lines.begin() + long(at), std::move(line));
}

void Document::addSection(std::string_view section, std::string_view before)
{
    const std::string header = "[" + std::string(section) + "]";
    if (!before.empty()) {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == Kind::Section && sameSection(m_lines[i].section, before)) {
                // Above the comments that stand over that section: they are its own.
                const std::size_t at = commentsAbove(i);
                // Both insertions use the same index: the header goes in second and pushes the
                // blank line down. The result is new header, blank line, then the old comments and
                // their header.
                insert(at, {}, {});
                insert(at, header, {});
                return;
            }
        }
    }
    // Also reached when `before` names no section of the document. The blank line is left out in
    // an empty document or after one that already ends in a blank line.
    if (!m_lines.empty() && m_lines.back().kind != Kind::Blank)
        insert(m_lines.size(), {}, {});
    insert(m_lines.size(), header, {});
}

// Makes every check before it touches a line, so a false return leaves the document as it was. A
// value already present is changed in its place; a new one goes below the section's existing
// values, after the header is created if the section is missing.
bool Document::setValue(std::string_view section, std::string_view name, std::string_view value,
                        std::string *why)
{
    const auto refuse = [why](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    const bool settings = m_reading == Reading::Settings;
    // The length is given because a view made from the literal alone would stop at its null
    // character and not search for it.
    if (has(value, std::string_view("\r\n\0", 3)))
        return refuse("el valor lleva un salto de línea o un carácter nulo");
    if (settings && (notUtf8(value) != std::string_view::npos ||
                     notUtf8(name) != std::string_view::npos ||
                     notUtf8(section) != std::string_view::npos))
        return refuse("no es texto UTF-8");
    const std::string written = settings ? settingsText(value) : std::string(value);

    // The line as it would be read back, and the section's header.
    Problem problem;
    const std::optional<Line> header = classify("[" + std::string(section) + "]", {}, &problem);
    // Trimming or an early "]" can yield another name than the one asked for: " A " would be read
    // back as "A", so it is refused.
    if (!header || header->section != section)
        return refuse(header ? "el nombre de la sección no se leería tal como es" : problem.why);
    const std::optional<Line> check =
        classify(std::string(name) + "=" + written, std::string(section), &problem);
    if (!check)
        return refuse(problem.why);
    // Reads the finished line back and compares all three parts. The name "a=b" would come back as
    // "a", a name starting with ";" would become a comment, and a Literal value would lose blanks
    // at its edges.
    if (check->kind != Kind::Value || check->name != name || check->value != value)
        return refuse("el archivo no lo leería tal como es");

    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        if (line.kind == Kind::Value && sameSection(line.section, section) &&
            sameName(line.name, name)) {
            // A value already there keeps its line as written; else only the value changes:
            // the name keeps the spelling the file gives it.
            if (line.value == value)
                return true;
            // The line is rebuilt without blanks around the "=": "a = 1" becomes "a=2". Its ending
            // stays as it was.
            line.text = line.name + "=" + written;
            line.value = std::string(value);
            return true;
        }
        // Goes on past the first header, so a section written in several places receives new
        // values in its last one.
        if (line.kind == Kind::Section && sameSection(line.section, section))
            last = i;
    }
    if (!last) {
        addSection(section);
        // addSection() has just put the header at the very end, so it is the last line.
        last = m_lines.size() - 1;
    }
    std::size_t at = *last + 1;
    // Measured once: a section of many lines (a file padded with blank lines) is walked once.
    const std::size_t end = endOfSection(*last);
    for (std::size_t i = at; i < end; ++i) {
        // Placing the new line after the last value, and not at the end of the section, leaves
        // trailing blank lines and the comments of the next section below it. Without values it
        // goes right under the header.
        if (m_lines[i].kind == Kind::Value)
            at = i + 1;
    }
    insert(at, std::string(name) + "=" + written, std::string(section));
    return true;
}

// Removes every place where the section is written, each from its header to ownEnd(). Comments
// above the removed header stay, and so do values that stand before the first header, since the
// search goes by header lines.
void Document::removeSection(std::string_view section)
{
    for (std::size_t i = 0; i < m_lines.size();) {
        if (m_lines[i].kind == Kind::Section && sameSection(m_lines[i].section, section)) {
            std::size_t from = i;
            const std::size_t end = ownEnd(i);
            // The last section takes the blank lines that parted it from the one before, which
            // addSection put there: the file ends as it did before it was added.
            if (end == m_lines.size()) {
                while (from > 0 && m_lines[from - 1].kind == Kind::Blank)
                    --from;
            }
            m_lines.erase(m_lines.begin() + long(from), m_lines.begin() + long(end));
            // The line after the erased range has moved to `from`, so the search resumes there
            // without stepping forward.
            i = from;
        } else {
            ++i;
        }
    }
}

bool Document::removeValue(std::string_view section, std::string_view name)
{
    const auto first = std::remove_if(m_lines.begin(), m_lines.end(), [&](const Line &line) {
        return line.kind == Kind::Value && sameSection(line.section, section) &&
               sameName(line.name, name);
    });
    // Has to be read before erase(), which invalidates the iterator.
    const bool removed = first != m_lines.end();
    m_lines.erase(first, m_lines.end());
    return removed;
}

bool Document::hasComments(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Section || !sameSection(m_lines[i].section, section))
            continue;
        const std::size_t end = ownEnd(i);
        // Starts above the header and stops at ownEnd(), so comments introducing the section count
        // and those introducing the next one do not.
        for (std::size_t k = commentsAbove(i); k < end; ++k) {
            if (m_lines[k].kind == Kind::Comment)
                return true;
        }
    }
    return false;
}

std::size_t Document::commentsAbove(std::size_t at) const
{
    // Climbs over comments and blank lines until a header or a value, and remembers the topmost
    // comment. With a value at 0, a blank at 1, a comment at 2, a blank at 3 and a header at 4,
    // the answer for 4 is 2. Without comments it is `at` itself.
    std::size_t first = at;
    for (std::size_t i = at;
         i > 0 && m_lines[i - 1].kind != Kind::Section && m_lines[i - 1].kind != Kind::Value; --i) {
        if (m_lines[i - 1].kind == Kind::Comment)
            first = i - 1;
    }
    return first;
}

std::size_t Document::ownEnd(std::size_t header) const
{
    // Ends a section where the comments after its last value begin, as these are counted as the
    // next section's. For [A], x=1, a blank line, a comment and [B], the end for [A] is 3, the
    // index of the comment. At the end of the document trailing comments are left out in the same
    // way.
    return std::max(header + 1, commentsAbove(endOfSection(header)));
}

std::string Document::text() const
{
    std::string out;
    for (const Line &line : m_lines)
        out += line.text + line.end;
    return out;
}

std::string errorText(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return "no hay permiso";
    case EROFS:
        return "el disco es de solo lectura";
    case ENOSPC:
    case EDQUOT:
        return "no queda lugar en el disco";
    case ENOENT:
        return "no existe";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case EISDIR:
        return "es una carpeta";
    case ELOOP:
        return "los enlaces de la ruta forman un ciclo";
    case ENAMETOOLONG:
        return "el nombre es demasiado largo";
    case EIO:
        return "falló el disco";
    case EFBIG:
        // A file size limit of the session (ulimit -f) or of the file system.
        return "el archivo pasa del tamaño que el sistema permite";
    default:
        // The remaining codes get the system's own wording, which may be in another language than
        // the texts above.
        return std::strerror(code);
    }
}

namespace {

// Works on the text alone and resolves no links: "a/b/" gives "a", "b" gives "." and "/x" gives
// "/". Both "/" and "." give themselves, which whyNoFile() uses to end its climb.
std::string parentOf(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    path.resize(slash);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path.empty() ? "/" : path;
}

std::string linkTarget(const std::string &path)
{
    char target[PATH_MAX];
    // readlink() adds no terminating null, so the text is built from the length it returns.
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return n < 0 ? std::string() : std::string(target, std::size_t(n));
}

// Why the path, which open() answered with ENOENT or ENOTDIR, names no file; empty when the
// file is simply not there: every folder above it is one, and no link points to nothing. A link
// to nothing (an office share not mounted) or a file where a folder should be is no missing
// file: taken for one, the program would start afresh on defaults beside the broker's own.
std::string whyNoFile(const std::string &path, int code)
{
    struct stat st;
    // lstat() looks at the link itself. As open() has already failed to find the file, a link here
    // is one whose target cannot be reached.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "es un enlace a \"" + linkTarget(path) + "\", que no existe";
    for (std::string folder = parentOf(path);; folder = parentOf(folder)) {
        // Climbs to the nearest ancestor that exists. For "/a/b/c.ini" with only "/a" present,
        // "/a/b" fails, "/a" is a folder, and ENOENT gives the empty answer: the file is simply
        // not there.
        if (::stat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return "\"" + folder + "\" no es una carpeta";
            return code == ENOENT ? std::string() : errorText(code);
        }
        // Any other failure, such as a folder without permission, leaves open whether the file
        // exists, so it is reported with the folder's name.
        if (errno != ENOENT && errno != ENOTDIR)
            return "\"" + folder + "\": " + errorText(errno);
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return "la carpeta \"" + folder + "\" es un enlace a \"" + linkTarget(folder) +
                   "\", que no existe";
        if (folder == "/" || folder == ".")
            return errorText(code);
    }
}

} // namespace

// Reads a regular file of at most `maxBytes` bytes. A file that is simply absent counts as success
// with *exists false, but only if the caller passes `exists`; otherwise it is a failure. After a
// failure errno holds the code and *error, if given, the reason.
bool readFile(const std::string &path, std::string &bytes, std::uint64_t maxBytes, bool *exists,
              std::string *error)
{
    bytes.clear();
    if (exists)
        *exists = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, because the calls inside whyNoFile() overwrite errno.
        const int code = errno;
        const std::string why =
            code == ENOENT || code == ENOTDIR ? whyNoFile(path, code) : errorText(code);
        if (why.empty() && exists) {
            *exists = false;
            return true;
        }
        if (error)
            *error = why.empty() ? errorText(code) : why;
        errno = code;
        return false;
    }
    // `size` empty when the file grew past its measure while read.
    const auto tooLarge = [&](const std::string &size) {
        if (error)
            *error = "El archivo \"" + path + "\" " +
                     (size.empty() ? std::string("pasa de") : "mide " + size + " bytes, más de") +
                     " los " + std::to_string(maxBytes) +
                     " bytes que puede tener; no se leyó ni se cambió nada.";
        bytes.clear();
        ::close(fd);
        // Set after close(), which may change errno itself.
        errno = EFBIG;
        return false;
    };
    struct stat st;
    // Asks about the open descriptor and not the path, so the file examined is the one that is
    // read even if the path is replaced meanwhile.
    const bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        if (error)
            *error = stated && S_ISDIR(st.st_mode) ? errorText(EISDIR) : "no es un archivo";
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    if (std::uint64_t(st.st_size) > maxBytes)
        return tooLarge(std::to_string(st.st_size));
    char buffer[8192];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            if (error)
                *error = errorText(code);
            ::close(fd);
            errno = code;
            return false;
        }
        if (n == 0)
            break;
        // The file may have grown since fstat(). Testing before the append keeps `bytes` within
        // the limit, and the message then names no size.
        if (bytes.size() + std::uint64_t(n) > maxBytes)
            return tooLarge(std::string());
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return true;
}

// Writes the text to a temporary file and renames it over the target as the last step, so a
// failure on the way leaves the old content in place and readers find either the old file or the
// complete new one.
bool writeFile(const std::string &path, std::string_view text, unsigned newMode, bool ownerOnly,
               std::string *error)
{
    const auto failed = [error](int code, std::string why = {}) {
        if (error)
            *error = why.empty() ? errorText(code) : std::move(why);
        errno = code;
        return false;
    };
    std::string target = path;
    struct stat st;
    // Renaming over a link would replace the link with a file, so the write goes to the file it
    // points to.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved)) {
            const int code = errno;
            return failed(code, code == ENOENT ? whyNoFile(path, code) : std::string());
        }
        target = resolved;
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return failed(EISDIR);
    // A file the user may not write stays as it is, although its folder would take a new one.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return failed(errno);
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // umask() tells the mask only by setting another, hence the second call that restores it.
        // A newMode of 0666 under a mask of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = ownerOnly ? mode_t(newMode) : mode_t(newMode) & ~mask;
    }
    // Applies to an existing file too: 0644 is narrowed to 0600.
    if (ownerOnly)
        mode &= ~mode_t(077);

    // Stands in the target's own folder because rename() works only within one file system.
    // mkostemp() replaces the six X in place, so afterwards the string holds the real name.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    std::size_t written = 0;
    int code = 0;
    while (written < text.size()) {
        // write() may take only part of the text, so the loop goes on from what has been written.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A result of zero sets no errno and would repeat without progress, so it ends the
            // loop as an I/O error.
            code = n < 0 ? errno : EIO;
            break;
        }
        written += std::size_t(n);
    }
    // The replacement belongs to the current user, so the old owner and group are put back where
    // the system permits; a refusal does not stop the write. It comes before fchmod() because
    // changing the owner can clear mode bits.
    if (code == 0 && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    if (code == 0 && ::fchmod(fd, mode) != 0)
        code = errno;
    // The data has to reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    // Runs after a failure as well, to release the descriptor, but does not replace an earlier
    // error code.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        code = errno;
    if (code != 0) {
        // Removes the temporary file so that failed attempts leave nothing beside the target. The
        // cause is already in `code`, whatever remove() does to errno.
        std::remove(temporary.c_str());
        return failed(code);
    }
    return true;
}

} // namespace Ini
