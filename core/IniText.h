#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The INI files the program reads and writes back (the settings file, the installation
// identifier's file, the component registry), kept line by line: a value the program changes
// rewrites that value's line only, and every other byte (comments, other sections, names it
// does not know, order, line ends) stays as it was.
//
// A file is taken only when it reads as it is written. Two readings are known:
//   Settings  the INI reading of QSettings: a value may stand inside one pair of quotes; outside
//             them a "," makes a list and a ";" starts a comment; "\\" and "\"" are a "\" and
//             a quote, a "\" before anything else is another escape, quotes inside are dropped;
//             a leading "@@" is one "@", "@Type(" marks a type; "%", "\" and "/" in a name or a
//             section are escapes or separators. A value is written as QSettings writes it.
//   Literal   the component registry: the text after "=" as it stands, trimmed; a section is a
//             key path "A\B\C".
// A line that its reading takes otherwise than it is written (or cannot take at all) makes
// the whole file refused: the program then neither acts on it nor rewrites it. No Qt here: the
// signing library uses it too.
namespace Ini {

enum class Reading { Settings, Literal };

struct Problem
{
    int line = 0;        // from 1; 0 for the file as a whole
    std::string section; // of the line; empty before the first section
    std::string name;    // the setting the line writes; empty when it writes none
    std::string why;     // in the program's language
    bool header = false; // the line names the section
};

// A key path as the registry keeps it: every part trimmed, empty parts dropped.
std::string normalizedPath(std::string_view path);

// "En "file", línea n, la configuración "name" de la sección [section] no se lee tal como está
// escrita: why." and the like: what a refusal tells the broker.
std::string describe(const Problem &problem, std::string_view file);

class Document
{
public:
    explicit Document(Reading reading) : m_reading(reading) {}

    // Takes the file's bytes. False, with problem(), for a file that does not read as written;
    // the document then holds nothing.
    bool parse(std::string_view bytes);
    const std::optional<Problem> &problem() const { return m_problem; }

    // Names compare without regard to case; sections too in the Literal reading.
    std::optional<std::string> value(std::string_view section, std::string_view name) const;
    // Every value of a section, in the file's order.
    std::vector<std::pair<std::string, std::string>> values(std::string_view section) const;
    bool hasSection(std::string_view section) const;
    // The sections in the file's order, as written.
    std::vector<std::string> sections() const;

    // Rewrites the value's line (one that already holds the value stays as written), or adds
    // one at the end of its section (the section is added at the end of the file when
    // missing). False, with *why, for a value or a name that the file would read back
    // otherwise; the document is then unchanged.
    bool setValue(std::string_view section, std::string_view name, std::string_view value,
                  std::string *why = nullptr);
    // Adds an empty section right before the section `before` and the comments above it (at
    // the end when it is missing).
    void addSection(std::string_view section, std::string_view before = {});
    // Removes the section's lines: its header and everything up to the next section, but for
    // the comments at its end: they stand over the next section (or end the file) and stay.
    void removeSection(std::string_view section);
    // Removes the value's line; every other line stays. False when the section holds no such
    // value.
    bool removeValue(std::string_view section, std::string_view name);
    // True when a comment stands over the section's header or inside the section (the comments
    // at its end stand over the next section).
    bool hasComments(std::string_view section) const;

    // The file's bytes.
    std::string text() const;

    friend bool operator==(const Document &a, const Document &b) { return a.text() == b.text(); }

private:
    enum class Kind { Blank, Comment, Section, Value };
    struct Line
    {
        std::string text; // without its end
        std::string end;  // "\n", "\r\n", or empty on a last line without one
        Kind kind = Kind::Blank;
        std::string section; // the section's name (Section), or the one it lies in (Value)
        std::string name;
        std::string value;
    };

    // What the line says; nullopt with *problem when its reading takes it otherwise.
    std::optional<Line> classify(std::string_view text, const std::string &section,
                                 Problem *problem) const;
    bool sameSection(std::string_view a, std::string_view b) const;
    std::string lineEnd() const;
    // The index right after the section's last line.
    std::size_t endOfSection(std::size_t header) const;
    // The first comment of the comments and blank lines right before `at`; `at` when none.
    std::size_t commentsAbove(std::size_t at) const;
    // endOfSection less the comments at the section's end.
    std::size_t ownEnd(std::size_t header) const;
    void insert(std::size_t at, std::string text, const std::string &section);

    Reading m_reading;
    std::vector<Line> m_lines;
    std::optional<Problem> m_problem;
};

// Why a file operation failed with errno `code`, in the program's language.
std::string errorText(int code);

// Reads a whole file. *exists tells a file that is simply not there: its folders are folders
// (or missing), and no link on the way points to nothing. Anything else that cannot be read, a
// link to nothing and a path through a file included, gives False, with errno and *error, why
// it cannot be read. A file larger than maxBytes (or growing past it while read) is refused
// unread: errno is then EFBIG and *error the whole sentence for the broker, naming the file,
// its size and the limit.
bool readFile(const std::string &path, std::string &bytes, std::uint64_t maxBytes,
              bool *exists = nullptr, std::string *error = nullptr);
// Replaces the file by text as a whole (a reader never sees half of it), through a link to the
// file it names. An existing file keeps its mode, less the group's and others' access when
// ownerOnly; a new one is made with newMode (less the umask unless ownerOnly). The folder must
// exist. *error says why it failed.
bool writeFile(const std::string &path, std::string_view text, unsigned newMode, bool ownerOnly,
               std::string *error = nullptr);

} // namespace Ini
