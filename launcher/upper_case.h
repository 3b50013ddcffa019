#pragma once

// Replaces a to z by A to Z in place, from the last byte to the first, and
// returns `text`. Every other byte stays as it is, whatever the locale.
char* UpperCaseInPlace(char* text);
