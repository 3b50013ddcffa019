#pragma once

// How a line of a record file looks, beside how the launcher's walk reads
// it: what tells files in another form, and lines that shift the pairing.

#include <string_view>

// Nothing but blanks, tabs and line ends.
bool IsBlank(std::string_view line);

// True when a record read from `headLine` and `entryLine` pairs the lines
// otherwise than they look: the head line is blank or looks like an entry
// line ("3;DB_SYSTEM;..."), or the entry line looks like a head line (";X;").
bool LooksShifted(std::string_view headLine, std::string_view entryLine);

// A physical line taken in piece by piece (the reader hands out an
// over-long line in pieces): enough of it to tell whether it is blank or in
// the "[section]" or "key=value" form of another kind of file.
struct LineShape {
    long visible = 0;         // characters other than blanks, tabs and line ends
    char first = 0;           // the first of them
    char last = 0;            // the last of them
    bool equalsSign = false;  // an "=" anywhere
    bool semicolon = false;   // a ";" anywhere
};

void AddToShape(LineShape* shape, std::string_view piece);

// "[DATABASE]" or "DB_SYSTEM=MSSQL": a line of another kind of file.
bool LooksLikeOtherForm(const LineShape& shape);
