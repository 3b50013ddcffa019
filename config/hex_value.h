#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cipher/blowfish.h"

// The key every value of the record file is enciphered under.
inline constexpr char kValueKey[] = "QUORBAL";

// The cipher state the decipherment sets up and wipes on every call.
extern BlowfishState g_blowfishState;

// Room DecipherHexValue needs for a hexadecimal text of hexLength
// characters: 8 bytes per block of 16 characters, a partial block counting
// as a whole one, and the terminator.
constexpr std::size_t PlainTextCapacity(std::size_t hexLength) { return (hexLength + 15) / 16 * 8 + 1; }

// Turns the first `count` characters of `text` into count / 2 bytes, the
// first character of each pair the high four bits. A to F count 10 to 15,
// every other character its code minus 48, modulo 256: nothing is
// validated, so lower-case a to f are not hexadecimal digits here.
void HexPairsToBytes(const char* text, int count, unsigned char* bytes);

// Deciphers the hexadecimal text `hexText` block by block under `key` into
// `plainText`, which must hold PlainTextCapacity(strlen(hexText)) bytes, and
// terminates it. The cipher state is set up from the key and wiped again
// before it returns. Always 1.
int DecipherHexValue(const char* hexText, char* plainText, const char* key);

// The inverse: `plain` zero-filled to whole blocks, enciphered under `key`
// and written as upper-case hexadecimal text in the byte order
// DecipherHexValue reads. The empty text gives the empty text.
std::string EncipherHexValue(std::string_view plain, const char* key = kValueKey);

// For callers that work on many values under one key: `state` set up from
// the key's bytes once, the block work of the two above under it, and the
// wipe (BlowfishWipe) left to the caller.
void SetUpValueKey(BlowfishState* state, const char* key);
void DecipherHexValueWith(const BlowfishState* state, const char* hexText, std::size_t length, char* plainText);
std::string EncipherHexValueWith(const BlowfishState* state, std::string_view plain);
