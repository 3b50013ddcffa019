/*
 * Judges how a record-file line looks, apart from how the launcher's walk reads it: blank, shaped
 * like an entry or head line, or in another file's form. Whole lines are trimmed and tested
 * directly. An over-long line is folded piece by piece into a LineShape, which LooksLikeOtherForm
 * judges once the whole line is in.
 */
#include "config_tool/model/line_form.h"

#include <algorithm>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

std::string_view Trimmed(std::string_view line) {
    const std::size_t begin = line.find_first_not_of(kWhiteSpace);
    if (begin == std::string_view::npos) return {};
    // Once `begin` was found, find_last_not_of cannot return npos, so the length is at least 1.
    return line.substr(begin, line.find_last_not_of(kWhiteSpace) - begin + 1);
}

// An entry line starts with its number: digits, perhaps signed, then ";".
bool LooksLikeEntryLine(std::string_view line) {
    const std::string_view text = Trimmed(line);
    // An optional sign, then at least one digit, then ";" right after them. So "+3;" and "12;x"
    // pass, while "3", "-;" and ";3;" do not.
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > digits && i < text.size() && text[i] == ';';
}

bool LooksLikeHeadLine(std::string_view line) { return Trimmed(line).starts_with(';'); }

}  // namespace

bool IsBlank(std::string_view line) { return Trimmed(line).empty(); }

bool LooksShifted(std::string_view headLine, std::string_view entryLine) {
    return IsBlank(headLine) || LooksLikeEntryLine(headLine) || LooksLikeHeadLine(entryLine);
}

void AddToShape(LineShape* shape, std::string_view piece) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(piece.begin(), piece.end(), blank);
    if (first == piece.end()) return;
    const auto last = std::find_if_not(piece.rbegin(), piece.rend(), blank);
    // `first` comes from the first piece that has visible characters, while each later piece
    // overwrites `last`.
    if (shape->visible == 0) shape->first = *first;
    shape->last = *last;
    // Every line is read: counted without a branch a character.
    long blanks = 0;
    // last.base() is one past the last visible character, so blanks are counted only strictly
    // inside the visible span.
    for (auto c = first; c != last.base(); ++c) blanks += static_cast<long>(blank(*c));
    shape->visible += static_cast<long>(last.base() - first) - blanks;
    shape->equalsSign = shape->equalsSign || piece.find('=') != std::string_view::npos;
    shape->semicolon = shape->semicolon || piece.find(';') != std::string_view::npos;
}

bool LooksLikeOtherForm(const LineShape& shape) {
    if (shape.visible >= 2 && shape.first == '[' && shape.last == ']') return true;
    // An "=" that is not the line's first character, and no ";".
    return shape.equalsSign && shape.first != '=' && !shape.semicolon;
}
